/*
 * Keeps the forge slots drawn from the player records and turns presses into server requests.
 * drawSlots caches the slot states and updatePrice the prices; pressSlot, speedUp and collect read
 * those caches, so they act on what was last drawn. The requests do not redraw the page
 * themselves: the record listeners do that when the server's changes arrive. The rate-up panel
 * runs apart from this, on its own count-downs.
 */
#include "app/views/equip/uiequipshopblacksmith.hpp"

#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/forge/forgemanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/playerrecord.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace equip {

using app::numberField;
using app::recordById;
using app::sendWaiting;
using namespace app::nodebits;

namespace {

using forge::SlotState;

constexpr int kGold = 1;
constexpr const char* kPanels[] = {"ndForging", "ndIdle", "ndCompleted", "ndLocked"};

// Slot states count from 1 in the order of kPanels, so state 2 picks the second name, ndIdle. A
// change to the enum's order has to be made in kPanels too.
engine::Node* panelOf(engine::Node& slot, SlotState s) { return bound(slot, kPanels[static_cast<int>(s) - 1]); }

// The gold price into the slot's label and icon, red when the player
// cannot pay.
void drawGold(app::MyApp& app, engine::Node& slot, const char* labelName, const char* iconName,
              std::optional<double> price) {
  engine::ui::Text* label = boundText(slot, labelName);
  show(bound(slot, iconName), price.has_value());
  show(label, price.has_value());
  if (!price || !label) return;
  label->setString(core::formatNumber(*price));
  const bool can = app.manager<cost::CostMgr>()->CheckCost(kGold, kGold, *price, false).first;
  label->setTextColor(can ? engine::ui::Color4B{255, 255, 255, 255} : engine::ui::Color4B{255, 0, 0, 255});
}

}  // namespace

void UIEquipShopBlacksmith::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // One listener each: a change notification carrying both tags reaches a
  // two-tag listener once, with one of them.
  app::ViewUtil::ListenPlayerDataChange(this, {"equip"},
                                        [this](const core::Value& tag, const core::Value& v) { onRecords(tag, v); });
  app::ViewUtil::ListenPlayerDataChange(this, {"player"},
                                        [this](const core::Value&, const core::Value&) { drawSlots(); });
  for (int i = 1; i <= forge::kSlots; ++i) {
    engine::Node* slot = slotNode(i);
    if (!slot) continue;
    // The slot's buttons share one handler, since pressSlot decides by the cached state and not by
    // the button.
    for (const char* bt : {"btSpeed", "btMake", "btGet", "btOpen"})
      onClick(boundButton(*slot, bt), [this, i] { pressSlot(i); });
  }
  onClick(boundButton(*this, "btInfo"), [] { app::sceneViews().open(kScheduleView, {}); });
  drawSlots();
  drawUp();
}

engine::Node* UIEquipShopBlacksmith::slotNode(int slot) { return bound(*this, "ndSlot", slot); }

void UIEquipShopBlacksmith::onRecords(const core::Value& tag, const core::Value& changed) {
  // Only a change of the pending piece's own record means the server acted.
  if (pending_ && tag.isText() && tag.asText() == "equip" && changed.isTable() &&
      !changed.asTable().get(*pending_).isNil()) {
    // pending_ is emptied before the popup opens, so later changes of the same record open no
    // second one.
    const double piece = *std::exchange(pending_, std::nullopt);
    showResult(piece);
  }
  drawSlots();
}

void UIEquipShopBlacksmith::drawSlots() {
  // All states are refreshed before the first slot is drawn, because drawForging and the later
  // presses read slots_.
  slots_ = forge::slotStates(*getApp().manager<playerdata::PlayerDataMgr>(), app::serverTime());
  for (int i = 1; i <= forge::kSlots; ++i) {
    engine::Node* slot = slotNode(i);
    if (!slot) continue;
    const forge::Slot& s = slots_[static_cast<std::size_t>(i - 1)];
    for (SlotState each : {SlotState::Forging, SlotState::Idle, SlotState::Completed, SlotState::Locked})
      show(panelOf(*slot, each), each == s.state);
    if (s.state == SlotState::Forging) {
      drawForging(i, *slot);
    } else if (engine::Node* time = bound(*slot, "lbTime")) {
      // A slot that has left forging must lose its count-down, which would otherwise go on
      // updating the label and the speed-up price.
      if (app::TimeUtil::IsCountingDown(*time)) app::TimeUtil::StopTimeCountDown(*time);
    }
    if (s.state == SlotState::Locked) drawLocked(*slot);
  }
}

void UIEquipShopBlacksmith::drawForging(int slot, engine::Node& panel) {
  // Needs slots_ to be current. The remaining time is the end minus the server time: an end of
  // 5000 at 4940 leaves 60, which goes to both the price and the text.
  const double end = slots_[static_cast<std::size_t>(slot - 1)].endTime;
  if (engine::Node* anim = bound(panel, "ndAnim"))
    app::PortraitUtil::SetSkeletonAnima(anim, std::string(kForgeSkeleton), kForgeAnimation);
  updatePrice(slot, end - app::serverTime());
  // The count-down writes at its first refresh; the text is right from the start.
  if (engine::Node* time = bound(panel, "lbTime")) {
    setText(time, app::TimeUtil::FormatTime(app::TimeUtil::kDefaultFormat, end - app::serverTime()));
    // Each refresh recomputes the price, as it depends on the time left. At the end drawSlots
    // reads the states again, so the panel follows whatever state the slot then has.
    app::TimeUtil::SetTimeCountDown(
        *time, {}, end, app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { drawSlots(); })),
        [this, slot](std::int64_t remaining) { updatePrice(slot, static_cast<double>(remaining)); });
  }
}

void UIEquipShopBlacksmith::updatePrice(int slot, double remaining) {
  forge::SpeedUpPrice& p = prices_[static_cast<std::size_t>(slot - 1)];
  // The price is stored even when the slot has no node, since speedUp checks the gold against this
  // same value. p is a reference into prices_.
  p = forge::speedUpPrice(remaining, getApp().manager<forge::ForgeManager>()->tunables());
  engine::Node* s = slotNode(slot);
  if (!s) return;
  show(bound(*s, "lbFree"), p.free);
  // A free speed-up passes no gold price, which hides the label and icon and leaves lbFree alone
  // in view.
  drawGold(getApp(), *s, "lbSpeedPrice", "imgSpeedGold", p.free ? std::nullopt : p.gold);
}

void UIEquipShopBlacksmith::drawLocked(engine::Node& panel) {
  core::Ref<core::HostObject> player = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player");
  // The price comes from the player's forgepos and not from the slot number, so two locked slots
  // show the same one. A missing player record counts as 0.
  const double opened = player ? player->member("forgepos").numberOr(0) : 0;
  drawGold(getApp(), panel, "lbOpenPrice", "imgOpenGold",
           forge::slotOpenPrice(getApp().manager<forge::ForgeManager>()->tunables(), opened));
}

void UIEquipShopBlacksmith::pressSlot(int slot) {
  // The arrays start at 0 and slots at 1, so slot 3 reads index 2; slot 0 would turn into a huge
  // index, hence the check first.
  if (slot < 1 || slot > forge::kSlots) return;
  switch (slots_[static_cast<std::size_t>(slot - 1)].state) {
    case SlotState::Forging: speedUp(slot); break;
    case SlotState::Idle: {
      const core::Value args[] = {core::Value(slot)};
      app::sceneViews().open(kMakeView, args);
      break;
    }
    case SlotState::Completed: collect(slot); break;
    case SlotState::Locked: openSlot(); break;
  }
}

void UIEquipShopBlacksmith::speedUp(int slot) {
  const forge::SpeedUpPrice& p = prices_[static_cast<std::size_t>(slot - 1)];
  // A free speed-up skips the cost check. Otherwise a missing price or too little gold ends the
  // call before anything becomes pending.
  if (!p.free) {
    if (!p.gold) return;
    if (!getApp().manager<cost::CostMgr>()->CheckCost(kGold, kGold, *p.gold, true).first) return;
  }
  sendForPiece(native::MSG_TAG::Equip_Build_Speed,
               numberField(slots_[static_cast<std::size_t>(slot - 1)].piece, "dataId"));
}

void UIEquipShopBlacksmith::collect(int slot) {
  sendForPiece(native::MSG_TAG::Equip_Build_Get,
               numberField(slots_[static_cast<std::size_t>(slot - 1)].piece, "dataId"));
}

void UIEquipShopBlacksmith::sendForPiece(int number, double dataId) {
  // Set before sending, so a record change that comes ahead of the reply still finds its piece. An
  // empty error leaves it set, because the popup waits for the record and not for the reply.
  pending_ = dataId;
  sendWaiting(*this, number, {core::Value(dataId)}, [this](const std::string& error) {
    if (error.empty()) return;
    pending_.reset();
    app::toasts().show(app::Localization::GetDescText(error), false);
  });
}

void UIEquipShopBlacksmith::openSlot() {
  core::Ref<core::HostObject> player = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player");
  const double opened = player ? player->member("forgepos").numberOr(0) : 0;
  // Worked out afresh from the player record, with the same inputs as drawLocked, so the price
  // checked and confirmed here is current.
  const std::optional<double> price = forge::slotOpenPrice(getApp().manager<forge::ForgeManager>()->tunables(), opened);
  if (!price) return;
  if (!getApp().manager<cost::CostMgr>()->CheckCost(kGold, kGold, *price, true).first) return;
  auto& currencies = *getApp().manager<currency::CurrencyManager>();
  const std::string text = app::Localization::GetDescText(kOpenText, *price, currencies.GetCurrencyName(kGold));
  auto send = app::ViewUtil::SafeAckFunc(
      this, std::function<void()>([this] {
        // Success shows a toast and no redraw: the "player" listener draws the slots once forgepos
        // changes.
        sendWaiting(*this, native::MSG_TAG::Equip_Build_OpenForgePos, {}, [](const std::string& error) {
          if (error.empty())
            app::toasts().show(kOpenDone, true);
          else
            app::toasts().show(app::Localization::GetDescText(error), false);
        });
      }));
  // The buy confirmation with the currency and the price; its OK sends
  // nothing once the page is gone.
  const core::Value args[] = {core::Value(text), core::Value(kGold), core::Value(*price),
                              core::Value(core::function([send](core::Args) { send(); }))};
  app::sceneViews().open(kBuyView, args);
}

void UIEquipShopBlacksmith::showResult(double dataId) {
  const core::Value piece = recordById(getApp(), "equip", dataId);
  if (piece.isNil()) return;
  auto rewards = core::Table::make();
  rewards->push(core::Value(core::Table::map({{core::Value("type"), core::Value(4)},
                                              {core::Value("param"), app::recordField(piece, "tmplId")},
                                              {core::Value("amount"), core::Value(1)}})));
  // The tap handler outlives this call and perhaps the page, so it holds the app and the piece
  // itself and does not capture this.
  core::Ref<app::MyApp> held(&getApp());
  auto tap = core::function([held, piece](core::Args a) {
    const core::Value& bg = core::arg(a, 0);
    // The handler expects the tapped node as its first argument; with anything else it shows no
    // hint.
    auto* entry = bg.isHost() ? dynamic_cast<engine::Node*>(&bg.asHost()) : nullptr;
    const core::Value args[] = {piece, core::Value(0), core::Value(true)};
    core::Ref<app::ViewBase> hint = held->createView(kPieceHint, args);
    auto* h = dynamic_cast<app::HintBase*>(hint.get());
    if (!h || !entry) return core::Value();
    const engine::Rect box = entry->getBoundingBox();
    engine::Node* parent = entry->getParent();
    // The hint is placed at the middle of the entry's left edge: a box from (100, 40) to (200, 80)
    // gives (100, 60). The box is in the parent's coordinates, so the parent converts the point to
    // world space.
    const engine::Vec2 left{box.minX(), (box.minY() + box.maxY()) / 2};
    h->ShowHint(parent ? parent->convertToWorldSpace(left) : left, app::HintBase::LEFT);
    return core::Value();
  });
  const core::Value args[] = {core::Value(rewards), core::Value(), core::Value(false), core::Value(true),
                              core::Value(tap)};
  app::sceneViews().open(kResultView, args);
}

void UIEquipShopBlacksmith::drawUp() {
  forge::ForgeManager& fm = *getApp().manager<forge::ForgeManager>();
  const forge::ForgeManager::CurrentUp up = fm.getCurrentUp();
  show(bound(*this, "ndUpOpen"), up.open);
  show(bound(*this, "ndUpClosed"), !up.open);
  // Both branches hand this to a count-down, so the panel alternates between open and closed by
  // itself, each drawUp arming the next change.
  auto again = app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { drawUp(); }));
  if (up.open) {
    const core::Value name[] = {app::recordField(up.window, "name")};
    setFormat(bound(*this, "lbUpTitle"), name);
    if (engine::Node* time = bound(*this, "lbUpTime")) {
      setText(time, app::TimeUtil::FormatTime(app::TimeUtil::kDefaultFormat, up.endTime - app::serverTime()));
      app::TimeUtil::SetTimeCountDown(*time, {}, up.endTime, again);
    }
    return;
  }
  const auto next = fm.getNextUp(1);
  engine::Node* timer = bound(*this, "ndUpTimer");
  if (!timer || next.empty()) return;
  // Waits unseen for the next start: the formatter gives an empty string for any remaining time,
  // so the node shows no text.
  app::TimeUtil::SetTimeCountDown(
      *timer,
      app::TimeUtil::Format(std::function<std::string(std::int64_t)>([](std::int64_t) { return std::string(); })),
      next.front().startTime, again);
}

void UIEquipShopBlacksmith::lightMakeButton() {
  for (int i = 1; i <= forge::kSlots; ++i) {
    engine::Node* slot = slotNode(i);
    engine::Node* bt = slot ? bound(*slot, "btMake") : nullptr;
    if (bt && slotState(i) == SlotState::Idle) app::PortraitUtil::SetSkeletonAnima(bt, std::string(kLightSkeleton));
  }
}

namespace {
// The forge tab's red dot.
bool forgeHasDot() {
  app::MyApp* a = app::AppStatic;
  return a && a->manager<forge::ForgeManager>()->IsHaveDot();
}
}  // namespace

void registerUIEquipShopBlacksmith() {
  app::registerView<UIEquipShopBlacksmith>(UIEquipShopBlacksmith::kViewName);
  // The tags match the page's own listeners, so dot and slots follow the same records.
  app::Tab::setPageClass(UIEquipShopBlacksmith::kViewName, {.IsHaveDot = forgeHasDot, .ListenTag = [] {
                                                              return std::vector<std::string>{"equip", "player"};
                                                            }});
}

}  // namespace equip
