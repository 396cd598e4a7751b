#pragma once
// The transfer list ("worldmap.ui.uitransfer", layout
// "ui/worldmap/map_transfer"): one cell ("worldmap.ui.nodetransfer", layout
// "ui/worldmap/node_transfer") per transfer point of a reached map, and one
// undiscovered map, grey while its point is not active; the current point
// is marked. A tap on an active other point jumps there with
// Building_Transfer and closes the list at once. Arguments: (parent,
// building id of the current point, just activated, ground layer or none).

#include <vector>

#include "app/models/worldmap/travel.hpp"
#include "app/views/worldmap/travel/transferjump.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class GroundLayer;

class NodeTransfer final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.nodetransfer";
  static inline const app::ViewClass<NodeTransfer> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/node_transfer"}};
  static constexpr const char* kDegree = "探索度:{1}/{2}";
  static constexpr const char* kUnknownName = "? ? ?";
  static constexpr const char* kUnknown = "尚未发现";

  NodeTransfer(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "NodeTransfer"; }
  void onUpdate(const TransferCell& cell, bool current);

 protected:
  void onCreate(core::Args) override;
};

class UITransfer final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uitransfer";
  static inline const app::ViewClass<UITransfer> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_transfer"}};
  static constexpr float kListWidth = 360;
  static constexpr float kListHeight = 370;
  static constexpr float kCellHeight = 90;
  static constexpr const char* kHere = "已经在这里了";
  static constexpr const char* kInactive = "尚未激活这个传送点";

  UITransfer(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UITransfer"; }

  const std::vector<TransferCell>& cells() const { return cells_; }
  engine::Node* list() const { return table_.get(); }
  bool justActivated() const { return justActivated_; }
  // A tap on the cell at position (from 1).
  void Tap(int position);

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  double currentId_ = 0;
  bool justActivated_ = false;
  LayerSlot layer_;
  std::vector<TransferCell> cells_;
  core::Ref<engine::Node> table_;
};

}  // namespace worldmap
