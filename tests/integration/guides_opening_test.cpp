// The opening guides' city steps on the real city scene over the shipped
// buildings: which step applies for the quest row, the building's bubble
// and where the camera rests; the flight to the building that the
// building step starts, which ends in a new pass that finds the step; the
// upgrade window's one spot across its panels; each hole over its building,
// bubble or button, and a picture of the building step.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/city/buildingcard.hpp"
#include "app/views/city/hinthallbuilding.hpp"
#include "app/views/city/uicitycdgroup.hpp"
#include "app/views/city/uihall.hpp"
#include "app/views/city/uihallbuilding.hpp"
#include "app/views/guide/datamodules.hpp"
#include "app/views/guide/registration.hpp"
#include "app/views/guide/uiguidetask.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/scroll_view.hpp"
#include "tests/app/views/city/guide_stand_ins.hpp"
#include "tests/app/views/city/upgrade_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/guides_hole.hpp"
#include "tests/support/pictures.hpp"

namespace {

using citytest::GuideMgrStandIn;
using core::Value;

enum class Row { None, Open, Finished };
// What the building shows: nothing (idle), the free speed-up (under 300 s
// left) or the gold speed-up (longer). The real building view has its kind
// from its creation on, so the unset kind is the stand-in test's.
enum class Bubble { None, Free, Gold };

class OpeningCityGuides : public citytest::UpgradeFixture {
 protected:
  void registerMore() override {
    UpgradeFixture::registerMore();
    GuideMgrStandIn::reset();
    more_.service<app::Tutorial>(GuideMgrStandIn::instance());
  }
  void SetUp() override {
    UpgradeFixture::SetUp();
    guide::defineGuideDataModules();
    data().setDataStruct(
        native::playerdata::parseSchema(guidestest::withQuestRows(citytest::kSceneSchema), "city and quest schema"));
    data().resetData();
    balances(0, 0, 0);
  }
  void quest(double id, Row row) {
    if (row == Row::None) return;
    const bool done = row == Row::Finished;
    sync("task", {{1, {Value(id), Value(done ? -1 : 0), Value(done ? id : 0)}}});
  }
  // The building built, idle or upgrading.
  void bubble(double building, Bubble b) {
    const double ends = b == Bubble::Free   ? economytest::kNoon + 200
                        : b == Bubble::Gold ? economytest::kNoon + 3000
                                            : 0;
    record(building, 1, ends);
  }
  int step(double guideId) { return match_.step(guideId, *root_); }
  // A fresh city scene, the camera where the last one left it (no entry
  // glide).
  city::CityScene& reopen() {
    if (city_) city_->removeFromParent();
    city().lastBgInfo = Value(core::Table::map({{Value("scX"), Value(0.7)},
                                                {Value("scY"), Value(0.7)},
                                                {Value("x"), Value(-300)},
                                                {Value("y"), Value(-400)}}));
    return open();
  }

  guidestest::FileMatch match_;
  testsupport::StandIns more_;
};

TEST_F(OpeningCityGuides, CityStepsByQuestRowBubbleAndCamera) {
  shipped();
  struct Case {
    double guide, quest, building;
    Row row;
    Bubble bubble;
    bool onBuilding;  // the camera rests on the building
    int step;         // 0: none
    bool flight;      // a flight to the building starts
  };
  const Case cases[] = {
      // The upgrade family: the strip once finished, whatever the building shows.
      {50010, 50010, 302, Row::Finished, Bubble::Free, false, 1, false},
      {50010, 50010, 302, Row::Open, Bubble::None, true, 2, false},
      {50010, 50010, 302, Row::Open, Bubble::None, false, 0, true},
      // The flight starts even when the bubble step then matches.
      {50010, 50010, 302, Row::Open, Bubble::Free, false, 3, true},
      {50010, 50010, 302, Row::Open, Bubble::Free, true, 3, false},
      {50010, 50010, 302, Row::Open, Bubble::Gold, true, 0, false},
      // 50009 tests quest 11001 and any kind but the free speed-up.
      {50009, 11001, 301, Row::Open, Bubble::None, true, 2, false},
      {50009, 11001, 301, Row::Open, Bubble::Gold, true, 2, false},
      {50009, 11001, 301, Row::Open, Bubble::Free, true, 3, false},
      {50009, 11001, 301, Row::Finished, Bubble::None, true, 1, false},
      // Steps 2 and 3 read no quest row: the file is offered only while its quest is open.
      {50009, 50009, 301, Row::Open, Bubble::None, true, 2, false},
      {50011, 50011, 101, Row::Open, Bubble::None, true, 2, false},
      {50011, 50011, 101, Row::Open, Bubble::Free, true, 3, false},
      // 50013 has no bubble step.
      {50013, 50013, 311, Row::Open, Bubble::None, true, 2, false},
      {50013, 50013, 311, Row::Open, Bubble::Free, true, 0, false},
      {50030, 50030, 303, Row::Open, Bubble::None, true, 2, false},
      {50030, 50030, 303, Row::Open, Bubble::Free, true, 3, false},
      {50030, 50030, 303, Row::None, Bubble::None, true, 2, false},
      // Idle buildings: the strip while the building shows no button; no camera moves.
      {50017, 50017, 127, Row::Open, Bubble::None, false, 1, false},
      {50017, 50017, 127, Row::Open, Bubble::Free, false, 0, false},
      {50017, 50017, 127, Row::Finished, Bubble::None, false, 1, false},
      {50016, 50016, 106, Row::Open, Bubble::None, false, 1, false},
      {50016, 50016, 106, Row::Open, Bubble::Gold, false, 0, false},
      {50016, 50016, 106, Row::None, Bubble::None, false, 0, false},
      {50014, 50014, 122, Row::Open, Bubble::None, false, 1, false},
      {50031, 50031, 123, Row::Open, Bubble::Free, false, 0, false},
      // Claims only.
      {50015, 50015, 0, Row::Finished, Bubble::None, false, 1, false},
      {50015, 50015, 0, Row::Open, Bubble::None, false, 0, false},
      {50032, 50032, 0, Row::Finished, Bubble::None, false, 1, false},
      // The soldier level: the strip once finished, else the soldier button.
      {50023, 50023, 0, Row::Finished, Bubble::None, false, 1, false},
      {50023, 50023, 0, Row::Open, Bubble::None, false, 2, false},
      {50023, 50023, 0, Row::None, Bubble::None, false, 2, false},
      // The build queue while its quest is current.
      {50019, 50019, 0, Row::Open, Bubble::None, false, 1, false},
      {50019, 50019, 0, Row::None, Bubble::None, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.guide)) + " building " +
                 std::to_string(static_cast<int>(c.building)) + " row " + std::to_string(static_cast<int>(c.row)) +
                 " bubble " + std::to_string(static_cast<int>(c.bubble)) + (c.onBuilding ? " on it" : ""));
    data().resetData();
    balances(0, 0, 0);
    quest(c.quest, c.row);
    if (c.building > 0) bubble(c.building, c.bubble);
    city::CityScene& s = reopen();
    frames(3);
    // Elsewhere: the castle, or for the castle the storage.
    const double rest = c.onBuilding ? c.building : (c.building == 101 ? 108 : 101);
    s.FocusToBuilding(rest, false, {}, true);
    if (c.building > 0) {
      ASSERT_NE(s.buildingView(c.building), nullptr);
      ASSERT_EQ(s.IsFocusToBuilding(c.building, false), c.onBuilding);
    }
    EXPECT_EQ(step(c.guide), c.step);
    EXPECT_EQ(s.isGliding(), c.flight);
    if (!match_.matched || c.building == 0) continue;
    // The building step's hole lies over the building, the bubble step's
    // over the bubble.
    city::UICityMainBuilding& b = *s.buildingView(c.building);
    if (c.step == 2 && c.onBuilding) {
      EXPECT_TRUE(guidestest::holeCovers(*match_.matched, b.tapArea()));
    }
    if (c.step == 3) {
      EXPECT_TRUE(guidestest::holeCovers(*match_.matched, b.bubble()->getCascadeBoundingBox()));
    }
  }
}

TEST_F(OpeningCityGuides, TheBuildingStepsFlightEndsInAPassThatFindsTheStep) {
  shipped();
  for (const double guideId : {50010, 50009, 50013, 50030}) {
    SCOPED_TRACE(guideId);
    const double building = guideId == 50010 ? 302 : guideId == 50009 ? 301 : guideId == 50013 ? 311 : 303;
    data().resetData();
    balances(0, 0, 0);
    quest(guideId == 50009 ? 11001 : guideId, Row::Open);
    city::CityScene& s = reopen();
    frames(3);
    s.FocusToBuilding(101, false, {}, true);
    GuideMgrStandIn::reset();
    EXPECT_EQ(step(guideId), 0) << "the camera is elsewhere";
    ASSERT_TRUE(s.isGliding());
    EXPECT_EQ(step(guideId), 0) << "on the way";
    EXPECT_EQ(GuideMgrStandIn::calls, 0);
    glideOut();
    EXPECT_EQ(GuideMgrStandIn::calls, 1) << "the arrival asks for a new pass";
    EXPECT_TRUE(s.IsFocusToBuilding(building, false));
    EXPECT_EQ(step(guideId), 2);
    EXPECT_FALSE(s.isGliding()) << "no second flight";
  }
}

TEST_F(OpeningCityGuides, ABuildingMissingFromTheCatalogueMatchesNoBuildingStep) {
  // The fixture's catalogue, without 302: the strip still shows once
  // finished; the building and bubble steps never apply and the camera stays.
  for (const Row row : {Row::Open, Row::Finished}) {
    SCOPED_TRACE(static_cast<int>(row));
    data().resetData();
    balances(0, 0, 0);
    quest(50010, row);
    city::CityScene& s = reopen();
    frames(3);
    EXPECT_EQ(step(50010), row == Row::Finished ? 1 : 0);
    EXPECT_FALSE(s.isGliding());
  }
}

TEST_F(OpeningCityGuides, TheUpgradeWindowKeepsItsSpotWhileItsPanelsChange) {
  shipped();
  struct Case {
    const char* what;
    double building;
    double endsIn;  // seconds of a running upgrade, 0 for none
    int step;
    const char* control;  // under the spot, if any
  };
  // The same spot on every panel: over the upgrade button, or the speed-up
  // button that stands in its place; the condition panel's go button
  // stands higher, so the spot covers no button there.
  const Case cases[] = {
      {"the upgrade panel", 302, 0, 2, "btUpgrade"},
      {"upgrading", 302, 3000, 1, "btSpeedUp"},
      {"the castle too low", 106, 0, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data().resetData();
    balances(0, 0, 0);
    quest(50010, Row::Open);
    record(c.building, 1, c.endsIn > 0 ? economytest::kNoon + c.endsIn : 0);
    reopen();
    frames(3);
    const std::vector<Value> a{Value(root_), city().GetBuildingTmpl(c.building), Value(0)};
    core::Ref<app::ViewBase> w = app_->createView(city::UIHallBuilding::kViewName, core::Args(a.data(), a.size()));
    frames(30);  // its opening scale
    for (const double guideId : {50010, 50019}) {
      SCOPED_TRACE(guideId);
      EXPECT_EQ(step(guideId), c.step);
      ASSERT_TRUE(match_.matched);
      EXPECT_EQ(match_.matched->name, city::UIHallBuilding::kViewName);
      if (!c.control) continue;
      engine::Node* control = app::ViewUtil::BoundNode(*w, c.control);
      ASSERT_NE(control, nullptr);
      EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *control)) << c.control;
    }
    w->removeFromParent();
  }
}

TEST_F(OpeningCityGuides, TheBuildQueueGuideLeadsThroughTheQueueWindowAndTheCatalogue) {
  shipped();
  city::registerQueuePanel();
  city::registerUIHall();
  city::registerHintHallBuilding();
  struct Case {
    const char* view;
    Row row;
    int step;
    const char* control;  // "add": the free slot's add button, "cell": the first card
  };
  const Case cases[] = {
      {city::UICityCdGroup::kViewName, Row::Open, 1, "add"},
      {city::UICityCdGroup::kViewName, Row::None, 2, "btClose"},
      {city::UIHall::kViewName, Row::Open, 1, "cell"},
      {city::UIHall::kViewName, Row::None, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.view) + " row " + std::to_string(static_cast<int>(c.row)));
    data().resetData();
    balances(0, 0, 0);
    record(101, 1);
    quest(50019, c.row);
    reopen();
    frames(3);
    const std::vector<Value> a{Value(root_), Value(1)};
    core::Ref<app::ViewBase> w = app_->createView(c.view, core::Args(a.data(), a.size()));
    frames(30);  // its opening scale and its cards
    EXPECT_EQ(step(50019), c.step);
    if (c.control) {
      ASSERT_TRUE(match_.matched);
      EXPECT_EQ(match_.matched->name, c.view);
      const std::string what = c.control;
      engine::Node* control = nullptr;
      if (what == "add") {
        city::UICityCdGroupNode* slot = dynamic_cast<city::UICityCdGroup&>(*w).row(city::UICityCdGroupNode::kBuild, 1);
        ASSERT_NE(slot, nullptr);
        control = app::ViewUtil::BoundNode(*slot, "btAdd");
      } else if (what == "cell") {
        const auto& cards = dynamic_cast<city::UIHall&>(*w).cards();
        ASSERT_FALSE(cards.empty());
        EXPECT_EQ(cards.front()->buildingId(), 101);
        control = app::ViewUtil::BoundNode(*cards.front(), "imgBuildBg");
      } else {
        control = app::ViewUtil::BoundNode(*w, c.control);
      }
      ASSERT_NE(control, nullptr);
      EXPECT_TRUE(control->isVisible());
      EXPECT_TRUE(guidestest::holeCovers(*match_.matched, *control)) << c.control;
    }
    w->removeFromParent();
  }
}

TEST_F(OpeningCityGuides, TheCatalogueShowsEveryBuildingOfTheCity) {
  shipped();
  city::registerUIHall();
  city::registerHintHallBuilding();
  record(101, 6);
  reopen();
  const std::vector<Value> a{Value(root_), Value(0)};
  core::Ref<app::ViewBase> w = app_->createView(city::UIHall::kViewName, core::Args(a.data(), a.size()));
  auto& hall = dynamic_cast<city::UIHall&>(*w);
  for (int i = 0; i < 60 && !hall.pending().empty(); ++i) frames(1);
  std::set<double> shown;
  for (const city::UITinyHallBuild* card : hall.cards()) shown.insert(card->buildingId());
  std::set<double> all;
  city().GetBuildingTmpls()->forEach([&](const core::Value& k, const core::Value&) { all.insert(k.numberOr(0)); });
  EXPECT_EQ(shown, all) << "a card for every building of the table";
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) return;
  if (auto* board = dynamic_cast<engine::ui::ScrollView*>(app::ViewUtil::BoundNode(hall, "cityhallScroll")))
    board->jumpToBottom();
  frames(30);
  testsupport::shootPicture(made, "city_hall_last_rows.png");
}

TEST_F(OpeningCityGuides, PictureOfTheBuildingStep) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  shipped();
  guide::registerGuideViews();
  quest(50010, Row::Open);
  city::CityScene& s = reopen();
  frames(3);
  s.FocusToBuilding(302, false, {}, true);
  ASSERT_EQ(step(50010), 2);
  const Value args[] = {match_.matched->info, Value(match_.matched->view)};
  core::Ref<app::ViewBase> pointer = app_->createView(guide::UIGuideTask::kViewName, core::Args(args, 2));
  frames(30);
  const engine::render::Image shot = testsupport::shootPicture(made, "guide_opening_building.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::ViewUtil::BoundNode(*pointer, "imgHand")));
  EXPECT_TRUE(testsupport::drawnOver(shot, s.buildingView(302)->tapArea()));
}

}  // namespace
