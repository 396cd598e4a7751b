// The holy-city minimap over sample map 1 (4096 x 4096, a field of 500 x
// 500) with a stand-in war-map view that records the camera moves: the
// frame and the clamped camera step, the one followed touch, the cities'
// icons and colours, the log of a small city below 1000, the attackers'
// signs in turn, the legends, and the minimap without a war-map view. A
// picture with colours and a sign.

#include <cmath>
#include <string>
#include <vector>

#include "app/controls/component/portraitutil.hpp"
#include "app/views/campaignmap/uiwarminimap.hpp"
#include "app/views/campaignmap/warmapcamera.hpp"
#include "engine/director.hpp"
#include "tests/app/views/campaignmap/warcity_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace warcitytest {
namespace {

using campaignmap::UIWarMiniMap;
using Port = app::mapcamera::ViewPort;

class CameraStandIn final : public engine::Node, public campaignmap::WarMapCamera {
 public:
  std::string_view typeName() const override { return "CameraStandIn"; }
  std::optional<Port> cameraViewPort() const override { return port; }
  void MoveCamera(double x, double y, bool animate) override {
    moves.push_back({x, y, animate});
    port.x = x;
    port.y = y;
  }
  struct Move {
    double x, y;
    bool animate;
  };
  Port port{2048, 2048, 1};
  std::vector<Move> moves;
};

class MiniMap : public WarCityMarkers {
 protected:
  void SetUp() override {
    WarCityMarkers::SetUp();
    file("config/place/pkplace", "{[1] = {name = \"青龙国\"}, [2] = {name = \"白虎国\"}, [3] = {name = \"朱雀国\"}}");
    camera_ = core::Ref<CameraStandIn>(new CameraStandIn());
  }
  UIWarMiniMap& open(bool withCamera = true) {
    const Value args[] = {withCamera ? Value(core::Ref<engine::Node>(camera_)) : Value(),
                          Value(core::function([this](core::Args) {
                            ++closed_;
                            return Value();
                          }))};
    core::Ref<app::ViewBase> v = app_->createView(UIWarMiniMap::kViewName, core::Args(args, 2));
    v->setPosition(engine::Director::instance().getVisibleSize().width / 2,
                   engine::Director::instance().getVisibleSize().height / 2);
    scene_->addChild(v);
    frames(2);
    return *dynamic_cast<UIWarMiniMap*>(v.get());
  }
  // A field point in screen coordinates.
  engine::Vec2 screenOf(UIWarMiniMap& m, float u, float v) { return nodeOf(m, "ndTouch")->convertToWorldSpace({u, v}); }
  engine::EventDispatcher& touches() { return engine::Director::instance().eventDispatcher(); }
  engine::Node* dot(UIWarMiniMap& m, double city) { return m.cityNodes.at(city)->getChildByName("ndDot"); }
  engine::Node* sign(UIWarMiniMap& m, double city) { return m.cityNodes.at(city)->getChildByName("ndBattle"); }
  static std::string frameOf(engine::Node* n) { return app::PortraitUtil::PortraitName(n).value_or(""); }
  static campaignmap::Rgb colourOf(engine::Node* n) {
    const auto c = n->getColor();
    return {c.r, c.g, c.b};
  }
  void city(double id, double country, double attack = 0, double activity = 0) {
    rows_[id] = {{"cityId", Value(id)},
                 {"countryId", Value(country)},
                 {"attackCountry", Value(attack)},
                 {"activityType", Value(activity)}};
    push("warcity", std::vector<std::pair<double, Fields>>(rows_.begin(), rows_.end()));
    frame();
  }
  core::Ref<CameraStandIn> camera_;
  std::map<double, Fields> rows_;
  int closed_ = 0;
};

TEST_F(MiniMap, TheFrameFollowsOneTouchAndTheCameraStepsInsideTheBounds) {
  auto& m = open();
  const float k = 500.0f / 4096;
  EXPECT_FLOAT_EQ(m.kx, k);
  engine::Node* frame = nodeOf(m, "selected");
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  EXPECT_FLOAT_EQ(frame->getContentSize().width, screen.width * k);
  // Opening inside the bounds asks for the same place, animated.
  ASSERT_FALSE(camera_->moves.empty());
  EXPECT_DOUBLE_EQ(camera_->moves[0].x, 2048);
  EXPECT_DOUBLE_EQ(camera_->moves[0].y, 2048);
  EXPECT_TRUE(camera_->moves[0].animate);

  const double halfW = screen.width / 2, halfH = screen.height / 2;
  // The frame stops where the camera does: its middle half a view in from
  // the field's edges, so it stays inside the minimap.
  const float lo = static_cast<float>(halfW) * k, hi = 500 - lo;
  struct Step {
    const char* what;
    void (engine::EventDispatcher::*phase)(const std::vector<engine::EventDispatcher::Point>&);
    int id;
    float u, v;                   // field point of the touch
    std::optional<float> frameU;  // where the frame stands after it (none: unchanged)
    double cameraX, cameraY;      // the next step's camera
  };
  using D = engine::EventDispatcher;
  const Step steps[] = {
      {"a touch begins in the field", &D::touchesBegan, 1, 250, 125, 250, 2048, 1024},
      {"a second finger is swallowed", &D::touchesBegan, 2, 400, 400, std::nullopt, 2048, 1024},
      {"the second finger moves nothing", &D::touchesMoved, 2, 300, 300, std::nullopt, 2048, 1024},
      {"a drag past the left edge", &D::touchesMoved, 1, -100, 125, lo, halfW, 1024},
      {"past the top right corner", &D::touchesMoved, 1, 600, 600, hi, 4096 - halfW, 4096 - halfH},
      {"lifted there", &D::touchesEnded, 1, 480, 20, hi, 4096 - halfW, halfH},
      {"the second finger lifts: nothing", &D::touchesEnded, 2, 100, 100, std::nullopt, 4096 - halfW, halfH},
      {"a touch outside the field is followed too", &D::touchesBegan, 3, -300, 250, lo, halfW, 2048},
      {"and ends", &D::touchesEnded, 3, -300, 250, lo, halfW, 2048},
  };
  for (const Step& s : steps) {
    const float before = frame->getPosition().x;
    (touches().*s.phase)({{s.id, screenOf(m, s.u, s.v)}});
    EXPECT_NEAR(frame->getPosition().x, s.frameU.value_or(before), 0.01) << s.what;
    frames(8);  // more than 0.1 s
    ASSERT_FALSE(camera_->moves.empty());
    EXPECT_NEAR(camera_->moves.back().x, s.cameraX, 0.5) << s.what;
    EXPECT_NEAR(camera_->moves.back().y, s.cameraY, 0.5) << s.what;
  }
  // Every tick above 0.1 s steps, whether or not the frame moved.
  const std::size_t n = camera_->moves.size();
  frames(13);
  EXPECT_GE(camera_->moves.size(), n + 2);
  // The close button calls the opener's toggle.
  testsupport::tapMiddle(*nodeOf(m, "btnClose"));
  EXPECT_EQ(closed_, 1);
}

TEST_F(MiniMap, WithoutAWarMapViewTheFrameIsHiddenAndTouchesAreSwallowed) {
  auto& m = open(false);
  EXPECT_FALSE(nodeOf(m, "selected")->isVisible());
  // A button under the minimap never hears the touch.
  int beneath = 0;
  auto under = engine::TouchListener::create();
  under->onBegan = [&](const engine::Touch&) {
    ++beneath;
    return true;
  };
  touches().addListener(under, 1);  // after the scene graph
  touches().tap(screenOf(m, 100, 100));
  touches().tap({5, 5});
  EXPECT_EQ(beneath, 0);
  EXPECT_FALSE(nodeOf(m, "selected")->isVisible());
  touches().removeListener(under.get());
}

TEST_F(MiniMap, AMapOfNoSizeHidesTheFrameAndStepsNothing) {
  war().mapConfig().asTable().set("width", Value(0));
  auto& m = open();
  EXPECT_FALSE(nodeOf(m, "selected")->isVisible());
  frames(20);
  EXPECT_TRUE(camera_->moves.empty());
}

TEST_F(MiniMap, CityIconsAndColoursByKindCountryAndFief) {
  push("warplyPowerCity", {{1, {{"cityId", Value(201)}}}});
  struct Case {
    const char* what;
    double id, country, activity;
    std::string frame;
    campaignmap::Rgb colour;
    bool blinks;
  };
  const campaignmap::Rgb white{255, 255, 255}, black{0, 0, 0};
  const Case cases[] = {
      {"a small city of country 2", 1202, 2, 0, "#campaign/xiaocheng.png", {0, 255, 0}, false},
      {"a small holy city keeps its colour and blinks",
       1102,
       1,
       1,
       "#campaign/nationdots_blessed.png",
       {255, 0, 0},
       true},
      {"a small monster city is white", 1302, 3, 2, "#campaign/nationdots_monster.png", white, false},
      {"a lost city is white and blinks", 1400, 1, 0, "#campaign/nationdots_blessed.png", white, true},
      {"a big city keeps its icon, white with monsters", 301, 3, 2, "#campaign/dacheng3.png", white, false},
      {"a fief in a big city: the home dot, white", 201, 2, 0, "#campaign/nationdots_home.png", white, false},
      {"a country without a colour is black", 1104, 7, 0, "#campaign/xiaocheng.png", black, false},
  };
  for (const Case& c : cases) city(c.id, c.country, 0, c.activity);
  auto& m = open();
  for (const Case& c : cases) {
    EXPECT_EQ(frameOf(dot(m, c.id)), c.frame) << c.what;
    EXPECT_EQ(colourOf(dot(m, c.id)), c.colour) << c.what;
    EXPECT_EQ(m.cityNodes.at(c.id)->getNumberOfRunningActions() > 0, c.blinks) << c.what;
  }
  // Dots at the cities' places on the field.
  EXPECT_NEAR(m.cityNodes.at(1202)->getPosition().x, 3000 * 500.0 / 4096, 0.01);
  // The legend: country names and colours; the activity met last in record order.
  EXPECT_EQ(textOf(nodeOf(*app::nodebits::bound(m, "ndCountry", 2), "nationName")), "白虎国");
  EXPECT_EQ(colourOf(nodeOf(*app::nodebits::bound(m, "ndCountry", 3), "ndDot")), (campaignmap::Rgb{0, 0, 255}));
  EXPECT_EQ(m.activity, 1);
  EXPECT_TRUE(app::nodebits::bound(m, "lyActivity", 1)->isVisible());
  EXPECT_FALSE(app::nodebits::bound(m, "lyActivity", 2)->isVisible());
  // A redraw stops the blink of a city that no longer has its activity.
  city(1102, 1, 0, 0);
  frames(2);
  EXPECT_EQ(m.cityNodes.at(1102)->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(m.cityNodes.at(1102)->getOpacity(), 255);
}

// Ids below 1000 are meant for big cities: a small city there is logged once,
// at its first sight, and drawn like any small city; the sample's small
// cities (1102 to 1500) and its capitals log nothing.
TEST_F(MiniMap, OnlyASmallCityBelow1000IsLoggedAtItsFirstSight) {
  city(101, 1);
  city(1102, 1);
  city(1500, 0);
  auto& m = open();
  EXPECT_TRUE(testsupport::takeErrors().empty());
  city(999, 2);  // no template, no fief sites
  frames(2);
  const std::vector<std::string> logged = testsupport::takeErrors();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("find big city 999 is not bigCity str 999 val 999"), std::string::npos) << logged[0];
  EXPECT_EQ(frameOf(dot(m, 999)), "#campaign/xiaocheng.png");
  EXPECT_EQ(colourOf(dot(m, 999)), (campaignmap::Rgb{0, 255, 0}));
  city(999, 1);
  frames(2);
  EXPECT_TRUE(testsupport::takeErrors().empty()) << "a redraw logs it no second time";
  EXPECT_EQ(colourOf(dot(m, 999)), (campaignmap::Rgb{255, 0, 0}));
}

TEST_F(MiniMap, AttackersTakeTurnsAndAnUnchangedMaskKeepsTheCycle) {
  struct Case {
    double mask;
    std::vector<campaignmap::Rgb> shown;  // colours in turn, 1.2 s apart; none: no sign
  };
  const campaignmap::Rgb red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0};
  const Case cases[] = {
      {5, {blue, red, blue}},  // countries 1 and 3: 3 first
      {2, {{0, 255, 0}, {0, 255, 0}}},
      {64, {black, black}},  // country 7 has no colour
      {0, {}},
      {65536, {}},  // only the low 16 bits count
  };
  for (const Case& c : cases) {
    city(1202, 2, c.mask);
    auto& m = open();
    engine::Node* s = sign(m, 1202);
    if (c.shown.empty()) {
      EXPECT_EQ(frameOf(s), "") << c.mask;
    } else {
      for (std::size_t i = 0; i < c.shown.size(); ++i) {
        EXPECT_EQ(frameOf(s), "#campaign/nationattack.png") << c.mask;
        EXPECT_EQ(colourOf(s), c.shown[i]) << c.mask << " turn " << i;
        frames(72);  // 1.2 s
      }
    }
    m.removeFromParent(true);
    frames(1);
  }
  // The same mask again does not restart the cycle.
  city(1202, 2, 5);
  auto& m = open();
  frames(72);
  EXPECT_EQ(colourOf(sign(m, 1202)), red);
  city(1202, 1, 5);  // the owner changes, the attackers stay
  frames(2);
  EXPECT_EQ(colourOf(sign(m, 1202)), red);
  EXPECT_EQ(colourOf(dot(m, 1202)), red);
  // The mask cleared: no sign.
  city(1202, 1, 0);
  frames(2);
  EXPECT_EQ(frameOf(sign(m, 1202)), "");
}

TEST_F(MiniMap, MarkedCitiesAndBigCityIconsBySetMiniCityIcon) {
  push("dsplayerinfo", {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"countryId", Value(1)}}}});
  push("warcountry", {{1, {{"countryId", Value(1)}, {"homeCity", Value(101)}, {"signCityId", Value(1102)}}}});
  auto node = engine::Node::create();
  const std::tuple<double, double, std::string> cases[] = {
      {1102, 1, "#campaign/dacheng9.png"},  // marked, own country's
      {1102, 2, "#campaign/dacheng8.png"},  // marked, another's
      {201, 2, "#campaign/dacheng3.png"},   // a big city of level 3
      {1202, 2, "#campaign/xiaocheng.png"},
  };
  for (const auto& [id, owner, frame] : cases) {
    city(id, owner);
    UIWarMiniMap::SetMiniCityIcon(*app_, node.get(), id);
    EXPECT_EQ(frameOf(node.get()), frame) << id << " " << owner;
  }
}

TEST_F(MiniMap, PictureWithCountryColoursAndAnAttackSign) {
  for (double id : {101.0, 1102.0, 1103.0, 1104.0}) city(id, 1);
  for (double id : {201.0, 1202.0, 1203.0, 1204.0}) city(id, 2);
  for (double id : {301.0, 1302.0, 1304.0}) city(id, 3);
  city(1303, 3, 0, 1);  // a holy city
  city(1400, 0);
  city(1500, 0, 3);  // attacked by countries 1 and 2
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  engine::Director::instance().runWithScene(scene_);
  auto& m = open();
  frames(20);  // the sign at full opacity
  if (!made.context) GTEST_SKIP() << "no GL context";
  const engine::render::Image shot = testsupport::shootPicture(made, "minimap.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *nodeOf(m, "lyField")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *dot(m, 201)));
}

}  // namespace
}  // namespace warcitytest
