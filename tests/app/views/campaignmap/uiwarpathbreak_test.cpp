// The roadblock marker over sample map 1: the skeleton and the tap box from
// the template, the hint on the emptier side, the taps that open nothing,
// the zoom scale, and that the marker leaves the map's open marker alone.

#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/views/campaignmap/uiwarpathbreak.hpp"
#include "engine/director.hpp"
#include "tests/app/views/campaignmap/warcity_fixture.hpp"
#include "tests/support/touches.hpp"

namespace warcitytest {
namespace {

using campaignmap::UIWarPathBreak;

// 1103-1500, the barrier's roadblock of the sample: box 80 x 84, picture at
// (40, 8) inside it.
constexpr double kRoad = (1103 << 12) + 1500;

// The roadblock hint: a tooltip that keeps the road of the template it got.
class PathBreakHintStandIn final : public app::HintBase {
 public:
  static inline const app::ViewClass<PathBreakHintStandIn> kViewClass{{.RESOURCE_FILENAME = "ui/troops/hint_troops"}};
  using HintBase::HintBase;
  static inline std::vector<double> made;
  std::string_view typeName() const override { return "PathBreakHintStandIn"; }
  void onHintCreate(core::Args a) override { made.push_back(app::numberField(core::arg(a, 0), "tmplKey")); }
};

class PathBreakMarker : public WarCityMarkers {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarCityMarkers::registerMore(s);
    s.view<PathBreakHintStandIn>(UIWarPathBreak::kHintView);
  }
  void SetUp() override {
    PathBreakHintStandIn::made.clear();
    WarCityMarkers::SetUp();
  }
  Value tmpl(double road = kRoad) { return war().GetWarPathBreakTmpl(road); }
  core::Ref<UIWarPathBreak> shown(const Value& t, double zoom = 0.6) {
    auto m = make<UIWarPathBreak>(UIWarPathBreak::kViewName);
    m->beforeSetVisible(true);
    host_->markers->addChild(core::Ref<engine::Node>(m));
    m->onUpdate(t);
    m->setPosition(campaignmap::configPoint(t, "pos"));
    m->UpdateScale(zoom);
    frames(2);
    return m;
  }
  // A copy of the template with other box fields.
  Value withBox(double w, double h, double x, double y) {
    auto t = core::Table::make();
    tmpl().asTable().forEach([&](const Value& k, const Value& v) { t->set(k, v); });
    t->set("iconWidth", Value(w));
    t->set("iconHeight", Value(h));
    t->set("iconOffsetX", Value(x));
    t->set("iconOffsetY", Value(y));
    return Value(t);
  }
};

TEST_F(PathBreakMarker, PlaysTheTemplatesSkeletonWithTheTapBoxAroundThePicturesOrigin) {
  ASSERT_TRUE(tmpl().isTable());
  auto m = shown(tmpl());
  engine::Node* holder = nodeOf(*m, "ndIcon");
  EXPECT_EQ(app::PortraitUtil::SkeletonPath(holder), "skeleton/war/pathbreak");
  EXPECT_EQ(app::PortraitUtil::SkeletonName(holder), "idle");
  EXPECT_TRUE(app::PortraitUtil::SkeletonAnima(holder));
  struct Case {
    double w, h, x, y;
    float ax, ay;
  };
  // A box of no width or no height anchors at its corner on that axis.
  const Case cases[] = {{80, 84, 40, 8, 0.5f, 8.0f / 84}, {0, 84, 40, 8, 0, 8.0f / 84}, {80, 0, 40, 8, 0.5f, 0}};
  for (const Case& c : cases) {
    m->onUpdate(withBox(c.w, c.h, c.x, c.y));
    engine::Node* box = nodeOf(*m, "lyIcon");
    EXPECT_FLOAT_EQ(box->getContentSize().width, static_cast<float>(c.w));
    EXPECT_FLOAT_EQ(box->getContentSize().height, static_cast<float>(c.h));
    EXPECT_FLOAT_EQ(box->getAnchorPoint().x, c.ax) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(box->getAnchorPoint().y, c.ay) << c.w << "x" << c.h;
    EXPECT_FALSE(std::isnan(box->getAnchorPoint().x));
    EXPECT_EQ(holder->getPosition(), engine::Vec2(static_cast<float>(c.x), static_cast<float>(c.y)));
  }
}

TEST_F(PathBreakMarker, TapOpensTheHintOnTheEmptierSideAtTheBoxsEdge) {
  auto m = shown(tmpl(), 1.0 / 1.666);  // scale 1: marker units are screen units
  m->setScale(1);
  const float w = engine::Director::instance().getVisibleSize().width;
  struct Case {
    float x;
    int direction;
    float edgeX;  // from the marker's origin
  };
  const Case cases[] = {
      {w * 0.75f, app::HintBase::LEFT, -40},  // right of the centre: the left edge, opening left
      {w * 0.5f, app::HintBase::RIGHT, 40},   // at the centre: the right edge
      {w * 0.25f, app::HintBase::RIGHT, 40},
  };
  for (const Case& c : cases) {
    host_->markers->setPosition(0, 0);
    host_->setPosition(0, 0);
    m->setPosition(c.x, 300);
    const Value hint = m->onTouch();
    auto* popup = hint.isHost() ? dynamic_cast<app::HintBase*>(&hint.asHost()) : nullptr;
    ASSERT_TRUE(popup) << c.x;
    EXPECT_EQ(popup->showDirection, c.direction) << c.x;
    EXPECT_FLOAT_EQ(popup->showPos->x, c.x + c.edgeX) << c.x;
    EXPECT_FLOAT_EQ(popup->showPos->y, 300 + 84.0f / 2 - 8) << c.x;
    app::HintBase::CloseHint();
    frames(30);
  }
  EXPECT_EQ(PathBreakHintStandIn::made, (std::vector<double>{kRoad, kRoad, kRoad}));
}

TEST_F(PathBreakMarker, TapsThatOpenNothing) {
  auto m = shown(tmpl());
  m->setPosition(300, 300);
  // A drag across the box opens nothing and leaves the touch to the map.
  host_->moved = true;
  testsupport::tapMiddle(*nodeOf(*m, "lyIcon"));
  EXPECT_TRUE(PathBreakHintStandIn::made.empty());
  EXPECT_EQ(host_->taken, 0);
  // A tap through the box takes the touch and opens the hint.
  host_->moved = false;
  testsupport::tapMiddle(*nodeOf(*m, "lyIcon"));
  EXPECT_EQ(PathBreakHintStandIn::made.size(), 1u);
  EXPECT_EQ(host_->taken, 1);
  app::HintBase::CloseHint();
  frames(30);
  // Cleared, its opening not played yet: the marker still stands, a tap
  // opens nothing; another road's record does not count.
  push("warpathbreak", {{7, {{"pathKey", Value((1103 << 12) + 1104)}, {"newOpen", Value(1)}}}});
  frame();
  EXPECT_FALSE(m->onTouch().isNil());
  app::HintBase::CloseHint();
  frames(30);
  push("warpathbreak", {{8, {{"pathKey", Value(kRoad)}, {"newOpen", Value(1)}}}});
  frame();
  EXPECT_TRUE(m->cleared());
  EXPECT_TRUE(m->onTouch().isNil());
  EXPECT_TRUE(m->isVisible());
  // Pooled without a template: nothing either.
  m->setMember("cityConfig", Value());
  EXPECT_TRUE(m->onTouch().isNil());
  EXPECT_EQ(PathBreakHintStandIn::made.size(), 2u);
}

TEST_F(PathBreakMarker, ScaleGrowsWithTheSquareRootOfTheZoom) {
  auto m = shown(tmpl());
  struct Case {
    double zoom, scale, onScreen;
  };
  // On screen (own scale times zoom) the marker is at its natural size at
  // a zoom of 1 / 1.666; no zoom above 0 gives no scale.
  const Case cases[] = {{1 / 1.666, 1.666, 1},
                        {1, std::sqrt(1.666), std::sqrt(1.666)},
                        {0.5, std::sqrt(0.5 * 1.666) / 0.5, std::sqrt(0.5 * 1.666)},
                        {0, 1, 0},
                        {-1, 1, -1}};
  for (const Case& c : cases) {
    m->UpdateScale(c.zoom);
    EXPECT_NEAR(m->getScale(), c.scale, 1e-5) << c.zoom;
    EXPECT_NEAR(m->getScale() * c.zoom, c.onScreen, 1e-5) << c.zoom;
  }
  m->UpdateScale(1);
  EXPECT_NEAR(m->getScale(), 1.29, 0.005);
}

TEST_F(PathBreakMarker, DetachingLeavesTheMapsOpenMarkerAndReuseTakesTheNextRoad) {
  cities({{1102, 1, 0}});
  auto city = make();
  showAt(*city, 1102);
  host_->open = city.get();
  host_->openId = 1102;
  auto m = shown(tmpl());
  // The map's pooling: no record, hook, detach with clean-up.
  m->setMember("cityConfig", Value());
  m->beforeSetVisible(false);
  m->removeFromParent(true);
  EXPECT_EQ(host_->open, city.get());
  EXPECT_EQ(host_->openId, 1102);
  // Reused for the other roadblock.
  constexpr double other = (1203 << 12) + 1500;
  ASSERT_TRUE(tmpl(other).isTable());
  host_->markers->addChild(core::Ref<engine::Node>(m));
  m->onUpdate(tmpl(other));
  m->setPosition(300, 300);
  frames(2);
  EXPECT_FALSE(m->onTouch().isNil());
  EXPECT_EQ(PathBreakHintStandIn::made, (std::vector<double>{other}));
}

}  // namespace
}  // namespace warcitytest
