/*
 * Creates alert views for C++ callers and, through the BaseUtil module, for data, and shows
 * important alerts one at a time. Alert and Confirm fill a Content, which create turns into the
 * view's positional arguments. Important alerts wait in one static queue: AlertImportant appends
 * and starts a scheduler poll, pollTick shows the front entry when no important alert is up, and
 * pressing its button removes the entry. The queue and its poll start and end together, and Reset
 * drops both.
 */
#include "app/views/base/alertutil.hpp"

#include <deque>
#include <memory>
#include <utility>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/views/base/baseutil.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "engine/director.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {

namespace {

struct ImportantEntry {
  std::string text;
  AlertUtil::Callback ok;
};

// A poll of 0 means none is scheduled, which Reset tests before unscheduling.
struct ImportantQueue {
  std::unique_ptr<std::deque<ImportantEntry>> list;  // exists only while the poll runs
  engine::Scheduler::Id poll = 0;
};

ImportantQueue& important() {
  static ImportantQueue q;
  return q;
}

// An empty callback is passed as nil, so the view can tell that there is nothing to call.
// Arguments the view passes to a real one are dropped.
core::Value callableOrNil(AlertUtil::Callback fn) {
  if (!fn) return {};
  return core::Value(core::function([fn = std::move(fn)](core::Args) { fn(); }));
}

core::Value textOrNil(const std::optional<std::string>& s) { return s ? core::Value(*s) : core::Value(); }

// A null node or one of another type gives null, and so does an alert whose node name is no longer
// the view name.
UIAlert* asAlert(engine::Node* n) {
  auto* alert = dynamic_cast<UIAlert*>(n);
  return alert && alert->getName() == UIAlert::kViewName ? alert : nullptr;
}

core::Value viewOrNil(const core::Ref<UIAlert>& v) {
  return v ? core::Value(core::Ref<core::HostObject>(v)) : core::Value();
}

}  // namespace

core::Ref<UIAlert> AlertUtil::create(engine::Node* parent, const UIAlert::Content& content, const core::Value& repTag) {
  if (!AppStatic) core::raise("BaseUtil: no app object to create an alert with");
  core::Value parentValue = parent ? core::Value(core::Ref<engine::Node>(parent)) : core::Value();
  // The order is the contract with the alert view: absent values are passed as nil to keep their
  // places, so all nine are sent every time.
  const core::Value args[] = {parentValue,
                              core::Value(content.text),
                              callableOrNil(content.confirm),
                              callableOrNil(content.cancel),
                              textOrNil(content.confirmTitle),
                              textOrNil(content.cancelTitle),
                              core::Value(content.hideCancel),
                              content.skipTag,
                              repTag};
  auto view = AppStatic->createView(UIAlert::kViewName, core::Args(args, 9));
  auto* alert = dynamic_cast<UIAlert*>(view.get());
  // Raises instead of returning null, so callers may use the result unchecked, as pollTick does.
  if (!alert) core::raise("BaseUtil: \"base.view.uialert\" is not an alert view");
  return core::Ref<UIAlert>(alert);
}

core::Ref<UIAlert> AlertUtil::Alert(engine::Node* parent, const std::string& text, Callback ok,
                                    std::optional<std::string> okTitle) {
  UIAlert::Content c;
  c.text = text;
  c.confirm = std::move(ok);
  c.confirmTitle = std::move(okTitle);
  c.hideCancel = true;
  // With a nil repTag this alert is not picked for refilling, since Confirm searches only for tags
  // that are not nil.
  return create(parent, c, {});
}

// With a repTag, an alert already showing under that tag is refilled instead of stacking a second:
// two calls tagged "net" leave one alert with the second text. Only direct children of the running
// scene are searched. After a refill the returned reference is null, so callers must test it.
core::Ref<UIAlert> AlertUtil::Confirm(engine::Node* parent, const std::string& text, Callback confirm, Callback cancel,
                                      std::optional<std::string> confirmTitle, std::optional<std::string> cancelTitle,
                                      const core::Value& skipTag, const core::Value& repTag) {
  UIAlert::Content c;
  c.text = text;
  c.confirm = std::move(confirm);
  c.cancel = std::move(cancel);
  c.confirmTitle = std::move(confirmTitle);
  c.cancelTitle = std::move(cancelTitle);
  c.skipTag = skipTag;
  if (!repTag.isNil()) {
    if (engine::Node* scene = engine::Director::instance().getRunningScene()) {
      // A copy: the refill may close the alert it finds.
      const auto children = scene->getChildren();
      for (const auto& child : children) {
        UIAlert* alert = asAlert(child.get());
        if (alert && alert->hasShowAlert() && alert->repTag() == repTag) {
          // Holds the alert until ShowAlert returns, even if the refill takes it off the scene.
          core::Ref<UIAlert> keep(alert);
          alert->ShowAlert(c);
          return {};
        }
      }
    }
  }
  return create(parent, c, repTag);
}

void AlertUtil::AlertImportant(const std::string& text, Callback ok) {
  ImportantQueue& q = important();
  // A list that exists, even an empty one, means the poll is still running and will pick the entry
  // up; scheduling again would leave two polls on one queue.
  if (q.list) {
    q.list->push_back(ImportantEntry{text, std::move(ok)});
    return;
  }
  q.list = std::make_unique<std::deque<ImportantEntry>>();
  q.list->push_back(ImportantEntry{text, std::move(ok)});
  q.poll = engine::Director::instance().scheduler().schedule([](float) { pollTick(); }, kImportantPoll);
}

// With A and B queued, one tick shows A, later ticks return while it is up, the press removes A,
// the next tick shows B, and the first tick after B is answered finds the queue empty and stops
// the poll. An entry leaves only on its press, so an alert that vanished with its scene is shown
// again on the next one.
void AlertUtil::pollTick() {
  ImportantQueue& q = important();
  if (!q.list) return;
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return;
  for (const auto& child : scene->getChildren()) {
    UIAlert* alert = asAlert(child.get());
    if (alert && alert->isImportant()) return;
  }
  if (q.list->empty()) {
    engine::Director::instance().scheduler().unschedule(q.poll);
    q.poll = 0;
    q.list.reset();
    return;
  }
  auto alert = Alert(scene, q.list->front().text, [] {
    // The queue is looked up again on the press, because Reset may have dropped it while the alert
    // was up.
    ImportantQueue& now = important();
    if (!now.list || now.list->empty()) return;
    // The callback is moved out and its entry removed before it runs, so it may itself queue
    // another alert or call Reset.
    Callback fn = std::move(now.list->front().ok);
    now.list->pop_front();
    if (fn) fn();
  });
  // Without this mark the next tick would not recognise the alert and would show the same entry
  // again on top.
  alert->setImportant(true);
}

std::size_t AlertUtil::importantQueueSize() {
  const ImportantQueue& q = important();
  return q.list ? q.list->size() : 0;
}

bool AlertUtil::isImportantPollRunning() { return important().list != nullptr; }

// Waiting entries are discarded without running their callbacks.
void AlertUtil::Reset() {
  ImportantQueue& q = important();
  if (q.poll) engine::Director::instance().scheduler().unschedule(q.poll);
  q.poll = 0;
  q.list.reset();
  UIAlert::ResetSkipTags();
}

// Exists for its initialiser, which lists Reset among the static resets when the program loads.
[[maybe_unused]] const bool kResetListed = addStaticReset("AlertUtil", &AlertUtil::Reset);

void registerAlerts() {
  registerUIAlert();
  static bool added = false;
  // The view is registered on every call, but the module's methods are added only once.
  if (added) return;
  added = true;
  core::Value mod = BaseUtil::module();
  auto* m = mod.isHost() ? dynamic_cast<ServiceModule*>(&mod.asHost()) : nullptr;
  if (!m) core::raise("registerAlerts: the BaseUtil module is not a service module");
  m->method("Alert", core::function([](core::Args a) {
              return viewOrNil(AlertUtil::Alert(UIAlert::nodeFrom(core::arg(a, 0)), UIAlert::textFrom(core::arg(a, 1)),
                                                UIAlert::callbackFrom(core::arg(a, 2)),
                                                UIAlert::titleFrom(core::arg(a, 3))));
            }))
      .method("Confirm", core::function([](core::Args a) {
                // Data receives nil when Confirm refilled an existing alert.
                return viewOrNil(
                    AlertUtil::Confirm(UIAlert::nodeFrom(core::arg(a, 0)), UIAlert::textFrom(core::arg(a, 1)),
                                       UIAlert::callbackFrom(core::arg(a, 2)), UIAlert::callbackFrom(core::arg(a, 3)),
                                       UIAlert::titleFrom(core::arg(a, 4)), UIAlert::titleFrom(core::arg(a, 5)),
                                       core::arg(a, 6), core::arg(a, 7)));
              }))
      .method("AlertImportant", core::function([](core::Args a) {
                AlertUtil::AlertImportant(UIAlert::textFrom(core::arg(a, 0)), UIAlert::callbackFrom(core::arg(a, 1)));
              }));
}

}  // namespace app
