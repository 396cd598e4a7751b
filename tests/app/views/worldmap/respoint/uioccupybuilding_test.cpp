// The popup that announces a newly held resource point, run by the guide
// chain over the sample map's scene: a far point (the camera jumps, the
// building is loaded, the emblem flies onto its title and the queue entry
// completes with the title redrawn), a point at the map's edge, two points
// one after the other, a point without a node that still leaves the queue,
// a popup the chain removes before its end, a building whose set-up is
// still queued at the end; the camera rule as a table;
// its picture.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/views/worldmap/respoint/uioccupybuilding.hpp"
#include "app/views/worldmap/scene/building.hpp"
#include "app/views/worldmap/scene/buildingtitle.hpp"
#include "app/views/worldmap/scene/groundlayer.hpp"
#include "engine/render/scene_renderer.hpp"
#include "tests/app/views/worldmap/respoint/respoint_views_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using testsupport::GuideStandIn;
using worldmap::UIOccupyBuilding;

// The hint the completion opens: its building id is kept.
class HintRecorder final : public app::ViewBase {
 public:
  // Kept in the order of the calls and static, as the hint is made by the chain of events and not
  // by the test; SetUp and TearDown both empty it.
  static inline std::vector<double> made;
  HintRecorder(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    made.push_back(core::arg(args, 0).numberOr(0));
  }
};

class OccupyPopupTest : public respointtest::ResPointViews {
 protected:
  void SetUp() override {
    ResPointViews::SetUp();
    HintRecorder::made.clear();
    // Registered under the hint's own name, so the completion opens the recorder in its place.
    app::registerView<HintRecorder>("worldmap.ui.hintrespoint");
    GuideStandIn::chain = true;
    // This point has a config but no place on the map, for the case without a node.
    building(1039001, "respoint", "param = 1");
    push("respoint", {{1, {{"buildId", core::Value(1030001)}}},
                      {2, {{"buildId", core::Value(1030002)}}},
                      {3, {{"buildId", core::Value(1039001)}}}});
    // Known before: only what becomes held later is new.
    occupation(1, 1030001, 0);
  }
  void TearDown() override {
    HintRecorder::made.clear();
    ResPointViews::TearDown();
  }
  // Looks at the scene root's direct children only, where the popups are added.
  std::vector<UIOccupyBuilding*> popups() {
    std::vector<UIOccupyBuilding*> out;
    for (const auto& c : root_->getChildren())
      if (auto* p = dynamic_cast<UIOccupyBuilding*>(c.get())) out.push_back(p);
    return out;
  }
  // Null while the building is not loaded. The layer keys its buildings by the id as text, hence
  // the string argument.
  worldmap::Building* node(const char* id) {
    auto& b = scene_->m_groundLayer()->m_tBuilding;
    auto it = b.find(id);
    return it == b.end() ? nullptr : dynamic_cast<worldmap::Building*>(it->second.get());
  }
  std::size_t queued() { return maps().newOccupations().size(); }
  // A copy of the present view port, so read it again after the camera has moved.
  worldmap::ViewPort camera() { return *scene_->m_curViewPort(); }
  // Applies the product's own rule with the scene's present scale and sizes; whether the rule
  // itself is right is checked by the table test below.
  engine::Vec2 expectedCentre(double x, double y) {
    const worldmap::CameraSpace& s = scene_->camera().space();
    return worldmap::centreOn({.x = x,
                               .y = y,
                               .scale = camera().scale,
                               .screenW = s.screenW,
                               .screenH = s.screenH,
                               .mapW = s.mapW,
                               .mapH = s.mapH});
  }
  // Frames at 1/60 s until the popup has reached its "end".
  void untilEnd(UIOccupyBuilding& p) {
    // Gives up after 120 frames, which are 2 s, so a caller still has to check ended().
    for (int i = 0; i < 120 && !p.ended(); ++i) frames(1, 1.0f / 60);
  }
};

TEST_F(OccupyPopupTest, AFarPointGetsTheCameraTheEmblemAndItsTitle) {
  enterAt(700, 500);
  ASSERT_EQ(node("1030001"), nullptr) << "out of sight before";
  occupation(1, 1030001, 1);
  ASSERT_EQ(queued(), 1u);
  // One frame is enough for the chain to make the popup and for the popup to move the camera.
  frames(1);
  ASSERT_EQ(popups().size(), 1u);
  UIOccupyBuilding& p = *popups().front();
  EXPECT_EQ(p.getLocalZOrder(), 100);
  const engine::Vec2 centre = expectedCentre(2600, 1500);
  EXPECT_FLOAT_EQ(static_cast<float>(camera().x), centre.x) << "jumped at once";
  EXPECT_FLOAT_EQ(static_cast<float>(camera().y), centre.y);
  worldmap::Building* b = node("1030001");
  ASSERT_NE(b, nullptr) << "loaded with the jump";

  untilEnd(p);
  ASSERT_TRUE(p.ended());
  // The target is optional and has a value once the end is reached.
  ASSERT_TRUE(p.target().has_value());
  ASSERT_TRUE(b->initDone());
  engine::Node* emblem = app::ViewUtil::BoundNode(p, "nodeOccupy");
  const engine::Vec2 title = b->GetTitleIconPos();
  // The target is given in the space of the emblem's parent and the title's position in that of
  // the screen, so one has to be converted before they can be compared.
  const engine::Vec2 onScreen = emblem->getParent()->convertToWorldSpace(*p.target());
  EXPECT_NEAR(onScreen.x, title.x, 0.5) << "onto the title, not the layer's origin";
  EXPECT_NEAR(onScreen.y, title.y, 0.5);
  EXPECT_GT(title.x, 0);
  EXPECT_LT(title.x, 1136);
  EXPECT_EQ(queued(), 1u) << "not yet complete";

  // 20 frames are a third of a second, after which the emblem rests on the target at a quarter of
  // its size.
  frames(20, 1.0f / 60);  // the flight
  EXPECT_NEAR(emblem->getPosition().x, p.target()->x, 0.5);
  EXPECT_NEAR(emblem->getScaleX(), 0.25, 1e-4);
  EXPECT_EQ(queued(), 1u) << "waits before completing";
  // Another third of a second covers the pause; the entry leaves the queue only then, and the
  // popup goes with it.
  frames(20, 1.0f / 60);
  EXPECT_EQ(queued(), 0u);
  EXPECT_TRUE(popups().empty()) << "removed itself";
  EXPECT_EQ(HintRecorder::made, std::vector<double>{1030001}) << "the map manager handed over";
  EXPECT_EQ(GuideStandIn::closed.size(), 1u);
  ASSERT_NE(b->title(), nullptr);
  EXPECT_FALSE(b->title()->gray()) << "redrawn as held";
}

TEST_F(OccupyPopupTest, APointAtTheMapsEdgeKeepsTheMapOnScreen) {
  // The corner building of the sample, made a resource point here.
  building(1099001, "respoint", "param = 1");
  push("respoint", {{4, {{"buildId", core::Value(1099001)}}}});
  enterAt(700, 500);
  occupation(9, 1099001, 1);
  frames(1);
  ASSERT_EQ(popups().size(), 1u);
  UIOccupyBuilding& p = *popups().front();
  const engine::Vec2 centre = expectedCentre(3900, 1900);
  EXPECT_FLOAT_EQ(static_cast<float>(camera().x), centre.x);
  // Centring on the corner would show what lies beyond the map, so the camera stops early on both
  // axes and the building appears up and to the right of the middle.
  EXPECT_LT(centre.x, 3900) << "held short of the building";
  EXPECT_LT(centre.y, 1900);
  worldmap::Building* b = node("1099001");
  ASSERT_NE(b, nullptr);
  untilEnd(p);
  const engine::Vec2 title = b->GetTitleIconPos();
  // 568 and 320 are half of the 1136 x 640 screen.
  EXPECT_GT(title.x, 568) << "right of the middle, where the building is";
  EXPECT_LT(title.x, 1136);
  EXPECT_GT(title.y, 320);
  EXPECT_LT(title.y, 640);
  const engine::Vec2 onScreen =
      app::ViewUtil::BoundNode(p, "nodeOccupy")->getParent()->convertToWorldSpace(*p.target());
  EXPECT_NEAR(onScreen.x, title.x, 0.5);
}

TEST_F(OccupyPopupTest, TwoPointsAreAnnouncedOneAfterTheOther) {
  enterAt(2600, 1000);
  // Both records arrive in one push, so the second point is already waiting while the first is
  // announced.
  push("building", {{1, {{"tmplId", core::Value(1030001)}, {"status", core::Value(1)}}},
                    {2, {{"tmplId", core::Value(1030002)}, {"status", core::Value(1)}}}});
  ASSERT_EQ(queued(), 2u);
  frames(1);
  ASSERT_EQ(popups().size(), 1u);
  // This is the key of the building record, not the id of the point.
  EXPECT_EQ(popups().front()->buildingDataId(), 1);
  std::vector<double> shown{1};
  // At most 200 frames, a little over 3 s, so a queue that never empties fails the test and does
  // not hang it.
  for (int i = 0; i < 200 && queued() > 0; ++i) {
    frames(1, 1.0f / 60);
    const std::vector<UIOccupyBuilding*> now = popups();
    ASSERT_LE(now.size(), 1u) << "never two at once";
    // Noted only when the popup changes, so the list gives the order of the announcements and not
    // their frames.
    if (!now.empty() && now.front()->buildingDataId() != shown.back()) shown.push_back(now.front()->buildingDataId());
  }
  EXPECT_EQ(shown, (std::vector<double>{1, 2}));
  frames(2);
  EXPECT_TRUE(popups().empty());
  EXPECT_EQ(HintRecorder::made, (std::vector<double>{1030001, 1030002}));
}

TEST_F(OccupyPopupTest, APointWithoutANodeStillLeavesTheQueue) {
  struct Case {
    const char* what;
    double tmplId;
    bool dropRecord;
  } cases[] = {
      {"no map entry", 1039001, false},
      {"the record gone once the popup is made", 1030002, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a freshly set up fixture and tears it down at its end, so neither the queue
    // nor the list of closed popups carries over.
    SetUp();
    enterAt(2600, 1000);
    // With the chain off, no popup is made by itself, which leaves room to delete the record in
    // between.
    GuideStandIn::chain = !c.dropRecord;
    occupation(5, c.tmplId, 1);
    ASSERT_EQ(queued(), 1u);
    if (c.dropRecord) {
      // The chain would skip a record gone before; here it goes between.
      data().DeletePlayerData("building", 5);
      const core::Value id[] = {core::Value(5)};
      // Does by hand what the chain would: makes the popup with the record's key, adds it at order
      // 100 and names it the current one, so that its closing is noticed.
      core::Ref<app::ViewBase> v = app_->createView(UIOccupyBuilding::kViewName, core::Args(id, 1));
      root_->addChild(v, 100);
      GuideStandIn::current = v;
    } else {
      frames(1);
    }
    // Without a building there is nothing to fly to, so the entry goes without the flight and its
    // pause. Were it to stay, it would block the points behind it.
    EXPECT_EQ(queued(), 0u) << "completed at once";
    frames(2);
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(GuideStandIn::closed.size(), 1u) << "the chain is told";
    // The next occupation is announced as usual.
    GuideStandIn::chain = true;
    occupation(1, 1030001, 1);
    frames(1);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups().front()->buildingDataId(), 1);
    TearDown();
  }
}

TEST_F(OccupyPopupTest, APopupTheChainRemovesTakesItsStepsAlong) {
  enterAt(2600, 1000);
  occupation(1, 1030001, 1);
  frames(1);
  ASSERT_EQ(popups().size(), 1u);
  // The extra reference keeps the popup alive after its removal, so it can still be asked about
  // its end.
  core::Ref<UIOccupyBuilding> first(popups().front());
  // Ten frames are a sixth of a second, well before the end.
  for (int i = 0; i < 10; ++i) frames(1, 1.0f / 60);
  ASSERT_FALSE(first->ended());
  // Another pass of the chain: the popup goes, the same head gets a fresh one.
  GuideStandIn::instance().trigger();
  frames(1);
  EXPECT_EQ(first->getParent(), nullptr);
  ASSERT_EQ(popups().size(), 1u);
  UIOccupyBuilding& second = *popups().front();
  // The first popup is still referenced, so its address cannot have been reused and the two
  // pointers really tell them apart.
  EXPECT_NE(&second, first.get());
  EXPECT_EQ(queued(), 1u) << "the head stays for the fresh popup";
  for (int i = 0; i < 200 && queued() > 0; ++i) frames(1, 1.0f / 60);
  // Half a second more, in which a leftover step of the first popup would show up as a second
  // completion.
  frames(30, 1.0f / 60);
  EXPECT_FALSE(first->ended()) << "the gone popup never reached its end";
  EXPECT_EQ(HintRecorder::made, std::vector<double>{1030001}) << "completed once";
  EXPECT_TRUE(popups().empty());
}

TEST_F(OccupyPopupTest, TheTitlePointWaitsForTheBuildingsSetUp) {
  enterAt(700, 500);
  // Slow work ahead in the delayed-call queue: the building's own set-up
  // (queued with the jump) has not run by the popup's end.
  for (int i = 0; i < 30; ++i)
    app::ViewUtil::DelayCallQueue([] {
      // Each call burns a fiftieth of a second of processor time, 0.6 s for all 30. They are
      // queued before the occupation, so the building's set-up stands behind them.
      const std::clock_t start = std::clock();
      while (std::clock() - start < CLOCKS_PER_SEC / 50) {
      }
    });
  occupation(1, 1030001, 1);
  frames(1);
  ASSERT_EQ(popups().size(), 1u);
  UIOccupyBuilding& p = *popups().front();
  worldmap::Building* b = node("1030001");
  ASSERT_NE(b, nullptr);
  ASSERT_FALSE(b->initDone()) << "still queued";
  untilEnd(p);
  ASSERT_TRUE(p.ended());
  // The title's position is needed for the target, so the popup cannot wait for the queue and has
  // the set-up finished by its end.
  ASSERT_TRUE(b->initDone()) << "set up at the end at the latest";
  const engine::Vec2 onScreen =
      app::ViewUtil::BoundNode(p, "nodeOccupy")->getParent()->convertToWorldSpace(*p.target());
  EXPECT_NEAR(onScreen.x, b->GetTitleIconPos().x, 0.5);
  EXPECT_NEAR(onScreen.y, b->GetTitleIconPos().y, 0.5);
  EXPECT_GT(onScreen.x, 100) << "not the layer's origin";
}

TEST(OccupyPopupCamera, CentreHeldWhereTheMapCoversTheScreen) {
  // Half the screen covers 1000 / 2 / 0.5 = 1000 map units across and 500 up, so the centre stays
  // within 1000 to 3000 and 500 to 1500. The map's offset on screen is a whole number, with halves
  // rounded upwards: x = 1003 gives 500 - 501.5 = -1.5, which becomes -1, and (500 + 1) / 0.5 =
  // 1002. Rounding halves away from zero would give 1004.
  struct Case {
    const char* what;
    double x, y;
    float cx, cy;
  } cases[] = {
      // Screen 1000 x 500 at scale 0.5 over a map of 4000 x 2000 (2000 x 1000 on screen).
      {"inside", 2000, 1000, 2000, 1000},
      {"left and bottom edge", 100, 50, 1000, 500},
      {"right and top edge", 3990, 1990, 3000, 1500},
      {"an offset of -0.5 rounds to 0", 1001, 501, 1000, 500},
      {"an offset of -1.5 rounds to -1", 1003, 503, 1002, 502},
  };
  for (const Case& c : cases) {
    const engine::Vec2 got = worldmap::centreOn(
        {.x = c.x, .y = c.y, .scale = 0.5, .screenW = 1000, .screenH = 500, .mapW = 4000, .mapH = 2000});
    EXPECT_FLOAT_EQ(got.x, c.cx) << c.what;
    EXPECT_FLOAT_EQ(got.y, c.cy) << c.what;
  }
}

TEST_F(OccupyPopupTest, Picture) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  enterAt(700, 500);
  occupation(1, 1030001, 1);
  frames(1);
  ASSERT_EQ(popups().size(), 1u);
  UIOccupyBuilding& p = *popups().front();
  // Half a second in, while the emblem is still shown at its first place.
  for (int i = 0; i < 30; ++i) frames(1, 1.0f / 60);
  const engine::render::Image shot = testsupport::shootPicture(made, "map_occupy.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::ViewUtil::BoundNode(p, "nodeOccupy")));
  untilEnd(p);
  // 12 frames are 0.2 s, part of the way through a flight that is over within 20.
  frames(12, 1.0f / 60);
  testsupport::shootPicture(made, "map_occupy_flying.png");
}

}  // namespace
