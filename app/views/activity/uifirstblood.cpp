/*
 * Shows the first top-up's rewards and takes the player from paying to claiming them. onCreate
 * puts a reward cell in each slot and calls onUpdate, which runs again when the player or firstpay
 * record changes, redraws the button and slots and refills items_. touch picks the step from the
 * same two records: the store without a payment, a message when already claimed, otherwise the
 * claim request. A reply without an error leads to claimed, which plays the rewards out of items_
 * as the last onUpdate left them.
 */
#include "app/views/activity/uifirstblood.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/activity/activitydefs.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/activity/uiactivitysales.hpp"
#include "app/views/bag/rewardentries.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

namespace {
constexpr const char* kClaim = "领 奖";
constexpr const char* kPay = "充 值";
constexpr const char* kAlready = "已经领取该奖励";
constexpr const char* kExchanged = "兑换成功";
constexpr const char* kRevealView = "tavern.uitavernrarehero";
constexpr const char* kStoreView = "activity.uipurchase";
constexpr double kHero = 2;

// Finds the cell by the name onCreate gave it. The result is null for a missing slot, a missing
// child or a child of another class, and the caller then skips the drawing.
UIActivitySalesNode* slotCell(engine::Node& page, int i) {
  engine::Node* slot = nb::bound(page, "ndReward", i);
  return slot ? dynamic_cast<UIActivitySalesNode*>(slot->getChildByName("viewnode")) : nullptr;
}
}  // namespace

void UIFirstBlood::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  for (int i = 1; i <= kSlots; ++i)
    if (engine::Node* slot = nb::bound(*this, "ndReward", i)) {
      core::Ref<app::ViewBase> cell = getApp().createView(UIActivitySalesNode::kViewName);
      cell->setName("viewnode");
      // The slot marks the cell's centre.
      cell->setPosition({-UIActivitySales::kCellWidth / 2, -UIActivitySales::kCellHeight / 2});
      slot->addChild(cell);
      slot->setVisible(false);
    }
  nb::onClick(nb::bound(*this, "btPurchase"), [this] { touch(); });
  app::ViewUtil::ListenPlayerDataChange(this, {"player", "firstpay"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
}

void UIFirstBlood::onUpdate() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto first = data.GetPlayerDataOne("firstpay");
  // The button goes once the firstpay record holds an amount above zero. Until then its label
  // depends on the paid total: 0 asks for a payment, anything above offers the claim.
  nb::show(*this, "btPurchase", !(first && app::numberField(first, "amount") > 0));
  const bool paid = app::numberField(data.GetPlayerDataOne("player"), "payment") > 0;
  nb::setText(nb::bound(*this, "lbdesc"), app::Localization::GetDescText(paid ? kClaim : kPay));

  items_.clear();
  // Slots are hidden first and shown again one by one as drops fill them, so a list of two drops
  // leaves slots 3 and 4 hidden, and an empty table leaves no slot visible and items_ empty.
  for (int i = 1; i <= kSlots; ++i) nb::show(nb::bound(*this, "ndReward", i), false);
  const core::Value table = app::readRecord(app::gameFileReader(), kTableFile);
  const std::vector<core::Value> records = app::listRows(table);
  if (records.empty()) return;
  int i = 0;
  for (const core::Value& d : app::listRows(app::recordField(records[0], "dropList"))) {
    const core::Value v = bag::normaliseDrop(d);
    items_.push_back(
        {app::numberField(v, "droptype"), app::numberField(v, "dropparam"), app::numberField(v, "dropamount")});
    ++i;
    // Drops past the fourth get no cell but are already in items_, so a list of five fills four
    // slots while claimed() still handles five.
    UIActivitySalesNode* cell = i <= kSlots ? slotCell(*this, i) : nullptr;
    if (!cell) continue;
    cell->onUpdate(d);
    nb::show(nb::bound(*this, "ndReward", i), true);
    if (i == 1) cell->Show("Effect", "skeleton/ui/activity");
  }
}

void UIFirstBlood::touch() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  if (!(app::numberField(data.GetPlayerDataOne("player"), "payment") > 0)) {
    engine::Node* scene = engine::Director::instance().getRunningScene();
    if (!scene) return;
    // The new view is not added to the scene here: UIPurchase takes the scene as its parent
    // argument and opens itself over it.
    const core::Value argv[] = {core::Value(core::Ref<core::HostObject>(scene)),
                                core::Value(ACTIVITY_PAYMENT_TYPE::PayType_First)};
    getApp().createView(kStoreView, core::Args(argv, 2));
    return;
  }
  auto first = data.GetPlayerDataOne("firstpay");
  // onUpdate hides the button in this state; the check keeps a tap that still arrives from sending
  // a second claim.
  if (first && app::numberField(first, "amount") > 0) {
    app::toasts().show(app::Localization::GetDescText(kAlready), false);
    return;
  }
  app::sendWaiting(*this, native::MSG_TAG::Activity_FirstPay, {}, [this](const std::string& err) {
    if (!err.empty()) return app::toasts().show(err, false);
    claimed();
  });
}

void UIFirstBlood::claimed() {
  std::optional<double> hero;
  for (const FlyDrop& d : items_) {
    // A hero does not fly like the other drops but is revealed in a view of its own below. If the
    // list held two heroes, the later one would replace the earlier.
    if (d.type == kHero) {
      hero = d.param;
      continue;
    }
    flyReward(d, nb::bound(*this, "ndItem"));
  }
  // Hidden at once, without waiting for a change of the firstpay record to bring onUpdate.
  nb::show(*this, "btPurchase", false);
  if (!hero) return;
  const core::Value tmpl = getApp().manager<hero::HeroManager>()->GetHeroTemplate(*hero);
  // A hero the tables do not know: no reveal.
  if (!tmpl.isTable() && !tmpl.isHost()) return;
  app::toasts().show(app::Localization::GetDescText(kExchanged), true);
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return;
  const core::Value a[] = {tmpl, core::Value(1), app::AnimationUtil::pointValue(convertToWorldSpace({0, 0}))};
  core::Ref<app::ViewBase> v = getApp().createView(kRevealView, core::Args(a, 3));
  if (v) scene->addChild(v, 3);
}

void registerUIFirstBlood() { app::registerView<UIFirstBlood>(UIFirstBlood::kViewName); }

}  // namespace activity
