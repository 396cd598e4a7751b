// The war-map steps of the shipped guides on the real war map scene over
// sample map 1 with the real war-map manager: the capital's marker found
// once the camera has brought it into view, and a tutorial city the map
// does not hold showing no step.

#include <gtest/gtest.h>

#include <string>

#include "app/models/hero/registration.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/campaignmap/mapscene.hpp"
#include "app/views/guide/datamodules.hpp"
#include "tests/app/views/campaignmap/campaignmap_fixture.hpp"
#include "tests/integration/guides_hole.hpp"

namespace campaignmapviewtest {
namespace {

using campaignmap::MapScene;

class RealWarMapGuides : public CampaignMapViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    CampaignMapViews::registerMore(s);
    hero::registerHeroModels();
    app::registerUIEmptyView();
  }
  void SetUp() override {
    CampaignMapViews::SetUp();
    guide::defineGuideDataModules();
    scene_->removeChild(host_.get());
    MapScene::initFunc = {};
    cities({{101, 1, 0}, {1102, 1, 0}, {1103, 1, 0}, {1104, 1, 0}, {1500, 2, 0}});
  }
  void TearDown() override {
    map_ = nullptr;
    MapScene::initFunc = {};
    CampaignMapViews::TearDown();
  }
  MapScene& build() {
    const Value a[] = {Value(), Value()};
    core::Ref<app::ViewBase> v = app_->createView(MapScene::kViewName, core::Args(a, 2));
    map_ = core::Ref<MapScene>(dynamic_cast<MapScene*>(v.get()));
    scene_->addChild(v);
    frames(1);
    return *map_;
  }
  // The step shown once the search has had its passes, as the guide
  // manager's retries give them.
  int stepAfterPasses(double guideId) {
    int step = 0;
    for (int pass = 0; pass < 10 && step == 0; ++pass) {
      step = match_.step(guideId, *scene_);
      frames(5);
    }
    return step;
  }
  guidestest::FileMatch match_;
  core::Ref<MapScene> map_;
};

TEST_F(RealWarMapGuides, TheCapitalsMarkerOnceTheCameraHasBroughtItIn) {
  for (const double guideId : {50101.0, 50102.0, 50216.0}) {
    SCOPED_TRACE(guideId);
    push("task", {{1, {{"tmplId", Value(guideId)}, {"value", Value(0)}}}});
    MapScene& s = build();
    ASSERT_NE(s.mapView, nullptr);
    EXPECT_EQ(stepAfterPasses(guideId), guideId == 50216 ? 2 : 1);
    ASSERT_TRUE(match_.matched);
    const auto marker = s.mapView->m_tUsedCity.find("campaignmap.uiwarcity_101");
    ASSERT_NE(marker, s.mapView->m_tUsedCity.end());
    EXPECT_EQ(match_.matched->view.get(), marker->second.get());
    map_->removeFromParent();
    frames(2);
  }
}

TEST_F(RealWarMapGuides, ATutorialCityTheMapLacksShowsNoStep) {
  push("task", {{1, {{"tmplId", Value(50104)}, {"value", Value(0)}}}});
  build();
  EXPECT_EQ(stepAfterPasses(50104), 0) << "city 3002 is not on sample map 1";
}

}  // namespace
}  // namespace campaignmapviewtest
