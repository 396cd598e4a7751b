// The war-city popup over sample map 1 for a player of country 2: the
// button table with its places, the faces, re-stacking when a draw state
// changes, recovery by whole minutes, zero divisors, the requests it sends,
// lighting buttons, the order button without an office, the castellan
// challenge, and its pictures: what lies under it does not show through.

#include <cmath>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/war/uihintcitywar.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/war/war_fixture.hpp"
#include "tests/support/touches.hpp"

namespace wartest {
namespace {

using war::UIHintCityWar;

// Opens the war-city popup on seeded city rows and reads back which buttons show and where, its
// texts and height, and what it sends, toasts or opens. Alerts and scene views are replaced by
// recorders, so a test can press an alert's buttons and look at the view asked for. city() may be
// called before open() to set the scene or after it to change the city under an open popup, while
// advance() moves time. Tests that go through several cities close the popup and run frames before
// the next one opens.
class CityPopup : public WarViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarViews::registerMore(s);
    s.service<app::Alerts>(alerts).service<app::SceneViews>(views);
  }
  void SetUp() override {
    WarViews::SetUp();
    file("config/place/pkplace",
         "{[101] = {name = \"青龙城\"}, [201] = {name = \"白虎城\"}, [301] = {name = \"朱雀城\"}}");
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}, {"cityId", Value(201)}}}});
    push("warcountry", {{2, {{"countryId", Value(2)}, {"homeCity", Value(201)}}},
                        {1, {{"countryId", Value(1)}, {"homeCity", Value(101)}}}});
  }
  // Keeps the rows given so far and pushes them all, so a second city does not cost the first. A
  // repeated id replaces its whole row: fields not given again are dropped, not kept from the
  // earlier call.
  void city(double id, campaignmaptest::Fields f) {
    f["cityId"] = Value(id);
    cities_[id] = f;
    push("warcity", std::vector<std::pair<double, campaignmaptest::Fields>>(cities_.begin(), cities_.end()));
    frames(1);
  }
  UIHintCityWar& open(double cityId) {
    const Value arg(cityId);
    core::Ref<app::ViewBase> v = app_->createView(UIHintCityWar::kViewName, core::Args(&arg, 1));
    auto* hint = dynamic_cast<UIHintCityWar*>(v.get());
    hint->ShowHint({200, 320}, app::HintBase::RIGHT);
    frames(30);
    return *hint;
  }
  engine::Node* button(UIHintCityWar& h, int i) { return bound(h, "Button", i); }
  // Lists buttons by number, not by place; the order of the slots is in the popup's shownButtons.
  std::vector<int> visibleButtons(UIHintCityWar& h) {
    std::vector<int> out;
    for (int i = 1; i <= 7; ++i)
      if (shown(button(h, i))) out.push_back(i);
    return out;
  }
  std::size_t sent(int number) {
    std::size_t n = 0;
    // Matches at the start of the line only, and the bracket ends the number, so counting 12 does
    // not take in a line for 123.
    for (const std::string& t : wire.trace) n += t.rfind("sent " + std::to_string(number) + "[", 0) == 0;
    return n;
  }
  // Moves the test's clock and the server clock together, then runs frames so that the open popup
  // can redraw its texts.
  void advance(std::int64_t s) {
    now += s;
    wire.serverClockAt(now);
    frames(3);
  }
  std::map<double, campaignmaptest::Fields> cities_;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingSceneViews views;
};

TEST_F(CityPopup, ButtonTableRowsWithTheirPlacesAndTheSecondRow) {
  struct Case {
    const char* what;
    double city, owner, attack;
    bool tutorial;
    std::vector<int> buttons;
    bool secondRow;
    bool defendFace;
  };
  // The player is of country 2, so button 5 wears the defending face exactly where the owner is 2.
  // Only four buttons need a second row; three still fit in one.
  const Case cases[] = {
      {"tutorial capital", 201, 2, 0, true, {5}, false, true},
      {"own, attacked", 201, 2, 1, false, {1, 6, 7}, false, true},
      {"own big at peace", 201, 2, 0, false, {1, 2, 4, 6}, true, true},
      {"own small", 1202, 2, 0, false, {1, 6}, false, true},
      {"another country's big", 101, 1, 0, false, {5, 6, 7}, false, false},
      {"no country's small", 1500, 0, 0, false, {5, 6, 7}, false, false},
  };
  for (const Case& c : cases) {
    // Player data lasts from case to case within one test, so the tutorial row has to be removed
    // again for the cases that follow it.
    if (c.tutorial)
      push("warguide", {{1, {{"time", Value(1)}}}});
    else
      data().DeletePlayerData("warguide", 1);
    city(c.city, {{"countryId", Value(c.owner)}, {"attackCountry", Value(c.attack)}});
    UIHintCityWar& h = open(c.city);
    EXPECT_EQ(visibleButtons(h), c.buttons) << c.what;
    EXPECT_EQ(shown(bound(h, "ButtonVisible")), c.secondRow) << c.what;
    // The faces are checked in every case, also where button 5 itself is hidden, as for the
    // attacked city with 1, 6 and 7.
    engine::Node* five = button(h, 5);
    EXPECT_EQ(shown(app::ViewUtil::BoundNode(*five, "ndDefend")), c.defendFace) << c.what;
    EXPECT_EQ(shown(app::ViewUtil::BoundNode(*five, "ndAttack")), !c.defendFace) << c.what;
    // Places: the list order is the slot order.
    const std::vector<int> order = h.shownButtons;
    // An even count fills rows of two: slots 0 and 1 share a height, and slot 2 lies right below
    // slot 0. An odd count is one row running left to right, and a single button has no neighbour
    // to compare.
    if (order.size() % 2 == 0) {
      EXPECT_EQ(button(h, order[0])->getPosition().y, button(h, order[1])->getPosition().y) << c.what;
      if (order.size() == 4) {
        EXPECT_EQ(button(h, order[0])->getPosition().x, button(h, order[2])->getPosition().x) << c.what;
        EXPECT_LT(button(h, order[2])->getPosition().y, button(h, order[0])->getPosition().y) << c.what;
      }
    } else {
      for (std::size_t k = 1; k < order.size(); ++k)
        EXPECT_LT(button(h, order[k - 1])->getPosition().x, button(h, order[k])->getPosition().x) << c.what;
    }
    app::HintBase::CloseHint();
    frames(30);
  }
}

TEST_F(CityPopup, AnAttackWhileOpenReStacksToOneRow) {
  city(201, {{"countryId", Value(2)}});
  UIHintCityWar& h = open(201);
  ASSERT_EQ(h.buttonRows, 2);
  const float tall = h.m_panelHint->getContentSize().height;
  // The popup is not opened again: the pushed row alone must take it from four buttons to three,
  // and the panel must shrink by more than 40 as the second row goes.
  city(201, {{"countryId", Value(2)}, {"attackCountry", Value(1)}});
  EXPECT_EQ(visibleButtons(h), (std::vector<int>{1, 6, 7}));
  EXPECT_EQ(h.buttonRows, 1);
  EXPECT_LT(h.m_panelHint->getContentSize().height, tall - 40);
  EXPECT_FALSE(shown(button(h, 2)));
  EXPECT_FALSE(shown(button(h, 4)));
}

TEST_F(CityPopup, RecoveryCountsWholeMinutesAndTheLineHidesAtItsEnd) {
  city(201, {{"countryId", Value(2)}, {"durable", Value(0)}, {"durRecoverTime", Value(double(now))}});
  UIHintCityWar& h = open(201);
  engine::Node* durable = bound(h, "lbDurable");
  EXPECT_EQ(text(durable), "0/3000");
  EXPECT_TRUE(shown(bound(h, "lbRecover")));
  // A part of a minute adds nothing: 59 seconds leave 0, and one more completes the minute and
  // adds 30.
  advance(59);
  EXPECT_EQ(text(durable), "0/3000");
  advance(1);
  EXPECT_EQ(text(durable), "30/3000");
  // Full at once and a full garrison: the line still shows for a minute.
  city(201, {{"countryId", Value(2)},
             {"durable", Value(3000)},
             {"isRecover", Value(war().GetCityNpcAmount(201))},
             {"durRecoverTime", Value(double(now))}});
  EXPECT_TRUE(shown(bound(h, "lbRecover")));
  const float before = h.m_panelHint->getContentSize().height;
  // The line lasts for the minute after durRecoverTime, so 61 seconds is just past its end; the
  // panel then closes up over the line's space.
  advance(61);
  EXPECT_FALSE(shown(bound(h, "lbRecover")));
  EXPECT_LT(h.m_panelHint->getContentSize().height, before);
}

TEST_F(CityPopup, ACityWithoutDurableShowsFullWithoutNaN) {
  std::string table = *engine::FileUtils::instance().getStringFromFile("config/war/warmap");
  // The search text reaches as far as the city's name, so the match is this city's row; the
  // replacement then covers only the leading durable field. The table must be changed before the
  // popup opens.
  const std::size_t at = table.find("durable = 3000, force = 300, honor = 15, level = 3, name = \"白虎城\"");
  ASSERT_NE(at, std::string::npos);
  table.replace(at, std::string("durable = 3000").size(), "durable = 0");
  file("config/war/warmap", table);
  city(201, {{"countryId", Value(2)}, {"durable", Value(0)}, {"durRecoverTime", Value(double(now))}});
  UIHintCityWar& h = open(201);
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(h, "pgDurable"));
  ASSERT_TRUE(bar);
  // With a maximum of 0 the share would be 0 divided by 0, so the bar has to take a fixed value,
  // full, and the recovery text must not print the result of such a division.
  EXPECT_EQ(bar->getPercent(), 100);
  EXPECT_EQ(text(bound(h, "lbDurable")), "0/0");
  EXPECT_EQ(text(bound(h, "lbRecover")).find("nan"), std::string::npos);
  EXPECT_EQ(text(bound(h, "lbRecover")).find("inf"), std::string::npos);
}

TEST_F(CityPopup, SendsThePublicBuildRequestAndVisitsBigCitiesOnly) {
  city(201, {{"countryId", Value(2)}});
  city(1202, {{"countryId", Value(2)}});
  wire.trace.clear();
  open(201);
  EXPECT_EQ(sent(native::MSG_TAG::War_ReqPublicBuild), 1u);
  EXPECT_EQ(sent(native::MSG_TAG::War_VisitCity), 1u);
  app::HintBase::CloseHint();
  frames(30);
  app::MessageDelegate::Reset();
  // Drops what the first popup sent, so the counts below belong to city 1202 alone.
  wire.trace.clear();
  open(1202);
  EXPECT_EQ(sent(native::MSG_TAG::War_ReqPublicBuild), 1u);
  EXPECT_EQ(sent(native::MSG_TAG::War_VisitCity), 0u);
}

TEST_F(CityPopup, LightsOnlyVisibleButtons) {
  city(201, {{"countryId", Value(2)}});
  UIHintCityWar& h = open(201);
  // City 201 at peace shows 1, 2, 4 and 6, so button 3 is hidden. The light is one added child,
  // which makes the child count tell whether a button was lit.
  const std::size_t before3 = button(h, 3)->getChildren().size();
  h.lightButton(3);
  EXPECT_EQ(button(h, 3)->getChildren().size(), before3);
  const std::size_t before1 = button(h, 1)->getChildren().size();
  h.lightButton(1);
  EXPECT_EQ(button(h, 1)->getChildren().size(), before1 + 1);
  h.lightButton(9);  // no such button
}

TEST_F(CityPopup, OrderWithoutAnOfficeIsGreyAndToasts) {
  city(1202, {{"countryId", Value(2)}});
  UIHintCityWar& h = open(1202);
  testsupport::tapMiddle(*button(h, 6));
  frames(30);
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back().first, "需要是国家官员才可使用此功能");
  EXPECT_TRUE(views.opened.empty());
}

TEST_F(CityPopup, ChallengeNeedsAFiefThenAsksToGiveUpAnotherCastellanCity) {
  city(201, {{"countryId", Value(2)}});
  {
    UIHintCityWar& h = open(201);
    testsupport::tapMiddle(*bound(h, "btCastellan"));
    frames(30);
    ASSERT_FALSE(toasts.shown.empty());
    EXPECT_EQ(toasts.shown.back().first, "在该城开辟封地后才能争夺城主");
    EXPECT_TRUE(alerts.shown.empty());
  }
  // With a fief here the first refusal no longer applies, and castellanCityId 101 makes the popup
  // ask before the player gives that city up.
  push("warplyPowerCity", {{1, {{"cityId", Value(201)}}}});
  push("warjoiner", {{1,
                      {{"warPlayerId", Value(kPlayer)},
                       {"countryId", Value(2)},
                       {"cityId", Value(201)},
                       {"castellanCityId", Value(101)}}}});
  app::MessageDelegate::Reset();
  UIHintCityWar& h = open(201);
  testsupport::tapMiddle(*bound(h, "btCastellan"));
  frames(30);
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "确定放弃先前占领的青龙城城的城主吗");
  EXPECT_EQ(alerts.shown[0].title, "再想想");
  EXPECT_EQ(alerts.shown[0].cancelTitle, "确定放弃");
  // The alert's buttons are turned round: true presses the title button, which backs out, and
  // false presses the cancel button, which goes on with the challenge. The view then gets 201, the
  // city fought for, not 101, the one given up.
  alerts.shown[0].press(true);  // "再想想": nothing opens
  EXPECT_TRUE(views.opened.empty());
  alerts.shown[0].press(false);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "war.uiwarcitywar");
  EXPECT_EQ(views.opened[0].args.at(0).numberOr(0), 201);
}

}  // namespace
}  // namespace wartest

#include "tests/support/pictures.hpp"

namespace wartest {
namespace {

class CityPopupPicture : public CityPopup {
 protected:
  bool withArt() const override { return true; }
};

TEST_F(CityPopupPicture, PictureInOneAndTwoRows) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // 1800 of 3000 fills 60% of the bar before any recovery is added.
  city(201, {{"countryId", Value(2)},
             {"durable", Value(1800)},
             {"durRecoverTime", Value(double(now - 90))},
             {"status", Value(1)},
             {"teamAmt", Value(3)}});
  city(101, {{"countryId", Value(1)}});
  push("warcastellan", {{7,
                         {{"cityId", Value(201)},
                          {"armyPlayerId", Value(88)},
                          {"name", Value("对手")},
                          {"endTime", Value(double(now + 7200))}}}});
  const std::pair<double, const char*> shots[] = {{201, "citywar_popup_two_rows.png"},
                                                  {101, "citywar_popup_one_row.png"}};
  for (const auto& [id, name] : shots) {
    app::MessageDelegate::Reset();
    UIHintCityWar& h = open(id);
    frames(30);
    const engine::render::Image shot = testsupport::shootPicture(made, name);
    EXPECT_TRUE(testsupport::drawnOver(shot, *h.m_panelHint)) << name;
    for (int b : h.shownButtons) EXPECT_TRUE(testsupport::drawnOver(shot, *button(h, b))) << name << " " << b;
    if (id == 201) {
      // The durability bar's filled part, drawn with the shipped fill.
      const engine::Rect bar = bound(h, "pgDurable")->getCascadeBoundingBox();
      // Samples only the left 40% of the bar, well inside the 60% or more that is filled, so the
      // edge of the fill cannot fall into the sample.
      const engine::Rect filled(bar.minX(), bar.minY(), bar.size.width * 0.4f, bar.size.height);
      const engine::render::Rgba fill{90, 200, 110, 255};
      EXPECT_EQ(testsupport::pixelsIn(shot, filled, fill, false, 24), 0) << name;
    }
    app::HintBase::CloseHint();
    frames(30);
  }
}

// The popup opens over the war map's season banner: nothing under it shows
// through its background, which reads as the banner drawn over the popup.
TEST_F(CityPopup, WhatLiesUnderThePopupDoesNotShowThrough) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  city(101, {{"countryId", Value(1)}});
  // The banner's gold text as one block under the whole popup.
  auto banner = engine::ui::Layout::create();
  banner->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  // The gold is far from the expected background: red is 255 against 24. Even 2% showing through
  // would move red by more than 4, the tolerance used below.
  banner->setBackGroundColor(engine::Color3B{255, 214, 60});
  banner->setContentSize(engine::Director::instance().getVisibleSize());
  scene_->addChild(banner);
  UIHintCityWar& h = open(101);
  const engine::render::Image shot = testsupport::shootPicture(made, "citywar_popup_over_banner.png");
  // The panel's right margin: its background alone, no row reaches it.
  const engine::Rect panel = h.m_panelHint->getCascadeBoundingBox();
  // The strip starts 8 inside the right edge and is 6 wide, so it stops 2 short of the edge, and
  // it keeps 4 away from top and bottom.
  const engine::Rect margin(panel.maxX() - 8, panel.minY() + 4, 6, panel.size.height - 8);
  const engine::render::Rgba background{24, 28, 40, 255};
  const int other = testsupport::pixelsIn(shot, margin, background, false, 4);
  // Adds the pixels that differ and those that match, so a strip with no pixels in it fails here;
  // otherwise its zero differing pixels would pass the check below.
  ASSERT_GT(other + testsupport::pixelsIn(shot, margin, background, true, 4), 0);
  EXPECT_EQ(other, 0) << "the popup's background lets the banner through";
}

}  // namespace
}  // namespace wartest
