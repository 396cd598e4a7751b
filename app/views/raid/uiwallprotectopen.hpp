#pragma once
// The wall protection dialog "raid.uiwallprotectopen" (layout
// "ui/campaign_battle/raid_boot_alert"), a secondary popup over its
// parent: the shield's state and count-down, the openings left today, the
// next opening's price and added time, and btSure opening the shield with
// Raid_SetProtect 1. Filled once; only its two count-downs run.
// Arguments: the parent.

#include <optional>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace raidview {

// Openings left today, today's included: the table's highest index − the
// count made today + 1, never below 0 (an empty table leaves none).
int openingsLeft(const core::Value& table, int usedToday);

class UIWallProtectOpen final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "raid.uiwallprotectopen";
  static inline const app::ViewClass<UIWallProtectOpen> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/raid_boot_alert"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWallProtectOpen"; }

  void onSure();
  void close();
  bool grey() const { return grey_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void showShield();
  // A widget of a numbered layer (bound under the layer, not the dialog).
  engine::Node* inLayer(const char* layer, int index, const char* name);

  engine::Node* parent_ = nullptr;
  core::Value entry_;  // today's entry, nil when none is left
  double shieldEnd_ = 0;
  bool grey_ = false;
};

void registerUIWallProtectOpen();

}  // namespace raidview
