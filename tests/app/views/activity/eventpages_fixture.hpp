#pragma once
// The aims, prize-wheel, gift-card and gift-code pages over the event
// views' app: the real cost model, the wire, views opened over the scene
// recorded (the reward popups, the chest popup), the reward fly-ins
// recorded, and the page added to the running scene.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/views/activity/uiactivitymain.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/views/activity/activityviews_fixture.hpp"
#include "tests/support/stand_ins.hpp"

namespace activityviewtest {

class EventPageFixture : public ActivityViewFixture {
 protected:
  void SetUp() override {
    ActivityViewFixture::SetUp();
    cost::registerCostMgr();
    wire.emplace();
    // The server clock is the device clock: no sync of an earlier test.
    app::SyncTimer::resetState();
    views.opened.clear();
    extra_.service<app::SceneViews>(views);
    flights.clear();
    activity::rewardFlight() = [this](const activity::FlyDrop& d, engine::Node*) {
      flights.push_back({d.type, d.param, d.amount});
    };
  }
  void TearDown() override {
    activity::rewardFlight() = nullptr;
    ActivityViewFixture::TearDown();
    wire.reset();
    app::SyncTimer::resetState();
  }
  template <class T>
  T& page() {
    auto view = app_->createView(T::kViewName);
    scene_->addChild(view);
    step(0.1f);
    return dynamic_cast<T&>(*view);
  }
  static std::string label(engine::Node& v, const char* name, std::optional<double> i = {}) {
    auto* t =
        dynamic_cast<engine::ui::Text*>(i ? app::ViewUtil::BoundNode(v, name, *i) : app::ViewUtil::BoundNode(v, name));
    return t ? t->getString() : "<none>";
  }
  static bool shown(engine::Node& v, const char* name, std::optional<double> i = {}) {
    engine::Node* n = i ? app::ViewUtil::BoundNode(v, name, *i) : app::ViewUtil::BoundNode(v, name);
    return n && n->isVisible();
  }
  std::vector<std::string> toastTexts() const {
    std::vector<std::string> out;
    for (const auto& t : toasts.shown) out.push_back(t.first);
    return out;
  }
  // The views opened over the scene, by name.
  std::vector<std::string> opened() const {
    std::vector<std::string> out;
    for (const auto& o : views.opened) out.push_back(o.name);
    return out;
  }
  // One frame at 60 a second.
  static void frame() { engine::Director::instance().step(1.0f / 60); }

  std::optional<testsupport::Wire> wire;
  testsupport::RecordingSceneViews views;
  std::vector<std::array<double, 3>> flights;

 private:
  testsupport::StandIns extra_;
};

}  // namespace activityviewtest
