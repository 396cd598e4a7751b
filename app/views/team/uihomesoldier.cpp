/*
 * Draws the reserve soldiers in a grid of twelve places and keeps each entry current as player
 * data changes. The list hands every place its entry and the current hero; an entry keeps both, so
 * a later data change can redraw it without the list. What is drawn comes from two sources: level
 * and amount from the entry, star and the level to compare with from the player's "soldier" record
 * of the same template. The chosen team is kept in the list and passed on to places as they are
 * filled.
 */
#include "app/views/team/uihomesoldier.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace team {

using app::nodebits::bound;
using app::nodebits::show;
using soldier::num;

UIHomeSoldier::~UIHomeSoldier() = default;

// The listener ignores the changed values and redraws from entry_ and hero_, so those two must
// hold the last drawn data. Binding comes first because the later lookups of parts by name rest on
// it.
void UIHomeSoldier::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  app::ViewUtil::ListenPlayerDataChange(this, "homesoldier",
                                        [this](const core::Value&, const core::Value&) { Update(entry_, hero_); });
}

engine::Node* UIHomeSoldier::GetTouchNode() { return bound(*this, "bgContainer"); }

// The arguments are stored before the nil check, so even a nil entry replaces the old one and
// later data changes draw nothing. The arrow is made at the first call that finds its skeleton and
// then reused; line by line the rest is safe to repeat.
void UIHomeSoldier::Update(const core::Value& entry, const core::Value& hero) {
  entry_ = entry;
  hero_ = hero;
  if (!arrow_) {
    if (auto made = app::ViewUtil::SetSimpleSkeleton(bound(*this, "nodeLvUp"), soldier::TeamSoldierWidget::kArrow)) {
      made->setAnimation(0, "animation", true);
      arrow_ = made;
    }
  }
  if (entry.isNil()) return;
  const double tmplId = num(entry, "tmplId");
  const double level = num(entry, "level");
  auto filter = core::Table::make();
  filter->set("tmplId", core::Value(tmplId));
  const core::Value own(getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("soldier", filter.get()));
  const double star = num(own, "star");
  // The arrow means this group lags behind the level the player has reached for the kind: an entry
  // at level 3 with the "soldier" record at 5 shows it, at 5 and 5 it is hidden.
  show(bound(*this, "nodeLvUp"), level < num(own, "level"));
  soldier::SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const core::Value tmpl = sm.GetSoldierTemplate(tmplId);
  app::PortraitUtil::SetIcon(bound(*this, "nodeIcon"),
                             core::Value("head/" + core::toDisplayText(app::recordField(tmpl, "resid"))));
  sm.SetSoldierLevelTag(tmplId, level, bound(*this, "labelLv"), bound(*this, "lbSubLevel"), nullptr);
  const core::Value starArg[] = {core::Value(star)};
  app::ViewUtil::SetLocalString(bound(*this, "labelStar"), core::Args(starArg, 1));
  const core::Value amountArg[] = {core::Value(soldier::amountText(num(entry, "amount")))};
  app::ViewUtil::SetLocalString(bound(*this, "labelAmount"), core::Args(amountArg, 1));
  // The match is tested with the entry's level but the star of the "soldier" record. An empty
  // result hides the mark; a result of 12 shows the icon "skill/12b".
  const std::optional<int> icon = soldier::talentMatch(getApp(), hero, tmplId, level, star);
  show(bound(*this, "imgSkillMatch"), icon.has_value());
  if (icon)
    app::PortraitUtil::SetIcon(bound(*this, "ndSkillIcon"), core::Value("skill/" + std::to_string(*icon) + "b"));
}

// The team value is not read: a switch just takes the grey off the head icon, and does nothing
// while no entry is held.
void UIHomeSoldier::SwitchTeam(const core::Value&) {
  if (entry_.isNil()) return;
  if (engine::Node* icon = bound(*this, "nodeIcon")) app::ColorUtil::GrayNode(*icon, false);
}

void UIHomeSoldierList::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  Update(core::arg(args, 0), {});
}

// Places count from 1 while the array counts from 0, so place 12 is nodes_[11]. Null is returned
// outside 1 to 12 and for a place not yet made.
UIHomeSoldier* UIHomeSoldierList::nodeAt(int i) const {
  return i >= 1 && i <= kPerPage ? nodes_[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

void UIHomeSoldierList::Update(const core::Value& page, const core::Value& hero) {
  for (int i = 1; i <= kPerPage; ++i) {
    auto& slot = nodes_[static_cast<std::size_t>(i - 1)];
    if (!slot) {
      // A place without a holder in the layout stays null, which is why SwitchTeam tests each
      // pointer before using it.
      engine::Node* holder = bound(*this, "nodeSoldier", i);
      if (!holder) continue;
      slot =
          core::Ref<UIHomeSoldier>(dynamic_cast<UIHomeSoldier*>(getApp().createView(UIHomeSoldier::kViewName).get()));
      holder->addChild(slot);
    }
    const core::Value entry = page.isTable() ? page.asTable().get(static_cast<double>(i)) : core::Value();
    // Places beyond the page's end are hidden, not destroyed: with five entries, places 6 to 12
    // vanish and are reused by a longer page.
    slot->setVisible(!entry.isNil());
    if (entry.isNil()) continue;
    slot->Update(entry, hero);
    // SwitchTeam on the list skips hidden places, so a place filled again has to receive the kept
    // team here.
    slot->SwitchTeam(curTeam_);
  }
}

void UIHomeSoldierList::SwitchTeam(const core::Value& team) {
  curTeam_ = team;
  for (auto& n : nodes_)
    if (n && n->isVisible()) n->SwitchTeam(team);
}

void registerUIHomeSoldier() {
  app::registerView<UIHomeSoldier>(UIHomeSoldier::kViewName);
  app::registerView<UIHomeSoldierList>(UIHomeSoldierList::kViewName);
}

}  // namespace team
