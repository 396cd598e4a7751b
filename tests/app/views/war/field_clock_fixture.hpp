#pragma once
// A city battle's field over a war-view fixture: the local clock held and
// passing with the frames, the server clock a second every 60 of them; the
// field opened on the city, and its slot markers.

#include "app/models/citybattle/records.hpp"
#include "engine/clock.hpp"
#include "tests/app/views/war/war_fixture.hpp"

namespace wartest {

template <class Base, class Scene>
class FieldOnClock : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    engine::setProcessClock([this] { return clock; });
  }
  void TearDown() override {
    engine::setProcessClock({});
    Base::TearDown();
  }
  Scene& open() {
    const Value city(kCity);
    core::Ref<app::ViewBase> v = this->app_->createView(Scene::kViewName, core::Args(&city, 1));
    this->scene_->addChild(v);
    this->frames(2);
    return *dynamic_cast<Scene*>(v.get());
  }
  void seconds(double s) {
    const int n = static_cast<int>(s * 60 + 0.5);
    for (int i = 0; i < n; ++i) {
      clock += 1.0 / 60;
      if (i % 60 == 59) this->now += 1;
      this->frames(1);
    }
  }
  static engine::Vec2 marker(Scene& s, citybattle::Side side, int place) {
    return bound(s, side == citybattle::Side::Attack ? "ndPosAtk" : "ndPosDef", place)->getPosition();
  }

  double clock = 0;
};

}  // namespace wartest
