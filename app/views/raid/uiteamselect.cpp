/*
 * Builds one card per offered team record and passes the tapped record to the caller's function.
 * UITeamSelect creates each card by its view name, hooks the tap to pick and lays the row out once
 * all cards exist. UITeamSelectNode fills itself in its own onCreate from the record, looking up
 * hero, stacks and fight power, and does not listen for changes. Both ways out, pick and the
 * cancel button, end in close.
 */
#include "app/views/raid/uiteamselect.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/combat/prepare/uiteamselect.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "core/table.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace raidview {

using app::nodebits::bound;

void UITeamSelectNode::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  team_ = core::arg(args, 0);
  const double teamId = app::numberField(team_, "dataId");
  if (engine::Node* holder = bound(*this, "nodeHero")) {
    core::Ref<app::ViewBase> v = getApp().createView(heroview::UIHeroHead::kViewName);
    holder->addChild(v);
    if (auto* head = dynamic_cast<heroview::UIHeroHead*>(v.get())) {
      const double heroId = app::numberField(team_, "heroId");
      // A team without a hero id, or whose hero record isn't found, passes nil so that the head is
      // still updated.
      core::Ref<core::HostObject> hero =
          heroId > 0 ? getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("hero", heroId) : nullptr;
      head->Update(hero ? core::Value(hero) : core::Value(), core::Value(), {});
    }
  }
  combatprepare::drawCardStacks(getApp(), *this, teamId, kSoldierSlots);
  // The manager is asked only for a positive team id; otherwise the power shows as 0.
  const core::Value power(teamId > 0 ? getApp().manager<soldier::SoldierManager>()->GetTeamFightPower(teamId) : 0.0);
  app::ViewUtil::SetLocalString(bound(*this, "labelFightPower"), core::Args(&power, 1));
}

void UITeamSelect::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = core::arg(args, 0).isHost() ? dynamic_cast<engine::Node*>(&core::arg(args, 0).asHost()) : nullptr;
  const core::Value list = core::arg(args, 1);
  selFunc_ = core::arg(args, 2);
  engine::Node* row = bound(*this, "nodeSelect");
  float step = 0;
  // Anything but a table gives no cards, yet the popup still opens and can be cancelled.
  if (list.isTable())
    for (const core::Value& team : list.asTable().arrayPart()) {
      const core::Value a[] = {team};
      core::Ref<app::ViewBase> v = getApp().createView(UITeamSelectNode::kViewName, core::Args(a, 1));
      core::Ref<UITeamSelectNode> card(dynamic_cast<UITeamSelectNode*>(v.get()));
      // A view of another type is skipped before it is stored, so it takes no place in the row.
      if (!card) continue;
      engine::Node* bg = bound(*card, "panelBG");
      // The first card sets the spacing for all: a panel 200 wide gives a step of 210.
      if (cards_.empty()) step = (bg ? bg->getContentSize().width : 0) + kGap;
      if (auto* w = dynamic_cast<engine::ui::Widget*>(bg)) {
        w->setTouchEnabled(true);
        // The record is captured by value, so the tap does not depend on the list outliving this
        // loop.
        app::nodebits::onClick(w, [this, team] { pick(team); });
      }
      cards_.push_back(card);
      if (row) row->addChild(card);
    }
  // Centring needs the final number of cards, so placement waits for the loop to end. The raw
  // pointers stay valid because cards_ holds the references.
  std::vector<engine::Node*> nodes;
  for (const auto& c : cards_) nodes.push_back(c.get());
  combatprepare::placeCentred(nodes, step);
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnCancel"), [this] { close(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UITeamSelect::pick(const core::Value& team) {
  // The pick function is foreign code and may remove this popup. The extra reference keeps the
  // object alive until close has returned, and the copy of the function lives on the stack for the
  // same reason.
  core::Ref<engine::Node> keep(this);
  const core::Value f = selFunc_;
  if (f.isCallable()) f.asCallable().invoke(team);
  close();
}

void UITeamSelect::close() { app::SecondaryView::CloseSecondaryView(parent_ ? parent_ : getParent(), this); }

// The card needs its own registration, as the picker creates it by name.
void registerUITeamSelect() {
  app::registerView<UITeamSelectNode>(UITeamSelectNode::kViewName);
  app::registerView<UITeamSelect>(UITeamSelect::kViewName);
}

}  // namespace raidview
