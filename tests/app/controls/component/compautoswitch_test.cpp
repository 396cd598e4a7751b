// Content rotation: nodes whose tests pass take turns every 2.6 s with
// 0.3 s fades; failing tests are skipped; the rotation pauses off stage.

#include "app/controls/component/compautoswitch.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "tests/app/controls/component/list_fixture.hpp"

namespace {

using app::ViewUtil::CompAutoSwitch;
using app::ViewUtil::CompAutoSwitchInfo;

class CompAutoSwitchTest : public listtest::ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    owner = engine::Node::create();
    scene->addChild(owner);
    for (int i = 0; i < 3; ++i) {
      auto n = engine::Node::create();
      owner->addChild(n);
      comps.push_back(n);
    }
  }
  std::vector<app::ViewUtil::VisibleTest> tests() {
    std::vector<app::ViewUtil::VisibleTest> t;
    for (std::size_t i = 0; i < comps.size(); ++i) t.push_back([this, i] { return pass[i]; });
    return t;
  }
  int shown() const {
    engine::Node* s = CompAutoSwitchInfo(*owner).shown;
    for (std::size_t i = 0; i < comps.size(); ++i)
      if (comps[i].get() == s) return static_cast<int>(i) + 1;
    return 0;
  }
  std::vector<bool> visible() const {
    std::vector<bool> v;
    for (const auto& c : comps) v.push_back(c->isVisible());
    return v;
  }

  core::Ref<engine::Node> owner;
  std::vector<core::Ref<engine::Node>> comps;
  bool pass[3] = {true, true, true};
};

TEST_F(CompAutoSwitchTest, TwoPassingNodesAlternateWithFades) {
  pass[2] = false;
  CompAutoSwitch(owner.get(), comps, tests());
  // The first one at once, fading in.
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(visible(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(comps[0]->getOpacity(), 0);
  frames(1, 0.3f);
  EXPECT_EQ(comps[0]->getOpacity(), 255);
  frames(1, 2.2f);  // 2.5 s gathered
  EXPECT_EQ(shown(), 1);
  frames(1, 0.2f);  // past 2.6 s: node 1 fades out, node 3 is skipped
  EXPECT_EQ(CompAutoSwitchInfo(*owner).count, 0);
  frames(1, 0.3f);
  frames(1, 0.0001f);
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(visible(), (std::vector<bool>{false, true, false}));
  frames(1, 0.3f);
  EXPECT_EQ(comps[1]->getOpacity(), 255);
  for (int i = 0; i < 3; ++i) frames(1, 1.0f);  // 3.0 s more
  frames(1, 0.3f);
  frames(1, 0.0001f);
  EXPECT_EQ(shown(), 1);
}

TEST_F(CompAutoSwitchTest, WhenNoTestPassesTheShownNodeStays) {
  CompAutoSwitch(owner.get(), comps, tests());
  pass[0] = pass[1] = pass[2] = false;
  frames(1, 2.7f);
  frames(1, 0.5f);
  EXPECT_EQ(shown(), 1);
  EXPECT_TRUE(comps[0]->isVisible());
  // A later call gives new lists to the running rotation.
  pass[2] = true;
  CompAutoSwitch(owner.get(), comps, tests());
  frames(1, 2.7f);
  frames(1, 0.3f);
  frames(1, 0.0001f);
  EXPECT_EQ(shown(), 3);
}

TEST_F(CompAutoSwitchTest, OffStageItPausesAndResumesTheFrameAfterEnter) {
  CompAutoSwitch(owner.get(), comps, tests());
  frames(1, 1.0f);
  owner->removeFromParent(false);
  EXPECT_FALSE(CompAutoSwitchInfo(*owner).running);
  frames(1, 5.0f);
  EXPECT_EQ(shown(), 1);
  scene->addChild(owner);
  EXPECT_FALSE(CompAutoSwitchInfo(*owner).running);
  frames(1, 0.0001f);
  // Resumed: the step ran once at once, the count kept.
  EXPECT_TRUE(CompAutoSwitchInfo(*owner).running);
  EXPECT_EQ(CompAutoSwitchInfo(*owner).idx, 2);
  EXPECT_GE(CompAutoSwitchInfo(*owner).count, 1.0);
}

}  // namespace
