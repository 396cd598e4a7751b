/*
 * Turns city and team records into what the war views draw. cityRecordOf looks a record up with a
 * filter built by recordFilter; the drawing helpers then take such records and set marks, label
 * texts and head icons on nodes the caller already has. Nothing is kept between calls.
 */
#include "app/views/war/citykit.hpp"

#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/citybattle/battlehud.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

core::Ref<core::Table> recordFilter(std::initializer_list<std::pair<const char*, core::Value>> fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(k, v);
  return t;
}

core::Value cityRecordOf(app::MyApp& app, const char* tag, double cityId) {
  // Without a data manager the answer is nil, the same as for a city with no record.
  auto* data = app.managerIfAny<playerdata::PlayerDataMgr>().get();
  // Held in a local because the lookup below takes only the raw pointer.
  auto f = recordFilter({{"cityId", core::Value(cityId)}});
  return data ? core::Value(data->GetPlayerDataOne(tag, f.get())) : core::Value();
}

void fillText(engine::Node* label, std::initializer_list<core::Value> values) {
  // Args points into this copy, so it has to last until the call below is done.
  const std::vector<core::Value> v(values);
  if (dynamic_cast<engine::ui::Text*>(label)) app::ViewUtil::SetLocalString(label, core::Args(v.data(), v.size()));
}

void showCityMarks(engine::Node& view, const core::Value& warMapTmpl, const core::Value& city) {
  using app::nodebits::boundList;
  const double buff = app::numberField(warMapTmpl, "buffType", -1);
  const std::vector<engine::Node*> buffs = boundList(view, "ndCityBuff");
  // Marks count from 1 and the list from 0: with buffType 2 it is buffs[1] that matches. A missing
  // field reads as -1, which is no mark's number.
  for (std::size_t i = 0; i < buffs.size(); ++i) app::nodebits::show(buffs[i], citybattle::cityMarkShown(i + 1, buff));
  const double status = app::numberField(city, "status", -1);
  const std::vector<engine::Node*> marks = boundList(view, "ndCityStatus");
  for (std::size_t i = 0; i < marks.size(); ++i)
    app::nodebits::show(marks[i], citybattle::cityMarkShown(i + 1, status));
}

void showTeamHead(app::MyApp& app, engine::Node* head, const core::Value& team) {
  auto* data = app.managerIfAny<playerdata::PlayerDataMgr>().get();
  const double heroId = app::numberField(team, "heroId");
  core::Ref<core::HostObject> hero = data ? data->GetPlayerData("hero", heroId) : nullptr;
  // Comes before the check of head, so a missing hero record, or a missing data manager, raises
  // even when there is no node to draw on.
  if (!hero) core::raise(citybattle::missingHeroError(heroId));
  core::Ref<hero::HeroManager> heroes = app.managerIfAny<hero::HeroManager>();
  const core::Value tmpl = heroes ? heroes->GetHeroTemplate(app::numberField(hero, "tmplId")) : core::Value();
  // An icon number of 12 gives the picture "head/12".
  if (head)
    app::PortraitUtil::SetIcon(head, core::Value("head/" + core::formatNumber(app::numberField(tmpl, "icon"))),
                               {.stencil = std::string("clipping/herohead")});
}

void openHintAtLeftEdge(app::MyApp& app, const char* hintView, core::Args args, engine::Node& area) {
  core::Ref<app::ViewBase> v = app.createView(hintView, args);
  if (!v) return;
  // For an area 80 high this is the local point (0, 40) taken to world space.
  const engine::Vec2 edge = area.convertToWorldSpace({0, area.getContentSize().height / 2});
  v->invoke("ShowHint", core::Value(core::Table::map(
                            {{core::Value("x"), core::Value(edge.x)}, {core::Value("y"), core::Value(edge.y)}})));
}

}  // namespace war
