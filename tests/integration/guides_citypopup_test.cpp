// The war-city popup's steps of the shipped guides on the real popup: each
// guide's button of the popup is the step's target, and its hole frames it.

#include <gtest/gtest.h>

#include <string>

#include "app/views/guide/datamodules.hpp"
#include "app/views/war/uihintcitywar.hpp"
#include "tests/app/views/war/war_fixture.hpp"
#include "tests/integration/guides_hole.hpp"

namespace wartest {
namespace {

using war::UIHintCityWar;

// Shows the real popup for city 101, which belongs to country 1, to a player of country 2 whose
// own city is 201.
class CityPopupGuides : public WarViews {
 protected:
  void SetUp() override {
    WarViews::SetUp();
    guide::defineGuideDataModules();
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}, {"cityId", Value(201)}}}});
    push("warcity", {{1, {{"cityId", Value(101)}, {"countryId", Value(1)}}}});
  }
  guidestest::FileMatch match_;
};

TEST_F(CityPopupGuides, EachGuidePointsAtItsButtonOfThePopup) {
  // Each pair is a guide id and the index of the popup's button it must point at; several guides
  // share a button, as 50101, 50104 and 50115 do with 5.
  const std::pair<double, int> cases[] = {{50101, 5}, {50102, 2}, {50104, 5}, {50108, 7},
                                          {50113, 3}, {50114, 2}, {50115, 5}};
  for (const auto& [guideId, button] : cases) {
    SCOPED_TRACE(guideId);
    // Row 1 is written anew for each case, so only the current guide's quest is open.
    push("task", {{1, {{"tmplId", Value(guideId)}, {"value", Value(0)}}}});
    const Value arg(101.0);
    core::Ref<app::ViewBase> v = app_->createView(UIHintCityWar::kViewName, core::Args(&arg, 1));
    auto* hint = dynamic_cast<UIHintCityWar*>(v.get());
    hint->ShowHint({200, 320}, app::HintBase::RIGHT);
    frames(30);
    // 0 would mean no match and -1 a step of another file. It has to be an ASSERT, since matched
    // is empty on 0 and is read below.
    ASSERT_EQ(match_.step(guideId, *engine::Director::instance().getRunningScene()), 1);
    engine::Node* target = bound(*hint, "Button", button);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(match_.matched->view.get(), target);
    EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *target));
    // Taken off before the next case, so that the search of the running scene meets one popup at a
    // time.
    hint->removeFromParent();
    frames(2);
  }
}

}  // namespace
}  // namespace wartest
