// Carriage points: one drive per currency and app start, standing on
// re-entry, hidden with nothing to collect, placed on the scene's slots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/buildingstatus.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/views/city/citylayout.hpp"
#include "app/views/city/uicityrespoint.hpp"
#include "core/format.hpp"
#include "engine/director.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/unreadable_replies.hpp"

namespace {

using city::UICityResPoint;

// The world-map records the carriages read: building b (occupied) has
// resource-point template b / 100; template t yields currency t / 10
// every 60 s (t % 10 == 9: no period).
constexpr double kBuildings[] = {3100, 3900, 5100};

// The carriage reads its world-map tables from files, so this fixture writes small ones to a
// temporary directory and puts that on the search path. Tests then add points with point, create
// carriages with make and let time pass with frames.
class ResPoint : public citytest::CitySceneFixture {
 protected:
  void SetUp() override {
    CitySceneFixture::SetUp();
    city::registerCityResPoint();
    worldmap::registerBuildingManager();
    worldmap::registerResPoint();
    const std::string dir = testsupport::tempDir();
    // Table names contain directories, so the parents are created first. The stream is a temporary
    // that closes at the end of its statement, which puts the text on disk before anything reads
    // it.
    const auto write = [&dir](const std::string& name, const std::string& text) {
      const std::filesystem::path path = std::filesystem::path(dir) / name;
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path) << text;
    };
    for (double id : kBuildings) {
      // Building 3100 gives template 31, which yields currency 3 every 60 s. Building 3900 gives
      // template 39, also currency 3 but with period 0, and 5100 gives template 51 with currency
      // 5.
      const double t = std::floor(id / 100);
      write(worldmap::BuildingManager::kBuildingDir + core::formatNumber(id),
            "{id = " + core::formatNumber(id) + ", param = " + core::formatNumber(t) + "}");
      write(worldmap::ResPoint::kDir + core::formatNumber(t),
            "{id = " + core::formatNumber(t) + ", yieldType = " + core::formatNumber(std::floor(t / 10)) +
                ", yieldPeriod = " + (std::fmod(t, 10) == 9 ? "0" : "60") + "}");
      sync("building", {{id, {core::Value(id), core::Value(static_cast<double>(worldmap::kStatusOccupied))}}});
    }
    // The temporary directory comes ahead of the game's own, and the game directories stay listed
    // for everything the test does not write.
    engine::FileUtils::instance().setSearchPaths({dir, GAME_SOURCE_DIR, std::string(GAME_SOURCE_DIR) + "/res"});
  }
  void TearDown() override {
    for (auto& p : points_) p->removeFromParent();
    points_.clear();
    CitySceneFixture::TearDown();
  }
  void point(double id, double buildId, double yield, double freshTime) {
    sync("respoint", {{id, {core::Value(buildId), core::Value(yield), core::Value(freshTime)}}});
  }
  // The view is attached to the scene root and also kept in points_. That second reference keeps
  // the returned object alive after a test removes it from its parent, and lets TearDown detach
  // whatever is left.
  UICityResPoint& make(int type) {
    const core::Value arg(type);
    auto v = app_->createView(UICityResPoint::kViewName, core::Args(&arg, 1));
    root_->addChild(v);
    points_.push_back(v);
    return *dynamic_cast<UICityResPoint*>(v.get());
  }
  double now() const { return static_cast<double>(economytest::kNoon); }

  std::vector<core::Ref<app::ViewBase>> points_;
};

TEST_F(ResPoint, OneDrivePerAppStartThenItStands) {
  point(1, 3100, 5, now());  // wood
  UICityResPoint& first = make(3);
  EXPECT_TRUE(first.driving());
  EXPECT_FALSE(first.ready());
  EXPECT_FLOAT_EQ(first.carriage()->getPosition().x, UICityResPoint::kDriveFrom.x);
  frames(60, 0.125f);  // 7.5 s
  EXPECT_FALSE(first.driving());
  EXPECT_TRUE(first.ready());
  // The mark that currency 3 has arrived is kept by the city manager and not by the view. It
  // survives the removal below, so a second view starts at its resting place.
  EXPECT_TRUE(city().IsHorseMoved(3));
  EXPECT_FLOAT_EQ(first.carriage()->getPosition().x, 0);

  points_.front()->removeFromParent();
  UICityResPoint& again = make(3);  // the city entered again
  EXPECT_FALSE(again.driving()) << "the carriage already came this run";
  EXPECT_TRUE(again.ready());
  EXPECT_FLOAT_EQ(again.carriage()->getPosition().x, 0);
}

TEST_F(ResPoint, WhatIsPendingAndWhenTheCarriageGoes) {
  struct Case {
    const char* what;
    double buildId, yield, age;
    // Pending is the stored yield plus one for each whole period since freshTime: 150 s holds two
    // periods of 60 s, so 5 becomes 7. With no period, 9999 s add nothing and the stored 4 stays.
    double pending;
  } cases[] = {
      {"stored yield only", 3100, 5, 0, 5},
      {"yield and two whole periods", 3100, 5, 150, 7},
      {"another currency", 5100, 5, 150, 0},
      {"no period: only the stored yield", 3900, 4, 9999, 4},
  };
  UICityResPoint& p = make(3);
  for (const Case& c : cases) {
    // The same record is overwritten in each case, so one point counts at a time. Its age comes
    // from moving freshTime back while the clock stands still.
    point(1, c.buildId, c.yield, now() - c.age);
    EXPECT_DOUBLE_EQ(p.pending(), c.pending) << c.what;
  }
  point(1, 3100, 0, now());
  frames(1);
  EXPECT_FALSE(p.ready());
  EXPECT_FALSE(city().IsHorseMoved(3)) << "nothing left: the next yield drives in again";
}

TEST_F(ResPoint, TheBubbleTakesTapsOnlyOnceTheCarriageHasCome) {
  point(1, 3100, 5, now());
  UICityResPoint& p = make(3);
  ASSERT_NE(p.collectTap(), nullptr);
  const auto collects = [this] {
    int n = 0;
    for (const auto& l : wire.trace)
      if (l == "sent " + std::to_string(native::MSG_TAG::Home_CollectAll) + "[]") ++n;
    return n;
  };
  // The tap goes through the event dispatcher at the bubble's centre in world coordinates. Calling
  // collect directly would pass even when the hidden bubble does not take touches.
  const auto tapBubble = [&p] {
    const engine::Size s = p.collectTap()->getContentSize();
    engine::Director::instance().eventDispatcher().tap(
        p.collectTap()->convertToWorldSpace({s.width / 2, s.height / 2}));
  };
  EXPECT_FALSE(p.collectTap()->isTouchEnabled()) << "hidden during the drive";
  tapBubble();
  EXPECT_EQ(collects(), 0);
  frames(60, 0.125f);
  ASSERT_TRUE(p.ready());
  EXPECT_TRUE(p.collectTap()->isTouchEnabled());
  tapBubble();
  EXPECT_EQ(collects(), 1) << "the shown bubble collects";
  // The record is emptied by hand, since no reply to the collect request is played here. One frame
  // lets the view notice it.
  point(1, 3100, 0, now());
  frames(1);
  EXPECT_FALSE(p.collectTap()->isTouchEnabled()) << "nothing left: the bubble lets taps through again";
}

TEST_F(ResPoint, ACollectReplyThatDoesNotReadTakesTheErrorRoadAndShowsNothing) {
  using Case = testsupport::UnreadableReply;
  const std::string none;
  // The errors follow the reading order: an error text, a city count, a count of currency fields,
  // then pairs of currency and amount. With a city count of 1, the pair 3 and 5 fills fields 3 and
  // 4, so the next count is looked for in field 5, which is not there.
  const Case cases[] = {
      {"no field", {}, "read of field 1 as a string past the end (0 fields)"},
      {"a number where the error goes", {0.0, 0.0, 0.0}, "field 1 is a number, read as a string"},
      {"a huge city count",
       {none, 1e9, 3.0, 5.0, 0.0},
       "field 2: count 1000000000 is not a whole number from 0 to 100"},
      {"a field count past its pairs", {none, 0.0, 2.0, 3.0, 5.0}, "field 3: count 2 needs 4 fields, 2 are left"},
      {"no field count", {none, 1.0, 3.0, 5.0}, "read of field 5 as a number past the end (4 fields)"},
      {"a 64-bit amount", {none, 0.0, 1.0, 3.0, std::int64_t{5}}, "field 5 is a 64-bit number, read as a number"},
  };
  point(1, 3100, 5, now());
  UICityResPoint& p = make(3);
  frames(60, 0.125f);
  ASSERT_TRUE(p.ready());
  const std::string head = "collect reply: message " + std::to_string(native::MSG_TAG::Home_CollectAll) + ": ";
  for (const Case& c : cases) {
    // With the trace emptied, each round must show exactly one new request. This also checks that
    // the unreadable reply before it did not leave the button waiting.
    wire.trace.clear();
    toasts.shown.clear();
    p.collect();
    ASSERT_EQ(std::count(wire.trace.begin(), wire.trace.end(),
                         "sent " + std::to_string(native::MSG_TAG::Home_CollectAll) + "[]"),
              1)
        << c.what;
    wire.serverSends(testsupport::replyMessage(native::MSG_TAG::Home_CollectAll, c.fields));
    frames(1);
    // The whole list is compared, so a second error from the same reply would fail the test as
    // well.
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{head + c.error}) << c.what;
    EXPECT_TRUE(toasts.shown.empty()) << c.what;
  }
}

TEST_F(ResPoint, TheSceneGivesWoodAndIronTheFirstSlots) {
  // The iron point is recorded before the wood point on purpose: wood still gets slot 0 and iron
  // slot 1, so slots do not follow record order.
  point(1, 5100, 1, now());
  point(2, 3100, 1, now());
  city::CityScene& s = open();
  auto* wood = s.resPointHolder(3);
  auto* iron = s.resPointHolder(5);
  ASSERT_TRUE(wood && iron);
  // Slot positions are in the background's coordinates, while the holders are placed under the
  // overlay's own scale. Dividing one scale by the other converts between the two.
  const float k = s.bgRoot()->getScaleX() / city::camera::OverlayScale(s.bgRoot()->getScaleX());
  EXPECT_NEAR(wood->getPosition().x, city::layout::kResPointSlots[0].x * k, 1e-3);
  EXPECT_NEAR(iron->getPosition().y, city::layout::kResPointSlots[1].y * k, 1e-3);
  EXPECT_EQ(s.resPointHolder(2), nullptr);
}

}  // namespace
