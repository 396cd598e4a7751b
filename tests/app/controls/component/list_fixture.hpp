#pragma once
// A running scene for the list, tab and gesture tests, rows made of
// numbers, and row views that are plain nodes of a given size.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/value.hpp"
#include "engine/director.hpp"
#include "engine/node.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"

namespace listtest {

inline std::vector<core::Value> numbers(int n, int from = 1) {
  std::vector<core::Value> rows;
  for (int i = 0; i < n; ++i) rows.emplace_back(static_cast<double>(from + i));
  return rows;
}

class ListTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    scene = engine::Node::create();
    engine::Director::instance().runWithScene(scene);
  }
  void TearDown() override {
    scene = nullptr;
    MvcTest::TearDown();
  }

  // Row views: nodes of that size, counted as they are made.
  std::function<core::Ref<engine::Node>()> rowView(engine::Size size) {
    return [this, size] {
      ++made;
      auto n = engine::Node::create();
      n->setContentSize(size);
      return n;
    };
  }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) engine::Director::instance().step(dt);
  }
  engine::EventDispatcher& events() { return engine::Director::instance().eventDispatcher(); }

  core::Ref<engine::Node> scene;
  int made = 0;
};

}  // namespace listtest
