/*
 * Helpers the academy's views call to look up a skill template, draw skill icons, test team
 * membership and build a strip of heroes. They keep no state: the caller passes the app or view
 * and holds the returned list. The strip leaves cell drawing and taps to callbacks, so each popup
 * keeps its own selection rules.
 */
#include "app/views/academy/academyutil.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/views/hero/herowidgets.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace academy {

core::Value skillTemplateOf(app::MyApp& app, const core::Value& info) {
  return skill::templateValue(
      app.manager<skill::SkillManager>()->GetSkillTmpl(core::wholeOr(app::numberField(info, "tmplId"), 0)));
}

void iconNow(engine::Node* node, const core::Value& name) {
  if (!node) return;
  app::PortraitUtil::IconOptions now;
  now.sync = true;
  app::PortraitUtil::SetIcon(node, name, now);
}

void drawSkillIcons(const core::Value& info, engine::Node* icon, engine::Node* school) {
  iconNow(icon, core::Value("skill/" + core::toDisplayText(app::recordField(info, "icon"))));
  iconNow(school, core::Value("skill/school_" + core::toDisplayText(app::recordField(info, "school"))));
}

// A "team" record that matches the one-field filter is the whole answer; its contents are not
// read.
bool inTeam(app::MyApp& app, double heroId) {
  auto f = core::Table::map({{core::Value("heroId"), core::Value(heroId)}});
  return static_cast<bool>(app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("team", f.get()));
}

core::Ref<app::UtilTableView> heroStrip(engine::Node& view, std::vector<core::Value> heroes,
                                        std::function<void(engine::Node&, const core::Value&)> draw,
                                        std::function<void(std::size_t)> tap) {
  // A layout without the panel gives an empty reference, so callers test the list before updating
  // it.
  engine::Node* area = app::nodebits::bound(view, "panelHeroList");
  if (!area) return {};
  // The table counts cells from 1 and the callers index vectors from 0: a tap on the first cell
  // arrives as 1 and is passed on as 0.
  core::Ref<app::UtilTableView> list = app::TableViewUtil::CreateTableView(
      835, 170, heroview::UITinyHero::kViewName, 150.0f, 170.0f, std::move(heroes),
      [draw](engine::Node& cell, const core::Value& h, int) { draw(cell, h); },
      [tap](const core::Value&, int idx, engine::Node&) { tap(static_cast<std::size_t>(idx - 1)); }, 10.0f / 60);
  list->setDirection(engine::ui::ScrollView::Direction::Horizontal);
  // The strip is added beside the panel under the same parent, so the panel's position holds for
  // it unchanged.
  list->setPosition(area->getPosition());
  area->getParent()->addChild(list);
  return list;
}

}  // namespace academy
