/*
 * Starts each test with a reset director and an empty scene, then lets it add widgets, send
 * touches, advance time and read back what the widgets heard from log.
 */
#pragma once
// A running scene for widget tests: touches go through the director's event
// dispatcher, time through director steps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.hpp"
#include "engine/ui/widget.hpp"

namespace uitest {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Director::instance().reset();
    scene = engine::Node::create();
    engine::Director::instance().runWithScene(scene);
  }
  void TearDown() override {
    // The fixture lets go of the scene before the director is reset.
    scene = nullptr;
    engine::Director::instance().reset();
  }
  engine::EventDispatcher& events() { return engine::Director::instance().eventDispatcher(); }
  void steps(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) engine::Director::instance().step(dt);
  }
  template <class W>
  W* add(const core::Ref<W>& w, engine::Vec2 at = {}) {
    w->setPosition(at);
    scene->addChild(core::Ref<engine::Node>(w.get()));
    // The pointer owns nothing: the scene keeps the widget alive, so a test that removes it needs
    // a Ref of its own.
    return w.get();
  }
  // Records "<name> <event>" for a widget's touch events and clicks.
  void record(engine::ui::Widget& w, const std::string& name) {
    w.addTouchEventListener([this, name](engine::ui::Widget*, engine::ui::TouchEventType t) {
      // Indexed by the event's value, so the order must match TouchEventType.
      static const char* names[] = {"began", "moved", "ended", "canceled"};
      log.push_back(name + " " + names[static_cast<int>(t)]);
    });
    w.addClickEventListener([this, name](engine::ui::Widget*) { log.push_back(name + " click"); });
  }
  bool logged(const std::string& line) const {
    for (const auto& l : log)
      if (l == line) return true;
    return false;
  }

  core::Ref<engine::Node> scene;
  std::vector<std::string> log;
};

}  // namespace uitest
