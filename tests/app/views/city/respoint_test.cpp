// Carriage points: one drive per currency and app start, standing on
// re-entry, hidden with nothing to collect, placed on the scene's slots.

#include <gtest/gtest.h>

#include <cmath>

#include "app/views/city/citylayout.hpp"
#include "app/views/city/uicityrespoint.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using city::UICityResPoint;

// World-map building b has resource-point template b / 100; template t
// yields currency t / 10 every 60 s (t % 10 == 9: no period).
class BuildingsStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "BuildingManager"; }
  core::Value call(std::string_view method, core::Args args) override {
    const double id = core::arg(args, 0).numberOr(0);
    if (method == "GetBuildingTmpl")
      return core::Value(core::Table::map({{core::Value("param"), core::Value(std::floor(id / 100))}}));
    if (method == "IsBuildingOccupied") return core::Value(true);
    return ManagerBase::call(method, args);
  }
};

class PointsStandIn final : public app::ManagerBase {
 public:
  using ManagerBase::ManagerBase;
  std::string_view typeName() const override { return "ResPoint"; }
  core::Value call(std::string_view method, core::Args args) override {
    const double t = core::arg(args, 0).numberOr(0);
    if (method == "GetResPointTmpl")
      return core::Value(core::Table::map({{core::Value("yieldType"), core::Value(std::floor(t / 10))},
                                           {core::Value("yieldPeriod"), core::Value(std::fmod(t, 10) == 9 ? 0 : 60)}}));
    return ManagerBase::call(method, args);
  }
};

class ResPoint : public citytest::CitySceneFixture {
 protected:
  void SetUp() override {
    CitySceneFixture::SetUp();
    city::registerCityResPoint();
    standIns_.manager<BuildingsStandIn>("worldmap.buildingmanager").manager<PointsStandIn>("worldmap.respoint");
  }
  void TearDown() override {
    for (auto& p : points_) p->removeFromParent();
    points_.clear();
    CitySceneFixture::TearDown();
  }
  void point(double id, double buildId, double yield, double freshTime) {
    sync("respoint", {{id, {core::Value(buildId), core::Value(yield), core::Value(freshTime)}}});
  }
  UICityResPoint& make(int type) {
    const core::Value arg(type);
    auto v = app_->createView(UICityResPoint::kViewName, core::Args(&arg, 1));
    root_->addChild(v);
    points_.push_back(v);
    return *dynamic_cast<UICityResPoint*>(v.get());
  }
  double now() const { return static_cast<double>(economytest::kNoon); }

  std::vector<core::Ref<app::ViewBase>> points_;
  testsupport::StandIns standIns_;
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
    double pending;
  } cases[] = {
      {"stored yield only", 3100, 5, 0, 5},
      {"yield and two whole periods", 3100, 5, 150, 7},
      {"another currency", 5100, 5, 150, 0},
      {"no period: only the stored yield", 3900, 4, 9999, 4},
  };
  UICityResPoint& p = make(3);
  for (const Case& c : cases) {
    point(1, c.buildId, c.yield, now() - c.age);
    EXPECT_DOUBLE_EQ(p.pending(), c.pending) << c.what;
  }
  point(1, 3100, 0, now());
  frames(1);
  EXPECT_FALSE(p.ready());
  EXPECT_FALSE(city().IsHorseMoved(3)) << "nothing left: the next yield drives in again";
}

TEST_F(ResPoint, TheSceneGivesWoodAndIronTheFirstSlots) {
  point(1, 5100, 1, now());
  point(2, 3100, 1, now());
  city::CityScene& s = open();
  auto* wood = s.resPointHolder(3);
  auto* iron = s.resPointHolder(5);
  ASSERT_TRUE(wood && iron);
  const float k = s.bgRoot()->getScaleX() / city::camera::OverlayScale(s.bgRoot()->getScaleX());
  EXPECT_NEAR(wood->getPosition().x, city::layout::kResPointSlots[0].x * k, 1e-3);
  EXPECT_NEAR(iron->getPosition().y, city::layout::kResPointSlots[1].y * k, 1e-3);
  EXPECT_EQ(s.resPointHolder(2), nullptr);
}

}  // namespace
