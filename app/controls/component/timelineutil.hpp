#pragma once
// Plays a named animation of a layout's timeline on a view built from that
// layout: looping, or once with a callback at its end. The end is found by
// a check every 0.02 s on the global scheduler (it goes on while the view
// is paused), so the callback runs at most 0.02 s and one frame after the
// animation's last frame. After the callback the view stays on the end
// frame until the next play.

#include <functional>
#include <optional>
#include <string>

#include "core/host.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"

namespace app {

class TimeLineUtil final : public core::HostObject {
 public:
  using EndFunc = std::function<void()>;

  // Nothing plays yet. csbName is the layout whose timeline plays; without
  // one, the view's RESOURCE_FILENAME.
  static core::Ref<TimeLineUtil> create(engine::Node& view, std::optional<std::string> csbName = std::nullopt);

  // Without endFunc the animation loops (startFrame is not used) and a
  // pending callback is dropped uncalled. With endFunc it plays once and
  // endFunc runs once at its end; a callback pending before is dropped.
  // startFrame counts within the animation, modulo its length: 0 is its
  // first frame, -1 its last. An unknown animation is an error line and
  // changes nothing. Raises once the view has been cleaned up.
  void play(const std::string& name, std::optional<int> startFrame = std::nullopt, EndFunc endFunc = {});

  // Null until the first play.
  engine::layout::Timeline* timeline() const { return m_timeLine.get(); }
  bool hasPendingEnd() const { return static_cast<bool>(m_endFunc); }
  bool isChecking() const { return m_viewScheduler != 0; }

  static constexpr float kCheckInterval = 0.02f;

  // Data calls play(name, startFrame or nil, endFunc or nil).
  std::string_view typeName() const override { return "TimeLineUtil"; }
  core::Value call(std::string_view method, core::Args args) override;

  // The registry member: create(view, csbName or nil).
  static core::Value module();

 private:
  TimeLineUtil(engine::Node& view, std::optional<std::string> csbName);
  void start();
  void check();
  void stopChecks();

  // Not held: a view commonly keeps its player, and the player must not
  // keep the view. Cleared when the view goes.
  engine::Node* m_view = nullptr;
  std::optional<std::string> m_csbName;
  core::Ref<engine::layout::Timeline> m_timeLine;
  EndFunc m_endFunc;
  std::optional<int> m_currentFrame;
  engine::Scheduler::Id m_viewScheduler = 0;
  bool cleanedUp_ = false;
};

// Provides "component"/"timelineUtil".
void registerTimeLineUtil();

}  // namespace app
