// The surface and cloud layers over the city: placed by the camera only
// once their skeletons are in, their one animation looping without a seam,
// and an empty layer when a skeleton cannot be read.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/texture_cache.hpp"
#include "engine/skeleton/skeleton_cache.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

namespace camera = city::camera;

// Expected positions come from the same camera functions fed with the root's current position and
// zoom, so the check can run in any frame, mid-glide or at rest, without fixed numbers.
class CitySky : public citytest::CitySceneFixture {
 protected:
  // Where each layer stands: on the camera's formula once its skeleton is
  // in, untouched before.
  void expectPlaced(const char* when) {
    const engine::Vec2 root = city_->bgRoot()->getPosition();
    const float zoom = city_->bgRoot()->getScaleX();
    struct Layer {
      const char* name;
      engine::Node* layer;
      engine::skeleton::SkeletonNode* skeleton;
      engine::Vec2 at;
    } layers[] = {{"surface", city_->nodeSurface(), city_->surfaceSkeleton(), camera::SurfacePosition(root, zoom)},
                  {"clouds", city_->nodeCloud(), city_->cloudSkeleton(), camera::CloudPosition(root, zoom)}};
    for (const Layer& l : layers) {
      // A null skeleton covers two states with one rule: still loading, or failed to load. Either
      // way the layer must stand at the origin with scale 1, so the same helper serves the loading
      // frames and the case with an unreadable file.
      if (!l.skeleton) {
        EXPECT_EQ(l.layer->getPosition(), engine::Vec2(0, 0)) << when << " " << l.name << ": not placed before";
        EXPECT_EQ(l.layer->getScaleX(), 1) << when << " " << l.name;
        continue;
      }
      // Once the pointer is set, the skeleton must already hang on its layer, and the layer must
      // be placed in that same frame.
      EXPECT_EQ(l.skeleton->getParent(), l.layer) << when << " " << l.name;
      EXPECT_NEAR(l.layer->getPosition().x, l.at.x, 0.01) << when << " " << l.name;
      EXPECT_NEAR(l.layer->getPosition().y, l.at.y, 0.01) << when << " " << l.name;
      EXPECT_FLOAT_EQ(l.layer->getScaleX(), zoom) << when << " " << l.name;
      EXPECT_FLOAT_EQ(l.layer->getScaleY(), zoom) << when << " " << l.name;
    }
  }
  bool loaded() { return city_->surfaceSkeleton() && city_->cloudSkeleton(); }
  // Lets loads still under way finish and forgets what they cached, so that
  // no stand-in of a hidden file outlives the case.
  void settle() {
    frames(2);
    engine::skeleton::SkeletonDataCache::instance().removeAll();
    for (const char* page : {"skeleton/ui/citycloud/skeleton.png", "skeleton/ui/citysurface/skeleton.png"})
      engine::assets::TextureCache::instance().removeTexture(page);
    testsupport::takeErrors();
  }
  // Frames until done() holds (at most 60).
  template <class Done>
  bool frameUntil(Done done, const std::function<void()>& each = {}) {
    // The condition is tested before a frame is run, so a state that already holds costs no
    // frames. The callback runs after every frame, including the one in which the condition first
    // comes true.
    for (int i = 0; i < 60 && !done(); ++i) {
      frames(1);
      if (each) each();
    }
    // Asked once more, so that a condition met in the 60th frame still counts as success.
    return done();
  }
};

TEST_F(CitySky, TheLayersFollowTheCameraOnceTheirSkeletonsAreIn) {
  city::CityScene& s = open();
  expectPlaced("at creation");
  // The two skeletons may arrive in different frames. Checking after each one covers the mixed
  // state, with one layer placed and the other still untouched, while the camera may be gliding.
  ASSERT_TRUE(frameUntil([&] { return loaded(); }, [&] { expectPlaced("while loading"); }));
  glideOut();
  expectPlaced("after the entry glide");
  auto& events = engine::Director::instance().eventDispatcher();
  events.touchesBegan({{0, {600, 300}}});
  // Six moves of (40, -20) from (600, 300) end at (840, 180), the point where the touch is lifted,
  // so the release adds no movement of its own.
  for (int i = 1; i <= 6; ++i) {
    events.touchesMoved({{0, {600.0f + 40 * i, 300.0f - 20 * i}}});
    frames(1);
  }
  events.touchesEnded({{0, {840, 180}}});
  frames(1);
  expectPlaced("after a drag");
  // No frame runs between this call and the check, so the layers have to be placed within the call
  // itself and not by a later update.
  s.SetScaleTo({2000, 1800}, 0.45f);
  expectPlaced("after a jump and a zoom");
  // The layers sit above the overlays and below the bars.
  EXPECT_GT(s.nodeSurface()->getOrderOfArrival(), s.nodeUi()->getOrderOfArrival());
  EXPECT_GT(s.nodeCloud()->getOrderOfArrival(), s.nodeSurface()->getOrderOfArrival());
}

TEST_F(CitySky, EachAnimationLoopsBackToItsFirstPose) {
  open();
  ASSERT_TRUE(frameUntil([&] { return loaded(); }));
  // One bone of each skeleton stands for its animation; it has to be one that moves, which the
  // distance check at half a period confirms.
  struct Case {
    engine::skeleton::SkeletonNode* skeleton;
    const char* bone;
  } cases[] = {{city_->surfaceSkeleton(), "glint1"}, {city_->cloudSkeleton(), "cloud1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bone);
    auto entry = c.skeleton->state().getCurrent(0);
    // A failed assertion leaves the test here, so the second loop can use the track entry without
    // testing it again.
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->animation->name, city::CityScene::kSkyAnimation);
    EXPECT_TRUE(entry->loop);
  }
  // The pose after whole periods is the pose at their start.
  for (const Case& c : cases) {
    auto entry = c.skeleton->state().getCurrent(0);
    const float period = entry->animation->duration;
    ASSERT_GT(period, 0);
    // A step of zero applies the pose without advancing time. The start is therefore wherever the
    // track stands after the loading frames, not necessarily time 0.
    c.skeleton->update(0);
    const auto start = c.skeleton->boneWorldPosition(c.bone);
    c.skeleton->update(period / 2);
    const auto middle = c.skeleton->boneWorldPosition(c.bone);
    // Together with the half period above this makes three whole periods: with a period of 8 s, 4
    // s and then 20 s give 24 s. The pose must then match the start.
    c.skeleton->update(period / 2 + 2 * period);
    const auto after = c.skeleton->boneWorldPosition(c.bone);
    ASSERT_TRUE(start && middle && after);
    // Without this a bone that stands still would pass the two comparisons below.
    EXPECT_GT(std::hypot(middle->x - start->x, middle->y - start->y), 10) << c.bone << " moves";
    EXPECT_NEAR(after->x, start->x, 0.01) << c.bone;
    EXPECT_NEAR(after->y, start->y, 0.01) << c.bone;
    // Comparing the entry itself shows that the loop goes on in one track and is not restarted
    // through a new one.
    EXPECT_EQ(c.skeleton->state().getCurrent(0), entry) << "still the same looping track";
  }
}

TEST_F(CitySky, AMissingOrUnreadableSkeletonLeavesItsLayerEmpty) {
  // A folder standing for res/ without the clouds, or with a bad file of them.
  const std::filesystem::path res = std::filesystem::path(GAME_SOURCE_DIR) / "res";
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "citysky_res";
  struct Case {
    const char* what;
    // False leaves the cloud folder out altogether; true creates it with files that exist but
    // cannot be parsed, which takes the load further before it fails.
    bool badFile;
  } cases[] = {{"missing", false}, {"unreadable", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the folder of the previous case, and also what an aborted run left, since a failed
    // assertion skips the removal at the end. Links are removed as links; the real resources
    // behind them stay.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "skeleton/ui");
    // Everything at the top of res/ is linked except the skeleton folder, which must be a real
    // directory so that the clouds can be left out of it.
    for (const auto& e : std::filesystem::directory_iterator(res))
      if (e.path().filename() != "skeleton")
        std::filesystem::create_directory_symlink(e.path(), dir / e.path().filename());
    std::filesystem::create_directory_symlink(res / "skeleton/ui/citysurface", dir / "skeleton/ui/citysurface");
    if (c.badFile) {
      std::filesystem::create_directories(dir / "skeleton/ui/citycloud");
      // The temporary stream closes at the end of its statement, so the file is complete on disk
      // before the scene asks for it.
      std::ofstream(dir / "skeleton/ui/citycloud/skeleton.json") << "{ not a skeleton";
      std::ofstream(dir / "skeleton/ui/citycloud/skeleton.atlas") << "";
    }
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, dir.string()});
    // Skeleton data cached earlier would hide the missing or bad file, so the cache is emptied
    // after the paths change and before the scene opens.
    engine::skeleton::SkeletonDataCache::instance().removeAll();
    open();
    ASSERT_TRUE(frameUntil([&] { return city_->surfaceSkeleton() != nullptr; })) << "the other layer still comes";
    // The loop above stops when the surface is in; these frames give the failing cloud load time
    // to report its error.
    frames(10);
    bool named = false;
    for (const std::string& e : testsupport::takeErrors()) named = named || e.find("citycloud") != std::string::npos;
    EXPECT_TRUE(named) << "the error line names the skeleton";
    EXPECT_EQ(city_->cloudSkeleton(), nullptr);
    EXPECT_EQ(city_->nodeCloud()->getChildrenCount(), 0u) << "no placeholder picture over the city";
    glideOut();
    // The clouds take the null branch here: even after the glide their layer stays at the origin
    // with scale 1, while the surface follows the camera.
    expectPlaced("with one layer empty");
    // The scene goes first and the caches are emptied after it, so the next case opens with
    // neither.
    city_->removeFromParent();
    city_ = nullptr;
    settle();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
