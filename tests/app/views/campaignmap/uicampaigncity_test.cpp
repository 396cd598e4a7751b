// The marker base through a marker with an option ring and through the
// war-city marker: taps and drags, opening and closing, the close-ring
// notice once per shown period, the icon's wait, the tap area, the ring's
// scale, detaching while open, and the ring's own buttons and closing.

#include <cmath>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "engine/ui/button.hpp"
#include "tests/app/views/campaignmap/warcity_fixture.hpp"
#include "tests/support/touches.hpp"

namespace warcitytest {
namespace {

using campaignmap::UIWarCityOpt;

TEST_F(WarCityMarkers, TapTableOpensClosesAndIgnoresDrags) {
  auto a = make<RingMarker>(RingMarker::kViewName);
  auto b = make<RingMarker>(RingMarker::kViewName);
  showAt(*a, 1102);
  showAt(*b, 1103);
  struct Step {
    RingMarker* tapped;
    bool moved;
    double openId;
    RingMarker* open;
    bool ringA, ringB;
  };
  const Step steps[] = {
      {a.get(), true, 0, nullptr, false, false},     // a drag above 10 units ends on it
      {a.get(), false, 1102, a.get(), true, false},  // a tap opens
      {b.get(), false, 1103, b.get(), false, true},  // another marker takes over
      {b.get(), false, 0, nullptr, false, false},    // the open one tapped again closes
      {a.get(), false, 1102, a.get(), true, false},  // and reopens
  };
  for (const Step& s : steps) {
    host_->moved = s.moved;
    const int taken = host_->taken;
    s.tapped->onTouch();
    EXPECT_EQ(host_->taken, taken + (s.moved ? 0 : 1));
    EXPECT_EQ(host_->openId, s.openId);
    EXPECT_EQ(host_->open, s.open);
    EXPECT_EQ(a->style, s.openId == 1102 ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(a->optView), s.ringA);
    EXPECT_EQ(static_cast<bool>(b->optView), s.ringB);
  }
  EXPECT_EQ(a->clicks, 2);
  // A marker without a ring hook never becomes the open one, and closes
  // the open one.
  b->optViewFunc = nullptr;
  b->onTouch();
  EXPECT_EQ(host_->openId, 0);
  EXPECT_EQ(host_->open, nullptr);
  EXPECT_EQ(a->style, 0);
  EXPECT_FALSE(a->optView);
  EXPECT_EQ(b->clicks, 3);
}

TEST_F(WarCityMarkers, TapWithoutRecordStopsAfterTakingTheTouch) {
  auto a = make<RingMarker>(RingMarker::kViewName);
  a->onTouch();
  EXPECT_EQ(host_->taken, 1);
  EXPECT_EQ(a->clicks, 0);
  EXPECT_EQ(host_->openId, 0);
}

TEST_F(WarCityMarkers, CloseRingNoticeRedrawsOnceAndOnlyTheOpenMarker) {
  auto a = make<RingMarker>(RingMarker::kViewName);
  auto b = make<RingMarker>(RingMarker::kViewName);
  showAt(*a, 1102);
  showAt(*b, 1103);
  a->onTouch();
  a->onUpdate(a->cityConfig);  // more updates register nothing more
  const int before = a->updates, beforeB = b->updates;
  app::ViewUtil::DispatchPlayerDataChange(campaignmap::CampaignMapMgr::CLOSEOPTVIEW);
  frames(1);
  EXPECT_EQ(a->updates, before + 1);
  EXPECT_EQ(b->updates, beforeB);
  EXPECT_EQ(host_->openId, 0);
  EXPECT_EQ(a->style, 0);
  // Back from the pool: one registration again for the new shown period.
  hide(*a);
  EXPECT_FALSE(a->listening);
  showAt(*a, 1104);
  a->onTouch();
  const int again = a->updates;
  app::ViewUtil::DispatchPlayerDataChange(campaignmap::CampaignMapMgr::CLOSEOPTVIEW);
  frames(1);
  EXPECT_EQ(a->updates, again + 1);
}

TEST_F(WarCityMarkers, DetachedWhileOpenClearsTheMapsOpenMarkerAndRing) {
  auto a = make<RingMarker>(RingMarker::kViewName);
  showAt(*a, 1102);
  a->onTouch();
  ASSERT_TRUE(a->optView);
  core::Ref<app::ViewBase> ring = a->optView;
  EXPECT_EQ(ring->getParent(), host_->ui.get());
  hide(*a);
  EXPECT_EQ(host_->open, nullptr);
  EXPECT_EQ(host_->openId, 0);
  EXPECT_FALSE(a->optView);
  EXPECT_EQ(ring->getParent(), nullptr);
  EXPECT_TRUE(a->cityConfig.isNil());
}

TEST_F(WarCityMarkers, ANewIconWaitsForItsCallbackAndRecomputesTheTapArea) {
  auto a = make<RingMarker>(RingMarker::kViewName);
  host_->markers->addChild(core::Ref<engine::Node>(a));
  engine::Node* icon = nodeOf(*a, "ndIcon");
  a->onUpdate(war().GetCityConfig(101));
  frames(1);
  EXPECT_TRUE(app::PortraitUtil::HasIconCompleteCallBack(icon, UICampaignCity::kIconTag));
  EXPECT_TRUE(a->isVisible());
  EXPECT_TRUE(a->iconLoaded);
  const float big = nodeOf(*a, "lyIcon")->getContentSize().height;
  // Another icon: hidden until it lands, then the smaller box.
  a->setVisible(true);
  a->customVisible = [] { return false; };
  a->onUpdate(war().GetCityConfig(1102));
  frames(1);
  EXPECT_FALSE(a->isVisible());  // customVisible decided once the icon was in place
  EXPECT_LT(nodeOf(*a, "lyIcon")->getContentSize().height, big + 1);
  a->customVisible = nullptr;
  a->onUpdate(war().GetCityConfig(1103));
  frames(1);
  EXPECT_TRUE(a->isVisible());
  // A marker taken from its pool shows nothing until its icon is set again.
  hide(*a);
  EXPECT_EQ(app::PortraitUtil::PortraitName(icon), std::nullopt);
}

TEST_F(WarCityMarkers, WarCityMarkerHidesItselfAtCreation) {
  auto m = make();
  EXPECT_FALSE(m->isVisible());
  EXPECT_FALSE(nodeOf(*m, "nddur")->isVisible());
}

TEST_F(WarCityMarkers, TapAreaCoversIconAndNamePlateAroundTheIconsCentre) {
  auto a = make<RingMarker>(RingMarker::kViewName);
  showAt(*a, 101);  // campaign/500.png, 96 x 96 at (-48, -40); the plate 150 x 26 at (0, 70)
  const UICampaignCity::TapArea area = a->tapArea();
  EXPECT_FLOAT_EQ(area.centre.x, 0);
  EXPECT_FLOAT_EQ(area.centre.y, 8);
  EXPECT_FLOAT_EQ(area.box.minX(), -75);
  EXPECT_FLOAT_EQ(area.box.minY(), -40);
  EXPECT_FLOAT_EQ(area.box.maxX(), 75);
  EXPECT_FLOAT_EQ(area.box.maxY(), 83);
  engine::Node* icon = nodeOf(*a, "lyIcon");
  EXPECT_FLOAT_EQ(icon->getContentSize().width, 150);
  EXPECT_FLOAT_EQ(icon->getAnchorPoint().x, 0.5f);
  EXPECT_FLOAT_EQ(icon->getAnchorPoint().y, 48.0f / 123);
  EXPECT_FLOAT_EQ(icon->getPosition().y, 8);
  EXPECT_FLOAT_EQ(nodeOf(*a, "ndIcon")->getPosition().x, -48 + 75);
  EXPECT_FLOAT_EQ(nodeOf(*a, "ndFlag")->getPosition().x, -60 + 75);  // flagpos (-60, 30)
  EXPECT_FLOAT_EQ(nodeOf(*a, "ndFlag")->getPosition().y, 30 + 40);
  // A small city has no flagpos: the flag stands at the icon's corner.
  showAt(*a, 1102);
  EXPECT_FLOAT_EQ(nodeOf(*a, "ndFlag")->getPosition().x, -32 + 75);
}

TEST_F(WarCityMarkers, AnIconWithoutFrameAndPlateLeavesAnUntappableCorner) {
  auto a = make<RingMarker>(RingMarker::kViewName);
  nodeOf(*a, "ndNameBg")->removeFromParent();
  auto config = core::Table::make();
  config->set("tmplid", Value(77));
  config->set("icon", Value("campaign/none.png"));
  host_->markers->addChild(core::Ref<engine::Node>(a));
  a->onUpdate(Value(config));
  app::PortraitUtil::RunIconCompleteCallBacks(nodeOf(*a, "ndIcon"));
  engine::Node* icon = nodeOf(*a, "lyIcon");
  EXPECT_EQ(icon->getContentSize().width, 0);
  EXPECT_EQ(icon->getAnchorPoint().x, 0);
  EXPECT_EQ(icon->getAnchorPoint().y, 0);
  EXPECT_FALSE(std::isnan(icon->getAnchorPoint().x));
}

TEST_F(WarCityMarkers, RingScaleIsFixedByTheFirstZoom) {
  auto a = make<RingMarker>(RingMarker::kViewName);
  showAt(*a, 1102, 0.5);
  a->onTouch();
  a->UpdateScale(1.0);
  ASSERT_TRUE(a->optView);
  EXPECT_NEAR(a->optView->getScale(), std::sqrt(0.5), 1e-4);
  // Pool reuse keeps the reference.
  hide(*a);
  showAt(*a, 1103, 1.0);
  a->onTouch();
  a->UpdateScale(1.0);
  EXPECT_NEAR(a->optView->getScale(), std::sqrt(0.5), 1e-4);
}

TEST_F(WarCityMarkers, RingButtonsRunTheirOperationsGreyOnesToo) {
  auto a = make<RingMarker>(RingMarker::kViewName);
  showAt(*a, 1202);  // another country's city under protection: the operation refuses
  city(1202, {{"countryId", Value(2)}, {"safeEndTime", Value(double(kNoon + 600))}});
  a->onTouch();
  auto* ring = dynamic_cast<UIWarCityOpt*>(a->optView.get());
  ASSERT_TRUE(ring);
  ASSERT_EQ(ring->shown.size(), 3u);
  const std::pair<float, float> places[] = {{-92, -38}, {0, -60}, {92, -38}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(ring->places[k].x, places[k].first);
    EXPECT_EQ(ring->places[k].y, places[k].second);
  }
  EXPECT_FALSE(app::nodebits::boundList(*ring, "btOpt")[3]->isVisible());
  frames(30);
  // The grey fief button still calls the operation, whose checks answer.
  testsupport::tapMiddle(*ring->shown[2]);
  EXPECT_EQ(a->closes, 1);
  toasts.shown.clear();
  testsupport::tapMiddle(*ring->shown[0]);
  EXPECT_EQ(a->closes, 2);
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back().first, "免战中，无法进入");
}

TEST_F(WarCityMarkers, ClosingRingIgnoresTapsAndIsGoneAfterEightFrames) {
  auto a = make<RingMarker>(RingMarker::kViewName);
  showAt(*a, 1102);
  a->onTouch();
  core::Ref<app::ViewBase> ring = a->optView;
  frames(30);
  a->onTouch();  // closes: the base calls doClose
  auto* opt = dynamic_cast<UIWarCityOpt*>(ring.get());
  ASSERT_TRUE(opt);
  EXPECT_EQ(opt->style, 0);
  for (engine::Node* bt : opt->shown) EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(bt)->isEnabled());
  testsupport::tapMiddle(*opt->shown[0]);
  EXPECT_EQ(a->closes, 0);
  frames(7);
  EXPECT_NE(ring->getParent(), nullptr);
  frames(3);
  EXPECT_EQ(ring->getParent(), nullptr);
}

TEST_F(WarCityMarkers, RingWithoutEntriesGoesAtOnce) {
  const Value args[] = {Value(core::Table::make()), Value(1102)};
  core::Ref<app::ViewBase> v = app_->createView(UIWarCityOpt::kViewName, core::Args(args, 2));
  auto* ring = dynamic_cast<UIWarCityOpt*>(v.get());
  ASSERT_TRUE(ring);
  host_->ui->addChild(v);
  EXPECT_TRUE(ring->shown.empty());
  ring->doClose();
  EXPECT_EQ(v->getParent(), nullptr);
}

TEST_F(WarCityMarkers, RingPlacesForOneToFourEntries) {
  auto types = war().CITY_OPT_TYPE();
  for (int n = 1; n <= 4; ++n) {
    auto list = core::Table::make();
    for (int k = 0; k < n; ++k) {
      auto entry = core::Table::make();
      entry->set("type", types->get("MOVEARMY"));
      list->push(Value(entry));
    }
    const Value args[] = {Value(list), Value(1102)};
    core::Ref<app::ViewBase> v = app_->createView(UIWarCityOpt::kViewName, core::Args(args, 2));
    auto* ring = dynamic_cast<UIWarCityOpt*>(v.get());
    ASSERT_EQ(ring->shown.size(), static_cast<std::size_t>(n));
    const std::vector<campaignmap::RingPlace> want = campaignmap::ringPlaces(n);
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(ring->places[k].x, want[k].x);
      EXPECT_EQ(ring->places[k].y, want[k].y);
      EXPECT_EQ(textOf(app::ViewUtil::BoundNode(*ring->shown[k], "lbTitle")), "调兵");
    }
  }
}

}  // namespace
}  // namespace warcitytest
