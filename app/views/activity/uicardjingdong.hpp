#pragma once
// The gift-card exchange page ("activity.uiactivitycardjingdong", layout
// "ui/activity/activity_card_jingdong"): how many of each of the four
// pieces the player holds, the collection period and the exchange
// deadline, and the exchange button, greyed until every piece is held.
// The running exchange comes from the table "config/specialactivity/
// jingdongcard"; the page falls back on the row the last IsShowing found
// when the period ended between the tab list and the tap.

#include <optional>
#include <string>

#include "app/models/activity/giftcardrules.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace activity {

class UICardJingdong final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivitycardjingdong";
  static constexpr const char* kTableFile = "config/specialactivity/jingdongcard";
  static constexpr int kPieces = 4;
  static inline const app::ViewClass<UICardJingdong> kViewClass{
      {.RESOURCE_FILENAME = "ui/activity/activity_card_jingdong"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICardJingdong"; }

  // The running exchange, or none.
  static std::optional<ExchangeRow> GetTmpl();
  // A running exchange exists; it is remembered as the previous one.
  static bool IsShowing();
  static bool IsHaveDot();
  // The running exchange collects an item of that template (param only).
  static bool IsCostItem(double tmplId);
  // How much of one piece the player holds.
  static double GetCostNum(const core::Value& cost);

  // Class state for the app's run.
  static bool& firstEnter();
  static std::optional<ExchangeRow>& preActivity();

  void refresh();
  // The exchange button's tap.
  void exchange();
  bool possible() const { return possible_; }
  const std::optional<ExchangeRow>& activity() const { return activity_; }

 protected:
  void onCreate(core::Args) override;

 private:
  std::optional<ExchangeRow> activity_;
  bool possible_ = false;
};

void registerUICardJingdong();

}  // namespace activity
