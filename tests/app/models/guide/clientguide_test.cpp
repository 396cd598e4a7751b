// Links 5 and 6 of the trigger pass: client guides followed by their step
// counter, and the delayed triggers of the server's temporary hints.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/script/script.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/guide/guide_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using guidetest::GuideFixture;
using guidetest::PlotStandIn;
using guidetest::StepViewStandIn;

core::Value read(const std::string& text) { return script::readDocument(text, false).value(); }

// A step on a probe screen, with a sortId unless it is negative.
std::string step(const char* view, int sortId) {
  std::string s = std::string("[\"") + view +
                  "\"] = {acPot = {x = 0.5, y = 0.5}, rect = {x = -50, y = -30, width = 100, height = 60}, "
                  "touchArea = {x = -40, y = -20, width = 80, height = 40}, direction = \"UP\"";
  if (sortId >= 0) s += ", sortId = " + std::to_string(sortId);
  return s + "}";
}

class ClientGuideTest : public GuideFixture {
 protected:
  void SetUp() override {
    GuideFixture::SetUp();
    guide();
    frames(2);
    testsupport::clearLog();
  }
  // Shows the one probe screen of that name and runs one pass.
  void pass(const char* screen) {
    if (shown_) shown_->removeFromParent(true);
    shown_ = show(screen);
    guide().Trigger();
    frames(1);
  }
  bool stepShown() { return guide().guideView() && guide().guideView()->getName() == std::string("guide.uiguidetask"); }
  void hint(double dataId, double type, double param) {
    testsupport::syncRecord(data(), "lsTempData", dataId,
                            {{"type", core::Value(type)}, {"param", core::Value(param)}, {"value", core::Value(0)}});
  }

  core::Ref<app::ViewBase> shown_;
};

TEST_F(ClientGuideTest, TheCounterAcceptsTheSameNumberOrTheNextAndAnythingElseEndsTheGuide) {
  struct Case {
    const char* what;
    std::string guide;
    std::vector<const char*> screens;
    std::vector<int> counter;  // after each pass; -1 once the guide is dropped
  };
  const Case cases[] = {
      {"a first step of number 2 is dropped at once", "{" + step("probe.screen", 2) + "}", {"probe.screen"}, {-1}},
      {"steps without a number count as 0 and last while they match",
       "{" + step("probe.screen", -1) + "}",
       {"probe.screen", "probe.screen", "probe.screen"},
       {0, 0, 0}},
      {"1 then 2, then back to 1 ends it",
       "{" + step("probe.screen", 1) + ", " + step("probe.other", 2) + ", " + step("probe.popup", 1) + "}",
       {"probe.screen", "probe.other", "probe.popup"},
       {1, 2, -1}},
      {"screens of the same number keep it",
       "{" + step("probe.screen", 1) + ", " + step("probe.popup", 1) + "}",
       {"probe.screen", "probe.popup", "probe.screen"},
       {1, 1, 1}},
      {"a screen without a step ends it",
       "{" + step("probe.screen", 1) + "}",
       {"probe.screen", "probe.other"},
       {1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    guide().AddClientGuide(read(c.guide));
    for (std::size_t i = 0; i < c.screens.size(); ++i) {
      SCOPED_TRACE(c.screens[i]);
      pass(c.screens[i]);
      if (c.counter[i] < 0) {
        EXPECT_TRUE(guide().clientGuide().isNil());
        EXPECT_FALSE(stepShown()) << "no quest guide either: the chain went on to nothing";
        EXPECT_TRUE(testsupport::loggedInfo("[guide] client guide not match close"));
      } else {
        EXPECT_FALSE(guide().clientGuide().isNil());
        EXPECT_EQ(guide().clientGuideSortId(), c.counter[i]);
        EXPECT_TRUE(stepShown());
        EXPECT_TRUE(testsupport::loggedInfo("[guide] current sort Id " + std::to_string(c.counter[i])));
      }
    }
    testsupport::clearLog();
  }
}

TEST_F(ClientGuideTest, AddClientGuideReplacesRestartsOrDropsByWhatItIsGiven) {
  pass("probe.other");
  guide().AddClientGuide(read("{" + step("probe.screen", 1) + ", " + step("probe.other", 2) + "}"));
  EXPECT_TRUE(guide().isTriggerScheduled()) << "an installed guide asks for a pass";
  pass("probe.screen");
  pass("probe.other");
  EXPECT_EQ(guide().clientGuideSortId(), 2);
  // Anything but a table or a number restarts the installed guide's counter.
  guide().AddClientGuide(core::Value("again"));
  EXPECT_EQ(guide().clientGuideSortId(), 0);
  EXPECT_TRUE(guide().isTriggerScheduled());
  frames(1);
  EXPECT_TRUE(guide().clientGuide().isNil()) << "the counter 0 does not take the step of number 2";
  // A number installs that guide file.
  guide().AddClientGuide(core::Value(9501));
  ASSERT_FALSE(guide().clientGuide().isNil());
  pass("probe.other");
  EXPECT_EQ(guide().clientGuideSortId(), 1);
  // A second table replaces it with its counter at 0.
  guide().AddClientGuide(read("{" + step("probe.screen", 1) + "}"));
  EXPECT_EQ(guide().clientGuideSortId(), 0);
  pass("probe.screen");
  EXPECT_EQ(guide().clientGuideSortId(), 1);
  // The id of a missing file drops the installed guide.
  guide().AddClientGuide(core::Value(9999));
  EXPECT_TRUE(guide().clientGuide().isNil());
  // Anything else with nothing installed asks for nothing.
  frames(1);
  guide().AddClientGuide(core::Value(true));
  EXPECT_FALSE(guide().isTriggerScheduled());
}

TEST_F(ClientGuideTest, AnEarlierLinkLeavesTheClientGuideInstalled) {
  guide().AddClientGuide(read("{" + step("probe.screen", 1) + "}"));
  auto plotView = engine::Node::create();
  plotView->setName("plot.uiplot");
  PlotStandIn::answer = plotView;
  pass("probe.other");
  EXPECT_FALSE(guide().clientGuide().isNil()) << "the plot answered first";
  PlotStandIn::answer = nullptr;
}

TEST_F(ClientGuideTest, DelayedTriggersFireOnePerPassAfterTheAcknowledgementAndTheLocalDelete) {
  testsupport::Wire wire;
  struct Hint {
    double dataId, type, param;
  };
  // 8 says no, 9 has no test, 10 does not read, 11 has no file, a type 4
  // hint is not a trigger: those stay. 7 and 7 again both fire.
  for (const Hint& h : std::vector<Hint>{{1, 5, 8}, {2, 5, 9}, {3, 5, 10}, {4, 5, 11}, {5, 4, 7}, {6, 5, 7}, {7, 5, 7}})
    hint(h.dataId, h.type, h.param);
  pass("probe.other");
  ASSERT_EQ(PlotStandIn::forced.size(), 1u) << "one per pass";
  EXPECT_EQ(PlotStandIn::forced[0], std::make_pair(7.0, std::size_t{6})) << "deleted before the action ran";
  EXPECT_FALSE(guide().guideView()) << "the answer ends the chain with no view";
  pass("probe.other");
  ASSERT_EQ(PlotStandIn::forced.size(), 2u);
  EXPECT_EQ(PlotStandIn::forced[1].second, 5u);
  pass("probe.other");
  EXPECT_EQ(PlotStandIn::forced.size(), 2u) << "the rest never fire";
  EXPECT_EQ(data().GetPlayerDataAmount("lsTempData"), 5u);
  std::vector<std::string> acks;
  for (const std::string& t : wire.trace)
    if (t.rfind("sent 9739", 0) == 0) acks.push_back(t);
  EXPECT_EQ(acks, (std::vector<std::string>{"sent 9739[6]", "sent 9739[7]"}));
  EXPECT_EQ(std::count(wire.trace.begin(), wire.trace.end(), "StartWait"), 0) << "no wait";
  testsupport::takeErrors();  // the unreadable file's line
}

}  // namespace
