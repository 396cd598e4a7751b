#pragma once
// The city sidebar ("city.uicitysidebar", layout "ui/city/city_sidebar"): a
// panel sliding in from the right with every build and training queue in
// one list, each a row "city.uitinysidebar" (layout
// "ui/city/city_sidebar_node"). A plain child view of its host; no
// arguments.

#include <vector>

#include "core/object.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace city {

struct SidebarEntry {
  int kind = 1;  // 1 build, 2 training
  core::Ref<core::HostObject> record;
};

class UITinySidebar final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uitinysidebar";
  static inline const app::ViewClass<UITinySidebar> kViewClass{{.RESOURCE_FILENAME = "ui/city/city_sidebar_node"}};
  static constexpr const char* kStopText = "确认要终止训练吗？训练花费可全部返还";

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITinySidebar"; }

  void onUpdate(const SidebarEntry& entry);
  void timed();
  void onOpt();
  void onEmpty();
  // The price shown, none when hidden.
  std::optional<double> price() const { return price_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  SidebarEntry entry_;
  bool timer_ = false;
  float sum_ = 0;
  std::optional<double> price_;
};

class UICitySideBar final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "city.uicitysidebar";
  static inline const app::ViewClass<UICitySideBar> kViewClass{{.RESOURCE_FILENAME = "ui/city/city_sidebar"}};
  static constexpr float kSlide = 497;
  static constexpr float kRowHeight = 100;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICitySideBar"; }

  void onUpdate();
  void close();
  const std::vector<SidebarEntry>& entries() const { return entries_; }
  const std::vector<UITinySidebar*>& rows() const { return rows_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  std::vector<SidebarEntry> entries_;
  std::vector<UITinySidebar*> rows_;
};

void registerCitySideBar();

}  // namespace city
