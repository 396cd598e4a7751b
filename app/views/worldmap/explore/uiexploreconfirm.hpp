#pragma once
// The exploration reward confirmation ("worldmap.uiexploreconfirm", layout
// "ui/worldmap/map_treasure"): the rewards of one chest of a map, a small
// region chest (its row number) or the big chest (-1), taken with
// Map_TakeDiscoveryBonus (map id, chest). The big chest is refused while a
// small one is untaken; a take flies its rewards in, reopens the
// exploration map when the big chest has become due, and closes. A refusal
// from the server leaves it as it was. Arguments: (parent, reward record
// {dropList}, map id, chest number); without a record it never opens.

#include <vector>

#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UIExploreConfirm final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.uiexploreconfirm";
  static inline const app::ViewClass<UIExploreConfirm> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_treasure"}};
  static constexpr const char* kSmallLeft = "有小宝箱还未领取";
  static constexpr const char* kExploreView = "worldmap.uiexplore";

  UIExploreConfirm(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIExploreConfirm"; }

  bool opened() const { return opened_; }
  const std::vector<core::Ref<engine::Node>>& entries() const { return entries_; }
  // The open button.
  void Open();

 protected:
  void onCreate(core::Args args) override;

 private:
  bool smallChestsTaken();
  void onTaken();

  engine::Node* parent_ = nullptr;
  core::Value record_;
  int mapId_ = 0;
  int chest_ = 0;
  bool opened_ = false;
  std::vector<core::Ref<engine::Node>> entries_;
};

}  // namespace worldmap
