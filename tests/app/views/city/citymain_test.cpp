// The older city menu, in a test host: quick buttons grey while their
// building is not built (a tap toasts its name) or has no template (a tap
// does nothing), a default-open building in colour, and the exit button
// only with the city function open.

#include <gtest/gtest.h>

#include "app/controls/component/colorutil.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/views/city/uicitymain.hpp"
#include "tests/app/views/city/upgrade_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/tutorial_stand_in.hpp"

namespace {

using city::UICityMain;

class GuideOpen final : public testsupport::TutorialStandIn {
 public:
  static inline bool open = false;
  bool isFuncOpen(double) override { return open; }
};

class CityMenu : public citytest::UpgradeFixture {
 protected:
  void registerMore() override {
    UpgradeFixture::registerMore();
    GuideOpen::open = false;
    guide_.service<app::Tutorial>(tutorial_);
  }
  void SetUp() override {
    UpgradeFixture::SetUp();
    city::registerCityMain();
    lord(0, 0, 0);
    record(101, 4);
  }
  void TearDown() override {
    if (menu_) menu_->removeFromParent();
    menu_ = nullptr;
    UpgradeFixture::TearDown();
  }
  UICityMain& open() {
    menu_ = app_->createView(UICityMain::kViewName);
    root_->addChild(menu_);
    return *dynamic_cast<UICityMain*>(menu_.get());
  }
  static bool grey(engine::Node* n) { return n && app::ColorUtil::isGray(*n); }
  core::Ref<app::ViewBase> menu_;

 private:
  static inline GuideOpen tutorial_;
  testsupport::StandIns guide_;
};

TEST_F(CityMenu, QuickButtonsGreyWithoutABuildingAndToastItsName) {
  UICityMain& m = open();
  struct Case {
    int func;
    bool grey;
    const char* toast;  // nullptr: none
  } cases[] = {{1, false, nullptr}, {2, true, "酒馆尚未建造"}, {3, true, nullptr}};
  for (const Case& c : cases) {
    toasts.shown.clear();
    EXPECT_EQ(grey(app::ViewUtil::BoundNode(m, "btQuick", c.func)), c.grey) << c.func;
    m.onQuick(c.func);
    if (c.toast) {
      ASSERT_EQ(toasts.shown.size(), 1u) << c.func;
      EXPECT_EQ(toasts.shown[0], std::make_pair(std::string(c.toast), false));
    } else {
      EXPECT_TRUE(toasts.shown.empty()) << c.func;
    }
  }
}

TEST_F(CityMenu, TheExitButtonWaitsForTheCityFunction) {
  UICityMain& m = open();
  EXPECT_FALSE(visible(at(m, "btOutCity")));
  GuideOpen::open = true;
  app::ViewUtil::DispatchPlayerDataChangeImmediately(UICityMain::kFuncChangeTag);
  EXPECT_TRUE(visible(at(m, "btOutCity")));
  m.onOutCity();
  ASSERT_FALSE(scenes.entered.empty());
  EXPECT_EQ(scenes.entered.back(), "worldmap.mapscene");
}

// A map the world map cannot show is no way out: the city stays.
TEST_F(CityMenu, TheExitButtonNeedsAMapTheWorldMapCanShow) {
  worldmap::registerBuildingManager();
  worldmap::registerMapManager();
  UICityMain& m = open();
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    testsupport::clearLog();
    // The game's files describe map 1, none map 2.
    sync("map", {{1, {core::Value(shown ? 1 : 2), core::Value(1)}}});
    scenes.entered.clear();
    m.onOutCity();
    EXPECT_EQ(scenes.entered, shown ? std::vector<std::string>{"worldmap.mapscene"} : std::vector<std::string>{});
    // A map the client lacks is information, not the error road.
    EXPECT_EQ(testsupport::loggedInfo("can't find map description worldmap/tiledmap/2.json"), !shown);
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
  }
}

}  // namespace
