/*
 * Drives the static view stack and reads its effects from a log: each callable made by step
 * appends its name to calls, so one vector comparison checks both what ran and in which order. The
 * stack is static, so the fixture resets it on both sides of a test. The tests of opening clear
 * the log after their pushes, which notify too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/viewstack.hpp"
#include "core/callable.hpp"

namespace {

using app::ViewStack;

class ViewStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ViewStack::Reset();
    ViewStack::changeListener->push(core::Value(step("changed")));
  }
  void TearDown() override { ViewStack::Reset(); }

  core::Ref<core::Callable> step(std::string name) {
    // Captures this as a plain pointer, so the callable must not run once the fixture is gone.
    return core::function([this, name](core::Args) { calls.push_back(name); });
  }

  std::vector<std::string> calls;
};

TEST_F(ViewStackTest, PushAndPopNotifyAfterEveryChange) {
  auto reopen = step("reopen");
  ViewStack::pushView(reopen);
  EXPECT_EQ(ViewStack::size(), 1u);
  EXPECT_EQ(ViewStack::popView(), reopen);
  EXPECT_EQ(ViewStack::size(), 0u);
  // Empty: nothing comes back, the listeners still hear of it.
  EXPECT_FALSE(ViewStack::popView());
  EXPECT_EQ(calls, (std::vector<std::string>{"changed", "changed", "changed"}));
}

TEST_F(ViewStackTest, ListenersRunInListOrder) {
  ViewStack::changeListener->push(core::Value(step("second")));
  ViewStack::pushView(step("reopen"));
  EXPECT_EQ(calls, (std::vector<std::string>{"changed", "second"}));
}

TEST_F(ViewStackTest, OpenTopReopensTheNewestPlace) {
  ViewStack::pushView(step("home"));
  ViewStack::pushView(step("heroes"));
  calls.clear();
  ViewStack::openTop();
  // One notification comes before the reopening callable and one after it. That callable pushes
  // nothing here, so only "home" is left.
  EXPECT_EQ(calls, (std::vector<std::string>{"changed", "heroes", "changed"}));
  EXPECT_EQ(ViewStack::size(), 1u);
}

TEST_F(ViewStackTest, OpenTopOnAnEmptyStackNotifiesOnce) {
  ViewStack::openTop();
  EXPECT_EQ(calls, (std::vector<std::string>{"changed"}));
}

TEST_F(ViewStackTest, OpenBottomEmptiesTheStackThenLeavesUpperScenes) {
  ViewStack::pushView(step("home"));
  ViewStack::pushView(step("heroes"));
  calls.clear();
  // Reading the size inside the callback shows that the stack is emptied before the upper scenes
  // go.
  ViewStack::setPopToRoot([this] { calls.push_back("popToRoot size " + std::to_string(ViewStack::size())); });
  ViewStack::openBottom();
  EXPECT_EQ(calls, (std::vector<std::string>{"popToRoot size 0", "changed"}));
}

TEST_F(ViewStackTest, OpenBottomWithoutSceneStackOnlyEmptiesTheStack) {
  ViewStack::pushView(step("home"));
  calls.clear();
  ViewStack::openBottom();
  EXPECT_EQ(ViewStack::size(), 0u);
  EXPECT_EQ(calls, (std::vector<std::string>{"changed"}));
}

}  // namespace
