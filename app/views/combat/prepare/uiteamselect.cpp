/*
 * Builds the picker's row of team cards and hands the chosen team id back to the caller. The
 * picker creates a card view per offered id, hooks a click on the card's panel, spreads the cards
 * with placeCentred and then opens itself as a secondary view over its parent. A card clears its
 * soldier slots first and fills them only once its team, hero and hero template are all found.
 * Picking and cancelling both end in close().
 */
#include "app/views/combat/prepare/uiteamselect.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/combat/prepare/prepareutil.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatprepare {

namespace {

using app::nodebits::bound;
using app::nodebits::show;
using soldier::num;

void setLocal(engine::Node* label, double n) {
  const core::Value arg(n);
  app::ViewUtil::SetLocalString(label, core::Args(&arg, 1));
}

}  // namespace

// Clears the holders from 1 to slots, then fills those the team has stacks for. The clearing has
// to come first, because the second loop touches only holders named by a stack. Holders the layout
// lacks are skipped.
void drawCardStacks(app::MyApp& app, engine::Node& card, double teamId, int slots) {
  for (int i = 1; i <= slots; ++i) {
    engine::Node* holder = bound(card, "nodeSoldier", i);
    if (!holder) continue;
    app::PortraitUtil::SetIcon(bound(*holder, "nodeHead"), core::Value());
    show(bound(*holder, "labelCount"), false);
    app::ColorUtil::GrayNode(*holder, false);
  }
  // Team id 0 asks for the clearing alone; the card uses this before it knows whether its team
  // still exists.
  if (teamId == 0) return;
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  auto& sm = *app.manager<soldier::SoldierManager>();
  for (const Record& stack : soldier::sortedRecords(data, "teamsoldier", "teamId", teamId)) {
    const core::Value s(stack);
    // The holder follows the stack's pos, not its place in the sorted list, so stacks at pos 1 and
    // 3 leave holder 2 cleared.
    engine::Node* holder = bound(card, "nodeSoldier", num(s, "pos"));
    if (!holder) continue;
    const core::Value st = sm.GetSoldierTemplate(num(s, "tmplId"));
    app::PortraitUtil::SetIcon(bound(*holder, "nodeHead"),
                               core::Value("head/" + core::toDisplayText(app::recordField(st, "resid"))));
    engine::Node* count = bound(*holder, "labelCount");
    show(count, true);
    app::nodebits::setText(count, soldier::amountText(num(s, "amount")));
    // A stack with amount 0 keeps its icon and count and is only grayed.
    app::ColorUtil::GrayNode(*holder, num(s, "amount") == 0);
  }
}

// The first card sits half the row's span left of 0: three cards with step 110 go to -110, 0 and
// 110, two go to -55 and 55. The empty test keeps the unsigned size() - 1 from wrapping round. A
// null entry is not moved but still takes up its place in the row.
void placeCentred(const std::vector<engine::Node*>& cards, float step) {
  const float first = -step * static_cast<float>(cards.empty() ? 0 : cards.size() - 1) / 2;
  for (std::size_t i = 0; i < cards.size(); ++i)
    if (cards[i]) cards[i]->setPosition({first + static_cast<float>(i) * step, 0});
}

void UITeamSelectNode::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  teamId_ = core::arg(args, 0).numberOr(0);
  drawCardStacks(getApp(), *this, 0, kSoldierSlots);
  const Record team = record(getApp(), "team", teamId_);
  // The hero is looked up through the team record, so a missing team also means no hero, and a
  // missing hero means no template.
  const Record hero = team ? heroOfTeam(getApp(), core::Value(team)) : nullptr;
  core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>();
  const core::Value tmpl = hero && heroes ? heroes->GetHeroTemplate(num(core::Value(hero), "tmplId")) : core::Value();
  // A team or hero gone since the list was made: an empty card.
  show(bound(*this, "nodeInfo"), team && hero && tmpl.isTable());
  // Returning here leaves a clean empty card, since the slots were cleared and nodeInfo hidden
  // above.
  if (!team || !hero || !tmpl.isTable()) return;
  const core::Value h(hero);
  if (engine::Node* q = bound(*this, "heroQuality")) app::QualityUtil::SetQuality(*q, num(tmpl, "quality"));
  app::nodebits::setText(bound(*this, "labelStar"), core::formatNumber(num(h, "star")));
  setLocal(bound(*this, "labelLevel"), num(h, "level"));
  const std::string icon = core::toDisplayText(app::recordField(tmpl, "icon"));
  if (engine::Node* portrait = bound(*this, "nodeIcon")) app::PortraitUtil::SetHeroHead(portrait, icon);
  setLocal(bound(*this, "labelFightPower"), teamFightPower(getApp(), teamId_));
  drawCardStacks(getApp(), *this, teamId_, kSoldierSlots);
}

void UITeamSelect::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // An argument that is not a node leaves parent_ null; the picker then does not open itself, and
  // close() falls back to whatever node it is attached to.
  parent_ = core::arg(args, 0).isHost() ? dynamic_cast<engine::Node*>(&core::arg(args, 0).asHost()) : nullptr;
  const std::vector<core::Value> ids = combat::records::listOf(core::arg(args, 1));
  selFunc_ = core::arg(args, 2);
  engine::Node* row = bound(*this, "nodeSelect");
  float step = 0;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const core::Value a[] = {ids[i]};
    core::Ref<app::ViewBase> v = getApp().createView(UITeamSelectNode::kViewName, core::Args(a, 1));
    core::Ref<UITeamSelectNode> card(dynamic_cast<UITeamSelectNode*>(v.get()));
    // An id whose card cannot be made is left out, so cards_ can be shorter than ids. That is why
    // the step below is taken when cards_ is empty rather than when i is 0.
    if (!card) continue;
    engine::Node* bg = bound(*card, "panelBG");
    // The first card's panel width plus kGap sets the spacing for the whole row: a width of 200
    // gives a step of 210.
    if (cards_.empty()) step = (bg ? bg->getContentSize().width : 0) + kGap;
    const double id = ids[i].numberOr(0);
    if (auto* w = dynamic_cast<engine::ui::Widget*>(bg)) {
      w->setTouchEnabled(true);
      // The id is captured by value because ids is gone by the time a click arrives.
      app::nodebits::onClick(w, [this, id] { pick(id); });
    }
    cards_.push_back(card);
    if (row) row->addChild(card);
  }
  std::vector<engine::Node*> nodes;
  for (const auto& c : cards_) nodes.push_back(c.get());
  placeCentred(nodes, step);
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnCancel"), [this] { close(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UITeamSelect::pick(double teamId) {
  // The local copy holds the function for the length of the call, whatever the call does to this
  // view's member. The picker closes only after the function has returned.
  const core::Value f = selFunc_;
  if (f.isCallable()) f.asCallable().invoke(teamId);
  close();
}

void UITeamSelect::close() { app::SecondaryView::CloseSecondaryView(parent_ ? parent_ : getParent(), this); }

// The card needs its own registration because the picker creates it by name.
void registerUITeamSelect() {
  app::registerView<UITeamSelectNode>(UITeamSelectNode::kViewName);
  app::registerView<UITeamSelect>(UITeamSelect::kViewName);
}

}  // namespace combatprepare
