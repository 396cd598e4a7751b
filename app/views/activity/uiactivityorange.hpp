#pragma once
// The limited-hero page's list cells: the ranking row
// ("activity.uiactivityorangenode": rank, name, score) and the reward-tier
// cell ("activity.uiactivityorangenode1": the tier's rank range and its
// rewards). Each is drawn by onUpdate with its row.

#include <string>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace activity {

class UIActivityOrange final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivityorangenode";
  static inline const app::ViewClass<UIActivityOrange> kViewClass{
      {.RESOURCE_FILENAME = "ui/activity/activity_orange_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityOrangeNode"; }
  void onUpdate(const core::Value& row);
  core::Value call(std::string_view method, core::Args args) override;

 protected:
  void onCreate(core::Args) override;
};

class UIActivityOrange1 final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivityorangenode1";
  static inline const app::ViewClass<UIActivityOrange1> kViewClass{
      {.RESOURCE_FILENAME = "ui/activity/activity_orange_node_1"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityOrange1"; }
  void onUpdate(const core::Value& tier);
  core::Value call(std::string_view method, core::Args args) override;

 protected:
  void onCreate(core::Args) override;
};

// The tier's rank range: fromrank + "+" past 1000, "from-to", or from alone.
std::string tierRangeText(double fromrank, double torank);

void registerActivityOrangeCells();

}  // namespace activity
