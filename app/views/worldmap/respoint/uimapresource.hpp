#pragma once
// The held-mines window ("worldmap.ui.uimapresource") and its row
// ("worldmap.ui.uimapresourcenode"): the resource points the player knows,
// one mine currency a tab (held first, then by id, highest first), the held
// count against the city hall's quota, the hourly yield of the held points
// per currency, occupy and give up within the day's limit, and a way home.
// Argument: the parent (the running scene). Redrawn on every change of
// "player" and "building".

#include <map>
#include <vector>

#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "core/bound.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UIMapResouce final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uimapresource";
  static inline const app::ViewClass<UIMapResouce> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_Mine"}};
  static constexpr int kTabs = 4;
  static constexpr float kRowWidth = 680;
  static constexpr float kRowHeight = 50;
  static constexpr const char* kNoName = "需要完成进入城堡任务";
  static constexpr const char* kCityView = "city.uicity";
  static constexpr const char* kDoor = "base.trans.transdoor";

  UIMapResouce(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIMapResouce"; }

  void onUpdate();
  // The hourly yield of the held points of each tab, 1 to 4.
  std::map<int, double> CalculateComData();
  void selectTab(int tab);
  int tab() const { return tab_; }
  // The entries of the current tab in their order: {tmpl, held}.
  const std::vector<core::Value>& entries() const { return entries_; }

  CORE_BOUND_MEMBERS(UIMapResouce, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  std::vector<core::Value> entriesOf(int tab, bool mark);
  void load(std::vector<core::Value> entries);
  void enterCity();

  engine::Node* parent_ = nullptr;
  int tab_ = 1;
  std::vector<core::Value> entries_;
  core::Ref<app::Tab> tabs_;
  core::Ref<app::UtilTableView> list_;
};

class UIMapResourceNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uimapresourcenode";
  static inline const app::ViewClass<UIMapResourceNode> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_Mine_node"}};
  static constexpr const char* kNoGiveUps = "今日放弃次数用完了";

  UIMapResourceNode(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIMapResourceNode"; }

  // Draws the entry {tmpl, held} of the tab and binds both buttons to it.
  void onUpdate(const core::Value& entry, int tab);

 protected:
  void onCreate(core::Args args) override;

 private:
  void occupy(double id);
  void giveUp(double id);
};

void registerUIMapResouce();

}  // namespace worldmap
