#pragma once
// The popup that announces a newly held resource point
// ("worldmap.ui.uioccupybuilding", argument: the "building" record's data
// id): the camera jumps to the point, the popup's own animation plays with
// its sound, and at its frame event "end" the emblem flies onto the
// building's title while the building plays its capture effect; then the
// map manager completes the queue entry, the title is redrawn as held and
// the popup removes itself. A point with no building node after the jump,
// or a record gone, completes its entry and goes at once, so the queue of
// new occupations never sticks. Cleanup tells the guide chain.

#include <optional>
#include <string>

#include "app/controls/component/timelineutil.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {

class Building;
class MapScene;

class UIOccupyBuilding final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "worldmap.ui.uioccupybuilding";
  static inline const app::ViewClass<UIOccupyBuilding> kViewClass{
      {.RESOURCE_FILENAME = "ui/worldmap/map_occupy", .AUTO_LAYOUT = true}};
  static constexpr const char* kSound = "audio/sound/base/occupy.mp3";
  static constexpr const char* kShow = "show";
  static constexpr const char* kEnd = "end";
  static constexpr float kFly = 16.0f / 60;
  static constexpr float kWait = 16.0f / 60;
  static constexpr float kEmblemScale = 0.25f;

  UIOccupyBuilding(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "UIOccupyBuilding"; }

  double buildingDataId() const { return dataId_; }
  // Where the emblem flies, in its parent's space; set at the event "end".
  const std::optional<engine::Vec2>& target() const { return target_; }
  bool ended() const { return ended_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  Building* building() const;
  void onEnd();
  void complete();
  void leaveNow();

  double dataId_ = 0;
  std::string key_;
  MapScene* scene_ = nullptr;
  core::Ref<app::TimeLineUtil> timeline_;
  std::optional<engine::Vec2> target_;
  bool ended_ = false;
  bool gone_ = false;
};

// The camera's centre that puts a map point in the middle of the screen,
// held where the map still covers it: the map offset on whole units,
// floor(min(max(mid - p * s, screen - map * s), 0) + 0.5) on each axis.
struct CentreInput {
  double x = 0, y = 0, scale = 1;
  double screenW = 0, screenH = 0, mapW = 0, mapH = 0;
};
engine::Vec2 centreOn(const CentreInput& in);

void registerUIOccupyBuilding();

}  // namespace worldmap
