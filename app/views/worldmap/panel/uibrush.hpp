#pragma once
// The training ground's window ("worldmap.ui.uibrush", arguments: parent,
// training ground building id): its stages top to bottom by id, each row
// ("worldmap.ui.uibrushnode") with the enemy's portrait, the stage's name
// and level, a battle button and, while expanded, the stage's rewards
// ("worldmap.ui.uibrushdropnode" each). Stages up to the player's progress
// and the one after it are open; later ones are locked. Rows grow and shrink
// at 500 units a second of process time; the list measures them again in
// the frames where one changed. The progress is read once, at opening.
//
// A stage's view state is a table the panel keeps and its row changes:
// stage (the record), index (from 1), style (1 expanded), canSpread,
// curContentH, startTime and startH (the height animation's start).

#include <string>
#include <vector>

#include "app/controls/component/hugelistutil.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

// The list's constants, which the row layout agrees with.
inline constexpr float kBrushCollapsedH = 130;
inline constexpr float kBrushExpandedH = 260;
inline constexpr float kBrushLineH = 75;
inline constexpr int kBrushPerLine = 6;
inline constexpr double kBrushSpeed = 500;

// Reward lines of n rewards: n / 6, up to the next whole number.
int brushLines(std::size_t rewards);
// The height of a stage before its row drew it.
float brushFirstHeight(const core::Value& state);
// The first scroll offset for progress P over N stages, before clamping.
float brushFirstOffset(double progress, std::size_t stages);

class UIBrush final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uibrush";
  static constexpr const char* kRowView = "worldmap.ui.uibrushnode";
  static inline const app::ViewClass<UIBrush> kViewClass{{.RESOURCE_FILENAME = "ui/worldmap/map_brush"}};

  UIBrush(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIBrush"; }

  app::HugeListView* list() const { return list_.get(); }
  // A row changed its height: the list measures again on the next frame.
  void markDirty();
  void close();
  // The per-frame re-measure.
  void measure();
  double progress() const { return progress_; }
  double buildId() const { return buildId_; }
  const std::vector<core::Value>& stages() const { return stages_; }
  bool opened() const { return opened_; }

  CORE_BOUND_MEMBERS(UIBrush, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  bool build(core::Args args);

  engine::Node* parent_ = nullptr;
  double buildId_ = 0;
  double progress_ = 0;
  std::vector<core::Value> stages_;
  core::Ref<app::HugeListView> list_;
  bool pendingDirty_ = false;
  bool opened_ = false;
};

void registerUIBrush();

}  // namespace worldmap
