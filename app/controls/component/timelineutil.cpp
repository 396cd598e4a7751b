/*
 * Plays layout animations and reports the end of those played once. The first play loads the
 * timeline, runs it on the view and starts a repeating check; later plays reuse both. Each check
 * compares the current frame with the last one and with the frame seen before, then stops the
 * timeline and calls the pending callback. Cleanup or destruction of the view ends the checks, and
 * play raises from then on.
 */
#include "app/controls/component/timelineutil.hpp"

#include <utility>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/bindstate.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "engine/director.hpp"
#include "engine/layout/layout.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
namespace {

engine::Scheduler& scheduler() { return engine::Director::instance().scheduler(); }

// The remainder that is never negative: -1 of eleven frames is the tenth.
int floorMod(int value, int length) {
  // The remainder takes the sign of value: -1 % 11 is -1, which becomes 10, while 12 % 11 is 1.
  // The length must not be 0.
  const int r = value % length;
  return r < 0 ? r + length : r;
}

const core::MemberTable<TimeLineUtil>& members() {
  static const auto table = [] {
    core::MemberTable<TimeLineUtil> t;
    t.method("play", [](TimeLineUtil& self, core::Args a) {
      auto name = core::argAs<std::string>(a, 0, "play");
      auto startFrame = core::argAs<std::optional<int>>(a, 1, "play");
      TimeLineUtil::EndFunc endFunc;
      if (core::Callable* fn = core::argAs<core::Callable*>(a, 2, "play"))
        endFunc = [keep = core::Ref<core::Callable>(fn)] { keep->call({}); };
      self.play(name, startFrame, std::move(endFunc));
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

TimeLineUtil::TimeLineUtil(engine::Node& view, std::optional<std::string> csbName)
    : m_view(&view), m_csbName(std::move(csbName)) {}

core::Ref<TimeLineUtil> TimeLineUtil::create(engine::Node& view, std::optional<std::string> csbName) {
  core::Ref<TimeLineUtil> self(new TimeLineUtil(view, std::move(csbName)));
  // The handler's reference keeps the player alive along with the view, even if the caller lets go
  // of it. Clearing m_view makes a later play raise instead of using a node that is gone.
  ViewUtil::whenNodeDestroyed(view, [self] {
    self->m_view = nullptr;
    self->stopChecks();
  });
  return self;
}

// Runs from play while there is no timeline. An explicit layout name comes before the view's own.
void TimeLineUtil::start() {
  std::optional<std::string> file = m_csbName;
  if (!file)
    if (auto* v = dynamic_cast<ViewBase*>(m_view); v && v->classFields()) file = v->classFields()->RESOURCE_FILENAME;
  if (!file) core::raise("TimeLineUtil: view " + m_view->getName() + " names no layout to play");
  core::Ref<engine::layout::Timeline> timeline = engine::layout::Layout::createTimeline(*file);
  if (!timeline) core::raise("TimeLineUtil: no timeline from layout \"" + *file + "\"");
  // Set after both checks, so a failed start leaves it null and the next play tries again.
  m_timeLine = std::move(timeline);
  m_view->runAction(m_timeLine);
  // Global, not on the view: a paused view still reaches its end.
  core::Ref<TimeLineUtil> self(this);
  // The scheduled entry holds a reference to the player; stopChecks has to remove it for that to
  // be released.
  m_viewScheduler = scheduler().schedule([self](float) { self->check(); }, kCheckInterval);
  m_view->addHandler(engine::Node::Event::Cleanup, [self] {
    self->stopChecks();
    // The node may outlive its cleanup, so m_view alone does not tell play that it is too late.
    self->cleanedUp_ = true;
  });
}

void TimeLineUtil::stopChecks() {
  // Id 0 means no check is scheduled, so cleanup followed by destruction unschedules once.
  if (m_viewScheduler != 0) scheduler().unschedule(m_viewScheduler);
  m_viewScheduler = 0;
}

void TimeLineUtil::play(const std::string& name, std::optional<int> startFrame, EndFunc endFunc) {
  if (!m_view || cleanedUp_) core::raise("TimeLineUtil: play(\"" + name + "\") after its view was cleaned up");
  if (!m_timeLine) start();
  engine::layout::Timeline& timeline = *m_timeLine;
  if (!endFunc) {
    // With no callback pending, check returns early and lets the loop run.
    m_endFunc = nullptr;
    timeline.play(name, true);
    return;
  }
  // On failure a callback pending from an earlier play stays in place.
  if (!timeline.play(name, false)) return;
  if (startFrame) {
    const int first = timeline.getStartFrame(), last = timeline.getEndFrame();
    // The range is that of the animation just started. With frames 20 to 30, -1 gives 20 + 10 = 30
    // and 12 gives 20 + 1 = 21.
    const int frame = first + floorMod(*startFrame, last - first + 1);
    if (frame != timeline.getCurrentFrame()) timeline.gotoFrameAndPlay(first, last, frame, false);
  }
  // Checks start afresh: the frame a previous play ended on says nothing
  // about this one, which may lie lower on the timeline.
  m_currentFrame.reset();
  m_endFunc = std::move(endFunc);
}

void TimeLineUtil::check() {
  // The check keeps running between plays and does nothing while no end is awaited.
  if (!m_endFunc || !m_timeLine) return;
  engine::layout::Timeline& timeline = *m_timeLine;
  const int frame = timeline.getCurrentFrame();
  const int last = timeline.getEndFrame();
  // At the end, or back below the frame seen before: it wrapped.
  const bool ended = frame >= last || frame < m_currentFrame.value_or(0);
  // Kept before the callback runs, so a play it starts begins afresh.
  m_currentFrame = frame;
  if (!ended) return;
  // Taken out before the call, so it runs once and a play inside it can set a new callback that is
  // not lost.
  EndFunc fn = std::exchange(m_endFunc, nullptr);
  // Stopped before the callback, or it would halt an animation the callback starts.
  timeline.gotoFrameAndStop(last);
  fn();
}

core::Value TimeLineUtil::call(std::string_view method, core::Args args) {
  // Names that are not in the table go on to HostObject's own call.
  return members().callOr(*this, method, args, [&] { return HostObject::call(method, args); });
}

core::Value TimeLineUtil::module() {
  auto m = ServiceModule::create("TimeLineUtil");
  m->method("create", core::function([](core::Args a) {
              const core::Value& v = core::arg(a, 0);
              auto* view = v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
              // Raised before create is called, which needs a real node for its reference.
              if (!view) core::raiseBadArgument(1, "create", "node", v.kindName());
              auto csbName = core::argAs<std::optional<std::string>>(a, 1, "create");
              return core::Value(core::Ref<core::HostObject>(create(*view, std::move(csbName))));
            }));
  return core::Value(core::Ref<core::HostObject>(m));
}

void registerTimeLineUtil() { ServiceCatalog::instance().provide("component", "timelineUtil", TimeLineUtil::module); }

}  // namespace app
