// The city scene's camera, layout and the glide's hold on touch input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/views/city/uicitymainui.hpp"
#include "app/views/city/uicitymainuicurrency.hpp"
#include "engine/render/scene_nodes.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/viewresloader.hpp"
#include "tests/app/views/city/cityscene_fixture.hpp"

namespace {

namespace camera = city::camera;

class CityScene : public citytest::CitySceneFixture {
 protected:
  bool sent(const std::string& line) {
    // Looks for the whole line, message tag and body together, so a message with the right tag and
    // another body does not count.
    return std::find(wire.trace.begin(), wire.trace.end(), "sent " + line) != wire.trace.end();
  }
  void remember(float zoom, float x, float y) {
    // Builds the remembered camera in the table form the scene reads at creation, so it must be
    // called before open(). Both scale keys get the same zoom.
    city().lastBgInfo = core::Value(core::Table::map({{core::Value("scX"), core::Value(zoom)},
                                                      {core::Value("scY"), core::Value(zoom)},
                                                      {core::Value("x"), core::Value(x)},
                                                      {core::Value("y"), core::Value(y)}}));
  }
  // Where the building's image stands on screen: its anchor in world units.
  engine::Vec2 imageOnScreen(double id) {
    auto* v = city_->buildingView(id);
    const engine::AffineTransform t = v->image()->getNodeToWorldTransform();
    const engine::Size sz = v->image()->getContentSize();
    // The bottom centre of the image in its own coordinates, carried through all parent
    // transforms. A misplaced parent therefore shows up as well as a misplaced image.
    return t.apply(engine::Vec2(sz.width / 2, 0));
  }
};

TEST_F(CityScene, TheFirstVisitGlidesInWithTouchesOff) {
  city::CityScene& s = open();
  const float start = camera::kEntryZoomFactor * camera::MinZoom(screen());
  EXPECT_FLOAT_EQ(s.bgRoot()->getScaleX(), start);
  EXPECT_TRUE(s.isGliding());
  EXPECT_TRUE(s.isEntryGlide());
  EXPECT_FALSE(touchesOn()) << "the whole app ignores touches while the camera glides";
  EXPECT_TRUE(sent(std::to_string(native::MSG_TAG::Map_InCity) + "[1]"));

  engine::Director::instance().eventDispatcher().tap({500, 300});
  // Nil means that no touch handling has written the mark yet. The same tap after the glide turns
  // it into a boolean, which proves that the first one was held back by the glide and did not
  // simply miss.
  EXPECT_TRUE(city().IsTouchUsed().isNil()) << "the tap never reached the city";

  glideOut();
  EXPECT_FALSE(s.isGliding());
  EXPECT_FALSE(s.isEntryGlide());
  EXPECT_TRUE(touchesOn());
  EXPECT_NEAR(s.bgRoot()->getScaleX(), camera::kEntryZoom, 1e-4);
  // The end of the glide is compared with the root position that the camera's own function gives
  // for the entry point and zoom on this screen.
  const engine::Vec2 target = camera::Target(camera::kEntryPoint, camera::kEntryZoom, screen());
  EXPECT_NEAR(s.bgRoot()->getPosition().x, target.x, 0.01);
  EXPECT_NEAR(s.bgRoot()->getPosition().y, target.y, 0.01);
  ASSERT_TRUE(city().lastBgInfo.isTable());
  // The finished glide leaves its zoom in the camera memory. A missing key reads as 0 and fails
  // the comparison.
  EXPECT_NEAR(city().lastBgInfo.asTable().get("scX").numberOr(0), 0.7, 1e-4);

  engine::Director::instance().eventDispatcher().tap({500, 300});
  EXPECT_TRUE(city().IsTouchUsed().isBool()) << "after the glide the scene hears touches again";
}

TEST_F(CityScene, TheCameraMemoryIsRestoredWithoutAGlide) {
  remember(0.8f, -300, -400);
  city::CityScene& s = open();
  EXPECT_FALSE(s.isGliding());
  EXPECT_TRUE(touchesOn());
  EXPECT_FLOAT_EQ(s.bgRoot()->getScaleX(), 0.8f);
  EXPECT_FLOAT_EQ(s.bgRoot()->getPosition().x, -300);
  EXPECT_FLOAT_EQ(s.bgRoot()->getPosition().y, -400);
  EXPECT_TRUE(sent(std::to_string(native::MSG_TAG::Map_InCity) + "[1]")) << "every creation tells the server";
}

// A top-level screen: backing out of what opens over it comes here, and
// the local inCity write raises no change notice.
TEST_F(CityScene, EntryLeavesOnlyItsOwnBackEntryAndWritesInCityQuietly) {
  // Two entries are put on the stack beforehand; a size of 1 after open() shows that both were
  // dropped and one is left for the scene.
  app::ViewStack::pushView(core::function([](core::Args) {}));
  app::ViewStack::pushView(core::function([](core::Args) {}));
  sync("map", {{1, {core::Value(1), core::Value(0)}}});
  int notices = 0;
  // Registered before the scene opens, so a notice raised by the write during creation would be
  // counted.
  app::ViewUtil::ListenPlayerDataChange(app_.get(), {"map"},
                                        [&](const core::Value&, const core::Value&) { ++notices; });
  open();
  EXPECT_EQ(app::ViewStack::size(), 1u);
  EXPECT_EQ(data().GetPlayerDataOne("map")->member("inCity"), core::Value(1));
  // A notice might be delivered in a later frame, so two are run before the count is read.
  frames(2);
  EXPECT_EQ(notices, 0);
  // The stack is static and outlives this test; without the reset its entry would reach the next
  // one.
  app::ViewStack::Reset();
}

TEST_F(CityScene, AGlideToWhereTheCameraStandsCallsBackAtOnce) {
  remember(0.7f, -300, -400);
  city::CityScene& s = open();
  // The point that the current root centres.
  const engine::Vec2 p{(screen().width / 2 + 300) / 0.7f, (screen().height / 2 + 400) / 0.7f};
  bool called = false;
  s.ScaleTo(p, 0.7f, [&] { called = true; });
  // No frame has run since the call, so the callback must fire inside ScaleTo. A caller waiting
  // for it would otherwise hang on a glide that has no distance to cover.
  EXPECT_TRUE(called);
  EXPECT_FALSE(s.isGliding());
  EXPECT_TRUE(touchesOn());
}

TEST_F(CityScene, ACleanupMidGlideTurnsTouchesBackOn) {
  open();
  frames(3);
  // These two assertions establish the state under test: the glide is still running and holds the
  // touches when the scene is removed.
  ASSERT_TRUE(city_->isGliding());
  ASSERT_FALSE(touchesOn());
  city_->removeFromParent();
  // The touch switch belongs to the whole app, not to the scene. If removal left it off, no later
  // screen would hear a touch.
  EXPECT_TRUE(touchesOn());
}

TEST_F(CityScene, IdleFramesPlaceNothingAgain) {
  open();
  glideOut();
  // The counter is read after the glide has ended; thirty frames without input must not raise it,
  // so placing depends on camera changes and not on the frame tick.
  const int placed = city_->placements();
  frames(30);
  EXPECT_EQ(city_->placements(), placed);
}

TEST_F(CityScene, AFocusKeepsOrRaisesTheZoom) {
  // A zoom of 0.65 is raised to 0.7, while 0.66 and 0.69 are kept as they are and not rounded up
  // to 0.7.
  struct Case {
    float zoom, after;
  } cases[] = {{0.65f, 0.7f}, {0.66f, 0.66f}, {0.69f, 0.69f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    remember(c.zoom, -200, -200);
    // From the second case on, the scene of the previous one is still attached and must go before
    // the next is opened with its own camera memory.
    if (city_) city_->removeFromParent();
    city::CityScene& s = open();
    s.FocusToBuilding(108, false);
    glideOut();
    EXPECT_NEAR(s.bgRoot()->getScaleX(), c.after, 1e-4);
    EXPECT_TRUE(s.IsFocusToBuilding(108, false));
  }
}

TEST_F(CityScene, ABuildingAtTheEdgeCountsAsFocusedWhereTheEdgeStops) {
  remember(0.7f, -500, -500);
  city::CityScene& s = open();
  // The query acts as well: with true as second argument it answers false and starts the glide
  // towards the building, as the next line shows.
  EXPECT_FALSE(s.IsFocusToBuilding(125, true)) << "not there yet: it glides";
  EXPECT_TRUE(s.isGliding());
  glideOut();
  EXPECT_NEAR(s.bgRoot()->getPosition().x, 0, 0.01) << "the edge stops the camera";
  EXPECT_NEAR(s.bgRoot()->getPosition().y, 0, 0.01);
  // Asked again from the stopped position, the answer is true. Comparing with the unlimited centre
  // of the building would answer false for ever, because the camera cannot get there.
  EXPECT_TRUE(s.IsFocusToBuilding(125, true));
}

TEST_F(CityScene, BuildingImagesSitOnTheirBackgroundPoints) {
  record(101, 1);
  city::CityScene& s = open();
  glideOut();
  auto check = [&](const char* when) {
    // Zoom and root are read at each call, so one check serves both before and after the drag. A
    // building at x 1000, with the root at -300 and zoom 0.7, has to appear at x 400.
    const float z = s.bgRoot()->getScaleX();
    const engine::Vec2 root = s.bgRoot()->getPosition();
    for (double id : {101.0, 108.0, 201.0}) {
      const engine::Vec2 at = imageOnScreen(id);
      const core::Value t = city().GetBuildingTmpl(id);
      const float px = static_cast<float>(t.asTable().get("pos").asTable().get("x").numberOr(0));
      const float py = static_cast<float>(t.asTable().get("pos").asTable().get("y").numberOr(0));
      EXPECT_NEAR(at.x, root.x + px * z, 0.05) << when << " building " << id;
      EXPECT_NEAR(at.y, root.y + py * z, 0.05) << when << " building " << id;
    }
  };
  check("at 0.7");
  auto& events = engine::Director::instance().eventDispatcher();
  events.touchesBegan({{0, {600, 300}}});
  // Six steps of (-25, -8) lead from (600, 300) to (450, 252), where the touch is then lifted.
  for (int i = 1; i <= 6; ++i) {
    events.touchesMoved({{0, {600.0f - 25 * i, 300.0f - 8 * i}}});
    frames(1);
  }
  events.touchesEnded({{0, {450, 252}}});
  frames(1);
  // Makes sure that the camera has left its entry position; otherwise the second check would only
  // repeat the first.
  EXPECT_NE(s.bgRoot()->getPosition().x, camera::Target(camera::kEntryPoint, 0.7f, screen()).x) << "the drag moved it";
  check("after a drag");
  EXPECT_TRUE(city().IsTouchUsed().isBool() && city().IsTouchUsed().asBool()) << "the drag set the moved mark";
}

TEST_F(CityScene, APushMeetingAShowConditionAddsTheSite) {
  record(101, 1);
  city::CityScene& s = open();
  // With building 101 at level 1 the site is absent. This is the state that the level 2 record
  // below has to change in the open scene, without reopening it.
  EXPECT_EQ(s.buildingView(102), nullptr);
  record(101, 2);
  frames(2);
  ASSERT_NE(s.buildingView(102), nullptr);
  EXPECT_EQ(s.buildingView(102)->imageName(), "construct");
  // The image name carries the level, so the pushed record must also replace the picture of the
  // building that was already there.
  EXPECT_EQ(s.buildingView(101)->imageName(), "b101_2");
}

}  // namespace

namespace {

// Adds nothing to the base view, so it can fill a view name without bringing resources of its own
// into the list.
struct PlainView final : app::ViewBase {
  using ViewBase::ViewBase;
};

TEST_F(CityScene, ThePreloadListHoldsTheGroundTheSheetsAndTheBarsTextures) {
  city::registerCityMainUi();
  city::registerCityMainUiCurrency();
  app::registerView<PlainView>("worldmap.ui.uimain");  // its own list is the bar's test's
  const std::vector<std::string> tags = app::ViewResLoader::GetViewResTagAry("app.views.city.uicity");
  for (const char* tag : {"icon/city/minibg.jpg", "spritesheets/citybldg.spritesheet",
                          "spritesheets/mainmenu.spritesheet", "spritesheets/mainmenu.plist"})
    EXPECT_NE(std::find(tags.begin(), tags.end(), tag), tags.end()) << tag;
  // For the other tags it is enough to be in the list; the small background is the one whose place
  // is checked, and it must come first.
  EXPECT_EQ(tags.front(), city::CityScene::kMiniBg);
}

}  // namespace
