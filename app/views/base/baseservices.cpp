/*
 * Carries out the alert, toast, wait spinner and scene view services by passing each call on to
 * the view layer's own helpers. Alerts and opened views go over the scene that the Director
 * reports at the moment of the call; views and tooltips are created by name through AppStatic. The
 * alert and view calls give a bool: false when the scene or app object they need is missing,
 * otherwise what core::guarded reports. The service objects hold no state, and installBaseServices
 * hands them to the hub.
 */
#include "app/views/base/baseservices.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/waitingutil.hpp"
#include "app/views/base/alertutil.hpp"
#include "app/views/base/floatmsg.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {
namespace {

// The scene an alert goes over, or null (logged) when none runs.
engine::Node* alertParent(const std::string& text) {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  // Nothing to show it over; the caller learns that nothing shows.
  if (!scene) core::printInfo("Alerts: no running scene, alert not shown: %s", text.c_str());
  return scene;
}

// A true result tells only that the call to AlertUtil went through, not that the user has
// answered. The callbacks and titles are the method's own copies, so moving them on inside the
// guarded lambda takes nothing from the caller.
class BaseAlerts final : public Alerts {
 public:
  bool alert(const std::string& text, Callback onOk, std::optional<std::string> okTitle) override {
    engine::Node* scene = alertParent(text);
    return scene && core::guarded([&] { AlertUtil::Alert(scene, text, std::move(onOk), std::move(okTitle)); });
  }
  bool confirm(const std::string& text, Callback onConfirm, Callback onCancel, std::optional<std::string> confirmTitle,
               std::optional<std::string> cancelTitle) override {
    engine::Node* scene = alertParent(text);
    return scene && core::guarded([&] {
             AlertUtil::Confirm(scene, text, std::move(onConfirm), std::move(onCancel), std::move(confirmTitle),
                                std::move(cancelTitle));
           });
  }
  bool confirmTagged(const std::string& tag, bool keepOpen, const std::string& text, Callback onConfirm,
                     Callback onCancel, std::optional<std::string> confirmTitle,
                     std::optional<std::string> cancelTitle) override {
    engine::Node* scene = alertParent(text);
    return scene && core::guarded([&] {
             auto made = AlertUtil::Confirm(scene, text, std::move(onConfirm), std::move(onCancel),
                                            std::move(confirmTitle), std::move(cancelTitle), {}, core::Value(tag));
             // When Confirm hands back no new alert, the flag goes to the alert already open under
             // the same tag. It is set for false as well, so a later call with keepOpen false
             // undoes an earlier true.
             if (UIAlert* alert = made ? made.get() : tagged(tag)) alert->setSkipClose(keepOpen);
           });
  }
  bool confirmClosed(const std::string& text, Callback onConfirm, Callback onCancel, Callback onClosed,
                     std::optional<std::string> confirmTitle) override {
    engine::Node* scene = alertParent(text);
    return scene && core::guarded([&] {
             core::Ref<UIAlert> made =
                 AlertUtil::Confirm(scene, text, std::move(onConfirm), std::move(onCancel), std::move(confirmTitle));
             // Without an alert there is no cleanup to wait for, so onClosed is not called.
             if (!made) return;
             // Cleanup comes after a press too; once is enough.
             auto once = std::make_shared<Callback>(std::move(onClosed));
             // The handler shares the callback through a pointer, so that emptying it is seen at
             // the next cleanup, even by a copy of the handler.
             made->addHandler(engine::Node::Event::Cleanup, [once] {
               if (!*once) return;
               // The callback is taken out and the shared slot emptied before the run, so a
               // cleanup set off from within onClosed finds nothing left to call.
               Callback run = std::move(*once);
               *once = nullptr;
               run();
             });
           });
  }
  void closeTagged(const std::string& tag) override {
    if (UIAlert* alert = tagged(tag)) {
      // Lifts the keepOpen flag that confirmTagged may have set, before the alert is asked to
      // close.
      alert->setSkipClose(false);
      alert->doClose();
    }
  }

 private:
  // The open alert of the running scene with this replacement tag (one on
  // its way out no longer counts).
  static UIAlert* tagged(const std::string& tag) {
    engine::Node* scene = engine::Director::instance().getRunningScene();
    if (!scene) return nullptr;
    // Looks at direct children of the scene only and takes the first match, so an alert nested
    // deeper is not found.
    for (const auto& child : scene->getChildren()) {
      auto* alert = dynamic_cast<UIAlert*>(child.get());
      if (alert && alert->hasShowAlert() && alert->repTag() == core::Value(tag) && !SecondaryView::isClosing(alert))
        return alert;
    }
    return nullptr;
  }
};

class BaseToasts final : public Toasts {
 public:
  void show(const std::string& text, bool good) override {
    // The result of the guard is dropped: show has no way to tell its caller that a toast failed.
    core::guarded([&] { FloatMsg(text, core::Value(good)); });
  }
};

// These calls run without core::guarded, so an error raised in WaitingUtil reaches the caller.
class BaseWaitSpinner final : public WaitSpinner {
 public:
  void start(const std::string& tag) override { WaitingUtil::StartWait(tag); }
  void stop(const std::string& tag) override { WaitingUtil::StopWait(tag); }
  bool isWaiting() const override { return WaitingUtil::isWaiting(); }
};

class BaseSceneViews final : public SceneViews {
 public:
  bool open(std::string_view name, core::Args viewArgs) override {
    engine::Node* scene = engine::Director::instance().getRunningScene();
    if (!scene || !AppStatic) {
      // The name is a string_view and need not end in a zero, so its length is printed with it.
      core::printInfo("SceneViews: no running scene, %.*s not shown", static_cast<int>(name.size()), name.data());
      return false;
    }
    // The scene becomes the view's first argument and the caller's follow: arguments (5, 7) arrive
    // as (scene, 5, 7).
    std::vector<core::Value> argv{core::Value(core::Ref<core::HostObject>(scene))};
    argv.insert(argv.end(), viewArgs.begin(), viewArgs.end());
    return core::guarded([&] {
      core::Ref<ViewBase> view = AppStatic->createView(name, core::Args(argv.data(), argv.size()));
      // A view that does not open itself as a popup goes on the scene.
      if (view && !view->getParent()) scene->addChild(view);
    });
  }
  // Unlike open, this passes the arguments as they are, with no scene in front, and does not look
  // for a running scene itself.
  bool showHint(std::string_view name, core::Args viewArgs, float x, float y, std::optional<int> direction,
                std::optional<engine::Size> touched) override {
    if (!AppStatic) return false;
    return core::guarded([&] {
      core::Ref<ViewBase> hint = AppStatic->createView(name, viewArgs);
      if (auto* tooltip = dynamic_cast<HintBase*>(hint.get())) {
        tooltip->ShowHint({x, y}, direction, touched);
        return;
      }
      auto at = core::Table::map({{core::Value("x"), core::Value(x)}, {core::Value("y"), core::Value(y)}});
      // A view that is no HintBase gets the call by name, with the point as a table of x and y and
      // nil for an absent direction. The touched size is not passed on this way.
      hint->invoke("ShowHint", core::Value(at), direction ? core::Value(*direction) : core::Value());
    });
  }
};

}  // namespace

void installBaseServices() {
  // The hub is given references, so the objects are static; a repeated call offers the same four
  // again.
  static BaseAlerts alerts;
  static BaseToasts toasts;
  static BaseWaitSpinner waitSpinner;
  static BaseSceneViews sceneViews;
  installService<Alerts>(alerts);
  installService<Toasts>(toasts);
  installService<WaitSpinner>(waitSpinner);
  installService<SceneViews>(sceneViews);
}

}  // namespace app
