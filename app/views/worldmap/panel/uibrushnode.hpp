#pragma once
// A training ground stage row ("worldmap.ui.uibrushnode", arguments: the
// panel that holds the list, the building id, the panel's close function)
// and its reward cell ("worldmap.ui.uibrushdropnode", no arguments). The
// row's geometry is measured from its layout once: the collapsed height
// (lyBrush less lyBrushDrop), the designed reward panel, the slot pitch
// (ndDropPos 1 to 2) and the caption's and separator's distances below the
// panel's top.

#include <string>
#include <vector>

#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class UIBrush;

class UIBrushNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uibrushnode";
  static constexpr const char* kDropView = "worldmap.ui.uibrushdropnode";
  static inline const app::ViewClass<UIBrushNode> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_brushnode"}};

  UIBrushNode(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIBrushNode"; }

  void onUpdate(const core::Value& state, double progress);
  void onTouch();
  void fight();

  bool locked() const { return locked_; }
  const core::Value& state() const { return state_; }
  float collapsedHeight() const { return collapsedH_; }
  float pitch() const { return pitch_; }
  const std::vector<core::Ref<app::ViewBase>>& dropCells() const { return cells_; }

  CORE_BOUND_MEMBERS(UIBrushNode, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  void portrait(const core::Value& stage);
  // Lays out the rewards; gives the full reward panel's height.
  float rewards(const core::Value& stage);
  void animate(float target);
  void size(float height);

  UIBrush* panel_ = nullptr;
  double buildId_ = 0;
  core::Value close_;
  core::Value state_;
  double progress_ = 0;
  bool locked_ = false;
  float fullDropH_ = 0;

  float collapsedH_ = 0;
  float dropH_ = 0;
  float pitch_ = 0;
  engine::Vec2 origin_;
  engine::Vec2 dropScale_{1, 1};
  float captionGap_ = 0;
  float lineGap_ = 0;
  std::vector<core::Ref<app::ViewBase>> cells_;
};

class UIBrushDropNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uibrushdropnode";
  static inline const app::ViewClass<UIBrushDropNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/worldmap/map_brushnode_node"}};

  UIBrushDropNode(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIBrushDropNode"; }

  void onUpdate(const core::Value& drop);

 protected:
  void onCreate(core::Args) override;
};

void registerUIBrushNode();

}  // namespace worldmap
