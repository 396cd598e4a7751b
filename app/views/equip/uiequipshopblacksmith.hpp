#pragma once
// The forge page ("bag.uiequipshopblacksmith", layout
// "ui/treasure/treasure_make"), tab 1 of the smithy: three slots drawn
// from the records (forging with its count-down and speed-up price, idle,
// completed, locked with the next slot's price), the rate-up window of the
// hour and the schedule button.
//
// A speed-up or collection leaves the piece pending; its result popup
// shows at the first change of that piece's own record, so an unrelated
// push before the server has acted shows nothing, and an error reply
// drops it. A price the tunables cannot give is not shown and nothing is
// sent for it.

#include <array>
#include <optional>

#include "app/models/forge/slots.hpp"
#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace equip {

class UIEquipShopBlacksmith final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uiequipshopblacksmith";
  static constexpr const char* kForgeSkeleton = "skeleton/ui/equipforge";
  static constexpr const char* kForgeAnimation = "Effect";
  static constexpr const char* kLightSkeleton = "skeleton/ui/makeequip";
  static constexpr const char* kMakeView = "bag.uiequipmake";
  static constexpr const char* kScheduleView = "bag.uiequipmakeup";
  static constexpr const char* kResultView = "bag.uibagget";
  static constexpr const char* kPieceHint = "hero.uihintheroequip";
  static constexpr const char* kOpenText = "是否要花费{1}{2}开启新打造位？";
  static constexpr const char* kOpenDone = "开槽成功";
  static constexpr const char* kBuyView = "base.view.uialertbuy";
  static inline const app::ViewClass<UIEquipShopBlacksmith> kViewClass{
      {.RESOURCE_FILENAME = "ui/treasure/treasure_make"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIEquipShopBlacksmith"; }

  void lightMakeButton();
  // What slot i (1..3) shows and what its button does.
  forge::SlotState slotState(int slot) const { return slots_[static_cast<std::size_t>(slot - 1)].state; }
  void pressSlot(int slot);
  std::optional<double> pending() const { return pending_; }
  // The latest speed-up price of a forging slot: free, or gold (none: no price).
  bool speedUpFree(int slot) const { return prices_[static_cast<std::size_t>(slot - 1)].free; }
  std::optional<double> speedUpGold(int slot) const { return prices_[static_cast<std::size_t>(slot - 1)].gold; }
  CORE_BOUND_MEMBERS(UIEquipShopBlacksmith, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* slotNode(int slot);
  void onRecords(const core::Value& tag, const core::Value& changed);
  void drawSlots();
  void drawForging(int slot, engine::Node& panel);
  void drawLocked(engine::Node& panel);
  void updatePrice(int slot, double remaining);
  void drawUp();
  void showResult(double dataId);
  void speedUp(int slot);
  void collect(int slot);
  void openSlot();
  void sendForPiece(int number, double dataId);

  std::array<forge::Slot, forge::kSlots> slots_{};
  std::array<forge::SpeedUpPrice, forge::kSlots> prices_{};
  std::optional<double> pending_;
};

void registerUIEquipShopBlacksmith();

}  // namespace equip
