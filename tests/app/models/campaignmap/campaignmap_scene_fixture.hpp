#pragma once
// The war-map models' app with a plain running scene, for the views over
// them: frames settle the loads, then step the director; open popups and the
// scene's children go before the app.

#include "app/views/base/secondaryview.hpp"
#include "engine/director.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"
#include "tests/support/settle_loads.hpp"

namespace campaignmaptest {

class CampaignMapSceneFixture : public CampaignMapFixture {
 protected:
  void SetUp() override {
    CampaignMapFixture::SetUp();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    frames(1);
  }
  void TearDown() override {
    app::SecondaryView::CloseAll();
    if (scene_) scene_->removeAllChildren();
    scene_ = nullptr;
    CampaignMapFixture::TearDown();
  }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) {
      testsupport::settleLoads();
      engine::Director::instance().step(dt);
    }
  }

  core::Ref<engine::Node> scene_;
};

}  // namespace campaignmaptest
