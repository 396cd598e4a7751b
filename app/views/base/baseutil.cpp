#include "app/views/base/baseutil.hpp"

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/priorityqueue.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/waitingutil.hpp"
#include "app/views/base/container/basequeue.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"

namespace app {

struct BaseUtil::TimerState {
  struct IdOf {
    int operator()(const std::unique_ptr<TimerRecord>& r) const { return r->id; }
  };
  // Strictly earlier only: equal times do not pass each other.
  struct Earlier {
    bool operator()(const std::unique_ptr<TimerRecord>& a, const std::unique_ptr<TimerRecord>& b) const {
      return a->time < b->time;
    }
  };
  PriorityQueue<std::unique_ptr<TimerRecord>, IdOf, Earlier> queue{};
  int seq = 0;
  engine::Scheduler::Id scheduleId = 0;
  bool pumpRunning = false;
  double scheduleTime = 0;
  double scheduleTimeDelta = 0;
  bool inTick = false;  // the pump keeps its clock until the tick is over
  bool ndEvt = false;
  std::uint64_t listener = 0;
};

namespace {

struct ClientCfg {
  std::string path;
  core::Ref<core::Table> map;
};
ClientCfg& clientCfg() {
  static ClientCfg cfg;
  return cfg;
}

// Cleanup listeners are told apart by number: one left on a scene after a
// Reset (or cleaned up twice) must not drop locks taken since.
std::uint64_t g_nextListener = 1;

// Hangs drop on the running scene's cleanup as the live listener of the
// state whose (listener, ndEvt) these are; ndEvt is cleared after drop.
void dropOnSceneCleanup(std::uint64_t& listener, bool& ndEvt, std::function<void()> drop) {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return;
  const std::uint64_t me = g_nextListener++;
  listener = me;
  ndEvt = true;
  scene->addHandler(engine::Node::Event::Cleanup, [&listener, &ndEvt, me, drop = std::move(drop)] {
    if (!ndEvt || listener != me) return;
    drop();
    ndEvt = false;
  });
}

core::Table& loadedClientCfg() {
  ClientCfg& cfg = clientCfg();
  if (cfg.map) return *cfg.map;
  cfg.path = engine::FileUtils::instance().writablePath() + BaseUtil::kClientCfgFile;
  auto read = engine::FileUtils::instance().getValueMapFromFile(cfg.path);
  if (read.map) {
    cfg.map = read.map;
  } else {
    // An info line, not an error: error lines go to the server, and a
    // damaged settings file is the device's business.
    if (!read.error.empty())
      core::printInfo("%s is unreadable, starting with empty client settings: %s", cfg.path.c_str(),
                      read.error.c_str());
    cfg.map = core::Table::make();
  }
  return *cfg.map;
}

engine::EventDispatcher& dispatcher() { return engine::Director::instance().eventDispatcher(); }

}  // namespace

// ---- touch lock ----

BaseUtil::TouchState& BaseUtil::touch() {
  static TouchState s;
  return s;
}

bool BaseUtil::isLockHeld(const std::string& tag) {
  auto it = touch().lockTags.find(tag);
  return it != touch().lockTags.end() && it->second;
}

void BaseUtil::attachTouchListener() {
  TouchState& s = touch();
  dropOnSceneCleanup(s.listener, s.ndEvt, [] {
    TouchState& t = touch();
    if (t.lock) dispatcher().setEnabled(true);
    t.lock = false;
    t.lockAmt = 0;
    t.lockTags.clear();
  });
}

void BaseUtil::LockTouch(const std::string& tag, bool lock) {
  TouchState& s = touch();
  if (lock) {
    if (isLockHeld(tag)) return;
    s.lockTags[tag] = true;
    ++s.lockAmt;
    if (!s.lock) {
      dispatcher().setEnabled(false);
      s.lock = true;
    }
    // Also when input was already off: a lock taken while no scene ran
    // would otherwise hang on no scene at all.
    if (!s.ndEvt) attachTouchListener();
    return;
  }
  if (!isLockHeld(tag)) return;
  s.lockTags.erase(tag);
  --s.lockAmt;
  if (s.lock && s.lockAmt == 0) {
    dispatcher().setEnabled(true);
    s.lock = false;
  }
}

// ---- scene timers ----

BaseUtil::TimerState& BaseUtil::timers() {
  static TimerState s;
  return s;
}

int BaseUtil::pendingTimers() { return static_cast<int>(timers().queue.size()); }
bool BaseUtil::isTimerPumpRunning() { return timers().pumpRunning; }

void BaseUtil::attachTimerListener() {
  TimerState& s = timers();
  dropOnSceneCleanup(s.listener, s.ndEvt, [] {
    stopPump();
    timers().queue.reset();  // dropped uncalled
    timers().seq = 0;
  });
}

void BaseUtil::stopPump() {
  TimerState& s = timers();
  if (!s.pumpRunning) return;
  engine::Director::instance().scheduler().unschedule(s.scheduleId);
  s.scheduleId = 0;
  s.pumpRunning = false;
}

int BaseUtil::AddTimer(double time, TimerFunc func) {
  TimerState& s = timers();
  const int id = ++s.seq;
  s.queue.pushData(std::make_unique<TimerRecord>(TimerRecord{id, time, std::move(func)}));
  if (!s.pumpRunning) {
    s.scheduleTime = std::floor(serverTime());
    s.scheduleTimeDelta = 0;
    s.scheduleId = engine::Director::instance().scheduler().schedule(pumpTick, kPumpInterval);
    s.pumpRunning = true;
  }
  if (!s.ndEvt) attachTimerListener();
  return id;
}

void BaseUtil::RemoveTimer(int id) {
  TimerState& s = timers();
  if (!s.queue.popData(id)) return;
  // Inside a tick a callback may still add a timer due on this clock; a
  // restart would read the server time from its whole second again.
  if (s.queue.empty() && !s.inTick) stopPump();
}

void BaseUtil::pumpTick(float dt) {
  TimerState& s = timers();
  s.scheduleTimeDelta += dt;
  s.inTick = true;
  while (const auto* first = s.queue.front()) {
    if ((*first)->time > s.scheduleTime + s.scheduleTimeDelta) break;
    TimerFunc fn = std::move((*first)->func);
    RemoveTimer((*first)->id);
    // One failing callback must not hold back the others due now.
    if (fn) core::guarded(fn);
  }
  s.inTick = false;
  if (s.queue.empty()) stopPump();
}

// ---- client settings ----

std::string BaseUtil::clientCfgPath() {
  loadedClientCfg();
  return clientCfg().path;
}

core::Value BaseUtil::LoadClientCfg(std::string_view key) { return loadedClientCfg().get(key); }

void BaseUtil::SaveClientCfg(std::string_view key, const core::Value& value) {
  if (!(value.isNil() || value.isText() || value.isNumber() || value.isBool()))
    core::raise(std::string("SaveClientCfg: a ") + value.kindName() + " cannot be saved");
  core::Table& map = loadedClientCfg();
  map.set(key, value);
  // A failed write keeps the previous file; the map in memory stays right.
  if (!engine::FileUtils::instance().writeValueMapToFile(map, clientCfg().path))
    core::printInfo("%s could not be written", clientCfg().path.c_str());
}

// ---- module ----

void BaseUtil::Reset() {
  TouchState& t = touch();
  if (t.lock) dispatcher().setEnabled(true);
  t = TouchState{};
  stopPump();
  timers() = TimerState{};
  clientCfg() = ClientCfg{};
}

[[maybe_unused]] const bool kResetListed = addStaticReset("BaseUtil", &BaseUtil::Reset);

core::Value BaseUtil::module() {
  static core::Ref<ServiceModule> m = [] {
    auto mod = ServiceModule::create("BaseUtil");
    mod->method("LockTouch", core::function([](core::Args a) {
                  const core::Value& tag = core::arg(a, 0);
                  BaseUtil::LockTouch(tag.isText() ? std::string(tag.asText()) : core::toDisplayText(tag),
                                      core::arg(a, 1).truthy());
                }))
        .method("AddTimer", core::function([](core::Args a) {
                  const core::Value& time = core::arg(a, 0);
                  const core::Value& fn = core::arg(a, 1);
                  if (!time.isNumber())
                    core::raise(std::string("BaseUtil.AddTimer expects a time, got ") + time.kindName());
                  if (!fn.isCallable())
                    core::raise(std::string("BaseUtil.AddTimer expects a function, got ") + fn.kindName());
                  core::Ref<core::Callable> f(&fn.asCallable());
                  return core::Value(BaseUtil::AddTimer(time.asNumber(), [f] { f->call({}); }));
                }))
        .method("RemoveTimer", core::function([](core::Args a) {
                  if (const auto id = core::wholeIn<int>(core::arg(a, 0), {-999'999'999, 999'999'999}))
                    BaseUtil::RemoveTimer(*id);
                }))
        .method("LoadClientCfg", core::function([](core::Args a) {
                  const core::Value& key = core::arg(a, 0);
                  return key.isText() ? BaseUtil::LoadClientCfg(key.asText()) : core::Value();
                }))
        .method("SaveClientCfg", core::function([](core::Args a) {
                  const core::Value& key = core::arg(a, 0);
                  if (!key.isText())
                    core::raise(std::string("SaveClientCfg expects a text key, got ") + key.kindName());
                  BaseUtil::SaveClientCfg(key.asText(), core::arg(a, 1));
                }));
    addHintEntries(*mod);
    addDialogEntries(*mod);
    return mod;
  }();
  return core::Value(m);
}

void registerBaseUtil() {
  auto& c = ServiceCatalog::instance();
  c.provide("common", "BaseQueue", BaseQueue::classModule);
  c.provide("common", "BaseUtil", BaseUtil::module);
  c.provide("component", "baseUtil", BaseUtil::module);
  WaitingUtil::setTouchLock([](const std::string& tag, bool lock) { BaseUtil::LockTouch(tag, lock); });
}

}  // namespace app
