#pragma once
// The prize wheel page ("activity.uiactivitybigwheel", layout
// "ui/activity/activity_indiana"): a ring of 14 prize slots, the day's
// free and paid spins, ten spins at once, and four chests along a bar of
// spins made. The server draws every prize; a single spin chases a
// highlight round the ring, a step every fourth frame, until it rests on
// the slot the reply named, then shows the prize.
//
// While a spin runs a full-screen touch layer over the running scene keeps
// every other control out of reach. The spin ends, the layer going with
// it, when the prize shows, when the request is refused or lost, when the
// reply names no slot, and when no reply has come after kReplyLimitFrames.

#include <optional>
#include <string>
#include <vector>

#include "app/models/activity/bigwheelrules.hpp"
#include "core/value.hpp"
#include "engine/layout/timeline.hpp"
#include "packages/mvc/viewbase.hpp"

namespace activity {

class UIActivityBigWheel final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "activity.uiactivitybigwheel";
  static constexpr const char* kNodeLayout = "ui/activity/activity_indiana_node";
  static constexpr const char* kActivityFile = "config/activity/bigwheel/bigwheelactivity";
  static constexpr const char* kRingFolder = "config/activity/bigwheel/bigwheelupreward/";
  static constexpr const char* kChestFolder = "config/activity/bigwheel/bigwheeldownreward/";
  static constexpr int kBoxes = 4;
  static constexpr int kTouchLayerZ = 100;
  // 20 s at the design rate of 30 frames a second.
  static constexpr int kReplyLimitFrames = 600;
  static constexpr int kDayChangeFrames = 60;
  static constexpr float kFade = 0.05f;
  static constexpr float kRest = 0.2f;
  static inline const app::ViewClass<UIActivityBigWheel> kViewClass{
      {.RESOURCE_FILENAME = "ui/activity/activity_indiana"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIActivityBigWheel"; }

  // The record exists and beginTime <= now <= endTime.
  static bool IsShowing();
  // Showing, and a free spin or a reached chest not claimed.
  static bool IsHaveDot();

  void onUpdate();
  // The taps on btChou and btTenChou.
  void spinOne();
  void spinTen();
  // The chest popup's action for a chest row.
  void claimChest(const core::Value& chest);
  // The chase: start, one frame, end.
  void startWheel();
  void loopWheel();
  void clearWheel();
  // The set's prize rows keyed by posId, and its chest rows in file order.
  core::Value getUpRewards() const;
  std::vector<core::Value> getBoxRewards() const;
  // "{1}月{2}日hh:mm:ss" of begin and end joined by "—".
  static std::string getTimeStr(double beginTime, double endTime);

  bool wheeling() const { return wheeling_; }
  std::optional<int> finalReward() const { return finalReward_; }
  const WheelChase& chase() const { return chase_; }
  std::optional<int> litSlot() const { return lit_; }
  engine::Node* touchLayer() const { return layer_.get(); }
  app::ViewBase* box(int i) const;
  // The start slot of the next chase; random when empty (tests fix it).
  static std::function<int()>& startSlot();

 protected:
  void onCreate(core::Args) override;

 private:
  core::Ref<core::HostObject> record() const;
  core::Value activityRow() const;
  void showPrize();
  void endSpin();
  void onSpinReply(core::Args reply, bool ten);
  void onSpinDropped();
  void light(std::optional<int> slot);

  bool wheeling_ = false;
  std::optional<int> finalReward_;
  WheelChase chase_;
  std::optional<int> lit_;
  int waited_ = 0;  // frames of the chase without a reply
  bool replied_ = false;
  int spin_ = 0;  // the spin number, so late actions of an ended spin do nothing
  core::Ref<engine::Node> layer_;
  std::vector<core::Ref<app::ViewBase>> boxes_;
  std::vector<core::Ref<engine::layout::Timeline>> shakes_;
  int dayFrames_ = -1;
};

void registerUIActivityBigWheel();

}  // namespace activity
