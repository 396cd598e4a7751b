// The bottom bar over the shipped city and action-point tables.

#include "app/views/worldmap/ui/uimain.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "app/controls/message/synctimer.hpp"
#include "app/models/actpoint/actpointmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "tests/app/controls/message/wire.hpp"
#include "tests/app/models/currency/economy_fixture.hpp"

namespace {

using worldmap::UIMain;

constexpr const char* kSchema = R"({
  "player": {"fields": [
    {"name": "gold", "type": "number"}, {"name": "coin", "type": "number"}, {"name": "wood", "type": "number"},
    {"name": "stone", "type": "number"}, {"name": "iron", "type": "number"}, {"name": "crystal", "type": "number"},
    {"name": "skillExp", "type": "number"}, {"name": "actionpt", "type": "number"}, {"name": "token", "type": "number"},
    {"name": "soldierium", "type": "number"}, {"name": "honor", "type": "number"},
    {"name": "achieve", "type": "number"}, {"name": "silver", "type": "number"},
    {"name": "name", "type": "string"}, {"name": "level", "type": "number"}]},
  "actPoint": {"fields": [{"name": "currencyType", "type": "number"}, {"name": "buyAmt", "type": "number"},
                          {"name": "freshTime", "type": "number"}]},
  "homebuilding": {"fields": [
    {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
    {"name": "upgradeTime", "type": "number"}, {"name": "refreshTime", "type": "number"},
    {"name": "posId", "type": "number"}, {"name": "upgradeCsKey", "type": "string"}]},
  "item": {"fields": [{"name": "tmplId", "type": "number"}, {"name": "stack", "type": "number"}]}
})";

TEST(BottomBarFigures, ActionPointsAndTheExperienceRingNeverNaN) {
  struct Case {
    double value, limit, act, ring;
  } cases[] = {
      {320, 300, 100, 100}, {300, 300, 100, 100}, {150, 300, 50, 50}, {0, 300, 0, 1}, {10, 0, 0, 100}, {10, -1, 0, 100},
  };
  for (const Case& c : cases) {
    const double act = worldmap::ActPointPercent(c.value, c.limit);
    const double ring = worldmap::ExpRingPercent(c.value, c.limit);
    EXPECT_FALSE(std::isnan(act) || std::isnan(ring));
    EXPECT_DOUBLE_EQ(act, c.act) << c.value << "/" << c.limit;
    EXPECT_DOUBLE_EQ(ring, c.ring) << c.value << "/" << c.limit;
  }
}

TEST(BottomBarFigures, SwitchesByMapKind) {
  struct Case {
    int uiType;
    bool toWar, toCity, outCity;
  } cases[] = {
      {UIMain::MAP, true, true, false}, {UIMain::CITY, true, false, true}, {UIMain::CAMPAIGN, false, false, false}};
  for (const Case& c : cases) {
    const UIMain::Switches s = UIMain::SwitchesFor(c.uiType);
    EXPECT_EQ(s.toWar, c.toWar) << c.uiType;
    EXPECT_EQ(s.toCity, c.toCity) << c.uiType;
    EXPECT_EQ(s.outCity, c.outCity) << c.uiType;
  }
}

class BottomBar : public economytest::EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    data().setDataStruct(native::playerdata::parseSchema(kSchema, "bottom bar schema"));
    data().resetData();
    worldmap::registerUIMain();
    app::registerUIEmptyView();
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
    clockAt(economytest::kNoon);
    testsupport::clearLog();
  }
  void TearDown() override {
    if (bar_) bar_->removeFromParent();
    bar_ = nullptr;
    root_ = nullptr;
    EconomyFixture::TearDown();
    app::SyncTimer::resetState();
  }
  void registerMore() override {
    app::SyncTimer::resetState();
    cost::registerCostMgr();
    actpoint::registerActPointMgr();
    city::registerCityMgr();
  }
  void clockAt(std::int64_t time) {
    app::SyncTimer::resetState();
    app::SyncTimer::Install();
    app::SyncTimer::Init();
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Base_TimeSync);
    m->WriteLLong(time);
    m->WriteLLong(0);
    wire.serverSends(m);
  }
  void player(double actionPoints) {
    std::vector<core::Value> v(13, core::Value(0));
    v[7] = core::Value(actionPoints);
    v.push_back(core::Value("开发者"));
    v.push_back(core::Value(3));
    sync("player", {{1, std::move(v)}});
    sync("actPoint", {{8, {core::Value(8), core::Value(0), core::Value(static_cast<double>(economytest::kNoon))}}});
  }
  void record(double id, double level) {
    sync(
        "homebuilding",
        {{id, {core::Value(id), core::Value(level), core::Value(0), core::Value(0), core::Value(0), core::Value("")}}});
  }
  UIMain& open() {
    const core::Value args[] = {core::Value(static_cast<int>(UIMain::CITY)), core::Value(root_)};
    auto v = app_->createView(UIMain::kViewName, core::Args(args, 2));
    bar_ = v;
    root_->addChild(v);
    return *dynamic_cast<UIMain*>(v.get());
  }

  testsupport::Wire wire;
  core::Ref<engine::Node> root_;
  core::Ref<app::ViewBase> bar_;
};

TEST_F(BottomBar, ActionPointsDrawAgainstTheirMaximum) {
  struct Case {
    double points;
    const char* text;
    double percent;
  } cases[] = {{320, "320/300", 100}, {300, "300/300", 100}, {0, "0/300", 0}};
  UIMain& bar = open();
  for (const Case& c : cases) {
    player(c.points);
    bar.onUpdate();
    EXPECT_EQ(bar.actPointText(), c.text);
    EXPECT_DOUBLE_EQ(bar.actPointPercent().value_or(-1), c.percent) << c.text;
  }
}

TEST_F(BottomBar, TheQuickBarGreysByFunctionAndBuilding) {
  player(100);
  record(108, 0);
  UIMain& bar = open();
  EXPECT_EQ(bar.typeUI(), UIMain::CITY);
  struct Case {
    int func;
    bool grey;
  } cases[] = {
      {UIMain::Func_Country, true},  // no tutorial in this build: closed
      {city::CityMgr::BuildingFunc_Tavern, true},
      {city::CityMgr::BuildingFunc_Barrack, true},
      {city::CityMgr::BuildingFunc_Hero, false},  // opens at level 0
      {city::CityMgr::BuildingFunc_Soldier, false},
      {city::CityMgr::BuildingFunc_Blacksmith, true},
      {city::CityMgr::BuildingFunc_Team, false},
      {city::CityMgr::BuildingFunc_Storage, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bar.quickGrey(c.func), c.grey) << c.func;
    EXPECT_FALSE(bar.quickDot(c.func)) << c.func;
  }
  bar.tapQuick(city::CityMgr::BuildingFunc_Storage);
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("仓库尚未建造"), false));
  bar.tapQuick(UIMain::Func_Country);
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("需要开启世界地图"), false));
}

TEST_F(BottomBar, CreatedAgainItIsTheSameViewWithTheNewKind) {
  player(100);
  UIMain& first = open();
  bar_->removeFromParent();
  const core::Value args[] = {core::Value(static_cast<int>(UIMain::MAP)), core::Value(root_)};
  auto again = app_->createView(UIMain::kViewName, core::Args(args, 2));
  EXPECT_EQ(again.get(), &first);
  EXPECT_EQ(first.typeUI(), UIMain::MAP);
  root_->addChild(again);
}

}  // namespace
