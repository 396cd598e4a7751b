// The war-city marker over sample map 1: name and base mark, flag, durable
// and its recovery, the lord plate, the time plate, the siege sign, the
// open-state panel, the tap that opens the popup beside it, pool reuse, the
// command sign and the treasure bubble.

#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/logicglobaldef.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "engine/director.hpp"
#include "engine/render/sprite.hpp"
#include "tests/app/views/campaignmap/warcity_fixture.hpp"
#include "tests/support/touches.hpp"

namespace warcitytest {
namespace {

using app::PortraitUtil::CurAnimaName;
using app::PortraitUtil::SkeletonName;
using app::PortraitUtil::SkeletonPath;

// Counts only the visible glyph nodes, so a node that stays under the name but is hidden does not
// lengthen the result.
std::size_t glyphs(engine::Node* name) {
  std::size_t n = 0;
  for (engine::Node* g : app::ViewUtil::SpriteFrameStrNodes(*name)) n += g->isVisible() ? 1 : 0;
  return n;
}

TEST_F(WarCityMarkers, NameLevelAndBaseMark) {
  cities({{101, 1, 0}, {1102, 1, 0}});
  auto capital = make();
  showAt(*capital, 101);
  auto base = make();
  showAt(*base, 1102);
  EXPECT_EQ(glyphs(nodeOf(*capital, "cityName")), 3u);  // 青龙城, no level
  // The space counts as a glyph too: two characters, one space and the four of "Lv.1" make 7.
  EXPECT_EQ(glyphs(nodeOf(*base, "cityName")), 7u);     // 东关 Lv.1
  EXPECT_FALSE(nodeOf(*capital, "cityNameIcon")->isVisible());
  EXPECT_TRUE(nodeOf(*base, "cityNameIcon")->isVisible());
  EXPECT_TRUE(capital->isVisible());
}

TEST_F(WarCityMarkers, FlagInTheOwnersColourOnlyForCountriesOneToSix) {
  // 0 and 7 lie just outside the range at either end; 1 and 3 lie inside it.
  const std::pair<double, bool> cases[] = {{1, true}, {3, true}, {0, false}, {7, false}};
  for (const auto& [country, shown] : cases) {
    city(1102, {{"countryId", Value(country)}});
    auto m = make();
    showAt(*m, 1102);
    // The flag view has to exist even for a country without a flag, where it is hidden rather than
    // left out.
    ASSERT_TRUE(m->flagView);
    EXPECT_EQ(m->flagView->isVisible(), shown) << country;
    if (shown) {
      const campaignmap::Rgb c = campaignmap::CountryColor(country);
      // The cloth is bound inside the flag's own view, so it is looked up there and not on the
      // marker.
      engine::Node* cloth = app::ViewUtil::BoundNode(*m->flagView, "ndFlag");
      EXPECT_EQ(cloth->getColor().r, c.r);
      EXPECT_EQ(cloth->getColor().b, c.b);
    }
  }
}

// The recovery starts at the current time from a durable of 0, so the text shows exactly what the
// elapsed minutes have added.
TEST_F(WarCityMarkers, DurableRecoversByWholeMinutesAndHidesTheLordMeanwhile) {
  city(101, {{"countryId", Value(1)},
             {"durable", Value(0)},
             {"durRecoverTime", Value(double(now))},
             {"castellanName", Value("城主大人")}});
  auto m = make();
  showAt(*m, 101);  // durable 3000; 1 % a minute
  engine::Node* dur = nodeOf(*m, "nddur");
  struct Step {
    // Seconds added since the previous step, not since the start.
    std::int64_t after;
    float percent;
    const char* text;
    bool shown;
  };
  // The clock stands at 0, 59, 60 and 6000 seconds. 59 seconds hold no whole minute, so nothing is
  // added. 60 seconds give 1 % of 3000, which is 30. 6000 seconds are 100 minutes, which give the
  // full 3000 and hide the durable node.
  const Step steps[] = {
      {0, 0, "0/3000", true}, {59, 0, "0/3000", true}, {1, 1, "30/3000", true}, {99 * 60, 100, "3000/3000", false}};
  for (const Step& s : steps) {
    // Only the clock moves here. No onUpdate follows, so the marker has to refresh the bar and
    // text by itself.
    advance(s.after);
    EXPECT_EQ(percentOf(nodeOf(*m, "lastingBar")), s.percent) << s.text;
    EXPECT_EQ(textOf(nodeOf(*m, "lastingText")), s.text);
    EXPECT_EQ(dur->isVisible(), s.shown) << s.text;
  }
  // Full again: the lord shows, cut to four characters.
  m->onUpdate(m->cityConfig);
  EXPECT_TRUE(nodeOf(*m, "ndCastellan")->isVisible());
  EXPECT_EQ(textOf(nodeOf(*m, "lbCastellanName")), "城主大人");
  // The label hangs in the map's text layer and not under the marker. Hiding the marker therefore
  // does not hide the label with it, and the marker must do that itself.
  EXPECT_EQ(nodeOf(*m, "lbCastellanName")->getParent(), host_->txt.get());
}

TEST_F(WarCityMarkers, ACityWithoutDurableIsFullWithoutNaN) {
  // The test edits the text of the real table and changes one number, so the rest of the map stays
  // as the other tests see it.
  std::string table = *engine::FileUtils::instance().getStringFromFile("config/war/warmap");
  // The search text runs on to the city's name, so it can match only that city's row and not
  // another with the same durable.
  const std::size_t at = table.find("durable = 3000, force = 300, honor = 15, level = 3, name = \"青龙城\"");
  ASSERT_NE(at, std::string::npos);
  // Only the leading "durable = 3000" is replaced; the rest of the matched text stays in the row.
  table.replace(at, std::string("durable = 3000").size(), "durable = 0");
  // The changed table is in place before the marker is made, so the maximum it reads is already 0.
  file("config/war/warmap", table);
  // 0 of 0 would be NaN as a plain quotient. The expected result is a full bar, and a full bar
  // also hides the durable node.
  city(101, {{"countryId", Value(1)}, {"durable", Value(0)}, {"durRecoverTime", Value(double(now))}});
  auto m = make();
  showAt(*m, 101);
  EXPECT_EQ(percentOf(nodeOf(*m, "lastingBar")), 100);
  EXPECT_FALSE(nodeOf(*m, "nddur")->isVisible());
  EXPECT_EQ(textOf(nodeOf(*m, "lastingText")), "0/0");
}

// The recovery time lies 600 seconds back. Ten minutes at 30 each would lift 1500 to 1800, but the
// attacker stops that, so the text must stay at 1500 and the bar at 50.
TEST_F(WarCityMarkers, AttackedShowsTheLiveDurableWithoutRecovery) {
  city(101, {{"countryId", Value(1)},
             {"durable", Value(1500)},
             {"durRecoverTime", Value(double(now - 600))},
             {"attackCountry", Value(2)}});
  auto m = make();
  showAt(*m, 101);
  EXPECT_EQ(textOf(nodeOf(*m, "lastingText")), "1500/3000");
  EXPECT_EQ(percentOf(nodeOf(*m, "lastingBar")), 50);
  // Two more whole minutes pass, enough to show a recovery that wrongly runs on during the attack.
  advance(120);
  EXPECT_EQ(textOf(nodeOf(*m, "lastingText")), "1500/3000");
  EXPECT_FALSE(nodeOf(*m, "ndCastellan")->isVisible());
  // A city under attack plays two effects on separate nodes, so both names are checked.
  EXPECT_EQ(SkeletonName(nodeOf(*m, "ndSkCbt1")), "effect2");
  EXPECT_EQ(SkeletonName(nodeOf(*m, "ndSkCbt2")), "effect1");
}

TEST_F(WarCityMarkers, LordPlateByNameAndAReusedMarkerForASmallCityShowsNone) {
  // Four characters fit whole. Six are cut to three and an ellipsis, which again takes four
  // places. An empty name selects the other plate.
  const std::pair<const char*, const char*> cases[] = {{"", ""}, {"四个字的", "四个字的"}, {"六个字的名字", "六个字…"}};
  for (const auto& [name, shown] : cases) {
    city(101, {{"countryId", Value(1)}, {"durable", Value(3000)}, {"castellanName", Value(name)}});
    auto m = make();
    showAt(*m, 101);
    const bool empty = std::string(name).empty();
    EXPECT_EQ(nodeOf(*m, "ndCastellanEmpty")->isVisible(), empty) << name;
    EXPECT_EQ(nodeOf(*m, "ndCastellan")->isVisible(), !empty) << name;
    // Fetched once and used again after the marker is hidden and reused, so the later checks look
    // at the same label.
    engine::Node* label = nodeOf(*m, "lbCastellanName");
    if (!empty) {
      EXPECT_EQ(textOf(label), shown);
    }
    // anchorB y -60 plus the layout's -14.
    engine::Node* plate = nodeOf(*m, empty ? "ndCastellanEmpty" : "ndCastellan");
    // The offset is checked on whichever plate the case shows, so both plates have to keep the
    // same height.
    EXPECT_FLOAT_EQ(plate->getPosition().y, -74);
    hide(*m);
    // This is checked apart from the marker because the label lives in another layer and would
    // otherwise stay on the map.
    EXPECT_FALSE(label->isVisible());
    // The same marker now takes a small city, which has no lord: neither the filled nor the empty
    // plate may remain from the big one.
    city(1102, {{"countryId", Value(1)}});
    showAt(*m, 1102);
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(nodeOf(*m, "ndCastellan")->isVisible());
    EXPECT_FALSE(nodeOf(*m, "ndCastellanEmpty")->isVisible());
  }
}

TEST_F(WarCityMarkers, TimePlateHolyMonsterMissingProtectionAndNone) {
  auto m = make();
  // A blessing: yellow name, the bar filling toward the end.
  push("holycity", {{1, {{"cityId", Value(1102)}, {"endTime", Value(double(now + 3600))}}}});
  city(1102, {{"countryId", Value(1)}, {"activityType", Value(1)}});
  showAt(*m, 1102);
  EXPECT_TRUE(nodeOf(*m, "timeBg")->isVisible());
  EXPECT_EQ(textOf(nodeOf(*m, "lbTime")), "01:00:00");
  EXPECT_EQ(percentOf(nodeOf(*m, "timeBar")), 50);
  EXPECT_EQ(SkeletonPath(nodeOf(*m, "ndSkHoly")), "skeleton/ui/holycity_blessed");
  // Counts the glyphs that are exactly yellow. Comparing with the full glyph count shows that no
  // glyph kept another colour.
  int yellow = 0;
  app::ViewUtil::ForEachSpriteFrameSpr(*nodeOf(*m, "cityName"), [&](engine::render::SpriteNode& g) {
    yellow += g.getColor().r == 255 && g.getColor().g == 255 && g.getColor().b == 0;
  });
  EXPECT_EQ(yellow, 7);  // 东关 Lv.1
  // A blessing without its record: no plate.
  push("holycity", {});
  data().GetPlayerDataAll("holycity");
  // The city claims a blessing, but no holycity row names it, so there is no end time to count
  // down to and the plate stays hidden.
  city(1103, {{"countryId", Value(1)}, {"activityType", Value(1)}});
  auto missing = make();
  showAt(*missing, 1103);
  EXPECT_FALSE(nodeOf(*missing, "timeBg")->isVisible());
  // A monster siege ahead, then under way after its end (redrawn).
  push("monstercity", {{1, {{"cityId", Value(1104)}, {"endTime", Value(double(now + 1800))}}}});
  city(1104, {{"countryId", Value(1)}, {"activityType", Value(2)}});
  auto monster = make();
  showAt(*monster, 1104);
  EXPECT_EQ(textOf(nodeOf(*monster, "lbTime")), "00:30:00后怪物攻城");
  EXPECT_EQ(percentOf(nodeOf(*monster, "timeBar")), 50);
  // One second past the end. The text changes from the countdown to the siege under way, and the
  // bar goes because nothing is left to measure.
  advance(1801);
  EXPECT_EQ(textOf(nodeOf(*monster, "lbTime")), "怪物攻城中");
  EXPECT_FALSE(nodeOf(*monster, "timeBar")->isVisible());
  // Protection, emptying over the city level's 600 seconds; gone at its end.
  city(1202, {{"countryId", Value(2)}, {"safeEndTime", Value(double(now + 300))}});
  auto safe = make();
  showAt(*safe, 1202);
  EXPECT_EQ(textOf(nodeOf(*safe, "lbTime")), "保护中：00:05:00");
  EXPECT_EQ(percentOf(nodeOf(*safe, "timeBar")), 50);
  // Just past the end of the protection. The plate has to go with the clock alone, as no onUpdate
  // is called.
  advance(301);
  EXPECT_FALSE(nodeOf(*safe, "timeBg")->isVisible());
  // None.
  city(1203, {{"countryId", Value(2)}});
  auto none = make();
  showAt(*none, 1203);
  EXPECT_FALSE(nodeOf(*none, "timeBg")->isVisible());
}

// The same city and the same end time give two different bars, depending only on warStatus. In
// stage one the length runs from the season's start to the end of the protection; in stage two it
// is the city level's own length.
TEST_F(WarCityMarkers, TheMiddleCityInStageOneMeasuresProtectionFromTheSeasonStart) {
  push("wartime", {{1, {{"warTmplId", Value(1)}, {"warStatus", Value(1)}, {"startTime", Value(double(now - 900))}}}});
  city(1500, {{"countryId", Value(0)}, {"safeEndTime", Value(double(now + 900))}});
  auto m = make();
  showAt(*m, 1500);
  EXPECT_EQ(percentOf(nodeOf(*m, "timeBar")), 50);  // 900 left of 1800 since the start
  push("wartime", {{1, {{"warTmplId", Value(1)}, {"warStatus", Value(2)}, {"startTime", Value(double(now - 900))}}}});
  // The season row has changed but the city row has not, so the marker is updated by hand to take
  // in the new stage.
  m->onUpdate(m->cityConfig);
  advance(1);
  // 899 of 600 seconds would be about 150 %, so the bar has to stop at its full length.
  EXPECT_NEAR(percentOf(nodeOf(*m, "timeBar")), 100, 0.5);  // of 600 s: more left than the length
}

TEST_F(WarCityMarkers, SiegeSignByStatusScaledByIcon) {
  struct Case {
    double city, status;
    bool shown;
    float scale;
  };
  // Both non-zero statuses show the sign and 0 hides it. The capital's sign is drawn at 0.7, the
  // smaller cities' at full size.
  const Case cases[] = {{101, 1, true, 0.7f}, {1102, 2, true, 1.0f}, {1103, 0, false, 1.0f}};
  for (const Case& c : cases) {
    city(c.city, {{"countryId", Value(1)}, {"status", Value(c.status)}});
    auto m = make();
    showAt(*m, c.city);
    EXPECT_EQ(nodeOf(*m, "ndSiege")->isVisible(), c.shown) << c.city;
    // Checked for the hidden sign as well, so its scale has to be right before it is ever shown.
    EXPECT_FLOAT_EQ(nodeOf(*m, "ndSiege")->getScale(), c.scale) << c.city;
  }
}

// The panel exists only while the host names this city as the open one. The first update runs
// without that and must not make one.
TEST_F(WarCityMarkers, CapitalPanelWhileOpenInTheMapsLayer) {
  city(101, {{"countryId", Value(1)}, {"durable", Value(3000)}});
  auto m = make();
  showAt(*m, 101);
  EXPECT_FALSE(m->showView);
  host_->openId = 101;
  // A change of openId alone does not draw anything here; the next onUpdate picks it up.
  m->onUpdate(m->cityConfig);
  ASSERT_TRUE(m->showView);
  // The panel sits in the map's interface layer, outside the marker, so the marker has to take it
  // away when it is hidden.
  EXPECT_EQ(m->showView->getParent(), host_->ui.get());
  EXPECT_EQ(textOf(app::ViewUtil::BoundNode(*m->showView, "capitalDesc")), "国家等级2  势力300  排名2");
  // This reference keeps the panel alive after the marker lets go of it, so its parent can still
  // be read at the end.
  core::Ref<app::ViewBase> panel = m->showView;
  m->onUpdate(m->cityConfig);
  EXPECT_EQ(m->showView, panel);  // same layout: kept
  hide(*m);
  EXPECT_EQ(panel->getParent(), nullptr);
}

TEST_F(WarCityMarkers, TapOpensThePopupBesideTheMarkerAndNeverOpensTheMarker) {
  cities({{1102, 1, 0}, {1202, 2, 0}});
  auto left = make();
  showAt(*left, 1102);
  const float w = engine::Director::instance().getVisibleSize().width;
  struct Case {
    float x;
    int direction;
    float dx;
  };
  // A marker left of the middle opens its popup to the right, and one right of the middle opens it
  // to the left, so it points into the screen. The popup's position is shifted 100 towards that
  // side: at x 200 it would stand at 300.
  const Case cases[] = {{w * 0.25f, app::HintBase::RIGHT, 100}, {w * 0.75f, app::HintBase::LEFT, -100}};
  for (const Case& c : cases) {
    left->setPosition(c.x, 300);
    const Value hint = left->onTouch();
    app::HintBase::CloseHint();
    frames(30);
    // Read from the value onTouch returned, so the checks do not depend on the popup still being
    // on the screen after CloseHint.
    auto* popup = hint.isHost() ? dynamic_cast<app::HintBase*>(&hint.asHost()) : nullptr;
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->showDirection, c.direction);
    EXPECT_FLOAT_EQ(popup->showPos->x, c.x + c.dx);
    // The tap must leave the open city alone: a popup beside the marker is not the same as opening
    // it.
    EXPECT_EQ(host_->openId, 0);
    EXPECT_EQ(host_->open, nullptr);
  }
  // One popup for each tap, both for this city.
  EXPECT_EQ(PopupStandIn::made, (std::vector<double>{1102, 1102}));
  // A drag is no tap; a tap through the touch listener takes the touch.
  host_->moved = true;
  testsupport::tapMiddle(*nodeOf(*left, "lyIcon"));
  // Still 2: the drag reached the listener but made no popup.
  EXPECT_EQ(PopupStandIn::made.size(), 2u);
  host_->moved = false;
  testsupport::tapMiddle(*nodeOf(*left, "lyIcon"));
  EXPECT_EQ(PopupStandIn::made.size(), 3u);
  EXPECT_GE(host_->taken, 1);
}

TEST_F(WarCityMarkers, TutorialTapOutsideItsCitiesLightsTheTaskAndToasts) {
  cities({{1102, 1, 0}});
  auto m = make();
  showAt(*m, 1102);
  // Set after the marker is shown, so the tap has to look at the tutorial's state when it happens.
  tutorialMaps(101, 3002);
  const Value hint = m->onTouch();
  // Nil and an empty list together show that the tap stopped before making a popup.
  EXPECT_TRUE(hint.isNil());
  EXPECT_TRUE(PopupStandIn::made.empty());
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back().first, "请先完成【国王任务】");
  EXPECT_FALSE(toasts.shown.back().second);
}

TEST_F(WarCityMarkers, PoolReuseForAnotherCityKeepsNothingOfThePreviousOne) {
  push("wartreasure", {{1, {{"warPlayerId", Value(kPlayer)}, {"cityId", Value(101)}, {"smallIsGet", Value(0)}}}});
  push("warcountry", {{1, {{"countryId", Value(1)}, {"homeCity", Value(101)}, {"signCityId", Value(101)}}}});
  // This city turns on as much as possible at once: durable, battle, siege sign, protection,
  // treasure and command sign. The second city has only an owner, so whatever still shows there
  // comes from the first.
  city(101, {{"countryId", Value(1)},
             {"durable", Value(100)},
             {"durRecoverTime", Value(double(now))},
             {"attackCountry", Value(2)},
             {"status", Value(1)},
             {"safeEndTime", Value(double(now + 100))}});
  city(1104, {{"countryId", Value(1)}});
  auto m = make();
  showAt(*m, 101);
  // These checks come first because a part that was not shown for the first city would prove
  // nothing when it is hidden for the second.
  EXPECT_TRUE(nodeOf(*m, "nddur")->isVisible());
  EXPECT_TRUE(nodeOf(*m, "ndBox")->isVisible());
  EXPECT_TRUE(nodeOf(*m, "lySign")->isVisible());
  EXPECT_TRUE(nodeOf(*m, "ndSiege")->isVisible());
  hide(*m);
  showAt(*m, 1104);
  EXPECT_FALSE(nodeOf(*m, "nddur")->isVisible());
  EXPECT_FALSE(nodeOf(*m, "ndBox")->isVisible());
  EXPECT_FALSE(nodeOf(*m, "lySign")->isVisible());
  EXPECT_FALSE(nodeOf(*m, "ndSiege")->isVisible());
  EXPECT_FALSE(nodeOf(*m, "timeBg")->isVisible());
  // No path means the skeleton itself was removed. A hidden one would still report its path and
  // could come back with the next city.
  EXPECT_EQ(SkeletonPath(nodeOf(*m, "ndSkCbt1")), std::nullopt);
  EXPECT_EQ(SkeletonPath(nodeOf(*m, "ndSign")), std::nullopt);
  EXPECT_EQ(m->cityId, 1104);
}

// ---- command sign ----

TEST_F(WarCityMarkers, SignAndAssemblyAlternateEachSecondSignFirst) {
  city(1202, {{"countryId", Value(2)}});
  // The sign and the assembly name the same city, which is the case where one node has to serve
  // both.
  push("warcountry", {{1,
                       {{"countryId", Value(1)},
                        {"homeCity", Value(101)},
                        {"signCityId", Value(1202)},
                        {"assembleCityId", Value(1202)},
                        {"assembleEndTime", Value(double(now + 100))}}}});
  auto m = make();
  showAt(*m, 1202);
  std::vector<std::string> seen;
  // The animation is read before the frames run, so the first "red" must already be set by showAt.
  // Each 60 frames then move it on by a second.
  for (int i = 0; i < 4; ++i) {
    seen.push_back(m->signAnimation);
    frames(60);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"red", "jijie", "red", "jijie"}));
  // The assembly's end draws the sign again: the mark alone stays.
  advance(101);
  // 101 seconds are past the assembly's end at 100, so the animation has to settle on the sign.
  frames(60);
  EXPECT_EQ(m->signAnimation, "red");
  // A second wait of the same length shows that the alternation has ended and was not just caught
  // on its red turn.
  frames(60);
  EXPECT_EQ(m->signAnimation, "red");
}

TEST_F(WarCityMarkers, SignTapMarchesToAnOwnCityAtPeaceElseEntersTheBattle) {
  struct Case {
    double city, country, attack;
    bool march;
  };
  // Marching needs both conditions. The second case has the right owner but an attacker, the third
  // has no attacker but a foreign owner, and both enter the battle.
  const Case cases[] = {{1102, 1, 0, true}, {1102, 1, 2, false}, {1202, 2, 0, false}};
  for (const Case& c : cases) {
    city(c.city, {{"countryId", Value(c.country)}, {"attackCountry", Value(c.attack)}});
    push("warcountry", {{1, {{"countryId", Value(1)}, {"homeCity", Value(101)}, {"signCityId", Value(c.city)}}}});
    auto m = make();
    showAt(*m, c.city);
    // c is a reference into the array, so the difference of addresses is the case's index. It puts
    // the markers at x 400, 550 and 700, where an earlier one does not cover the next.
    m->setPosition(400 + 150 * (&c - cases), 300);  // on screen, where a finger reaches it
    frames(1);
    ASSERT_TRUE(nodeOf(*m, "lySign")->isVisible());
    // Blue stands on a city of the player's own country, red on another's.
    EXPECT_EQ(m->signAnimation, c.country == 1 ? "blue" : "red");
    // The views and messages pile up over the cases, so both are emptied before the tap to leave
    // only its own effect.
    views.opened.clear();
    wire.trace.clear();
    app::MessageDelegate::Reset();  // the last case's subscription waits for no answer
    testsupport::tapMiddle(*nodeOf(*m, "lySign"));
    frames(1);
    if (c.march)
      EXPECT_EQ(openedViews(), (std::vector<std::string>{"war.uiwardispatchteam"}))
          << (toasts.shown.empty() ? "" : toasts.shown.back().first);
    else
      EXPECT_EQ(battleEnters(), 1u) << c.city << " attacked by " << c.attack;
    wire.trace.clear();
  }
}

// Leaving the tutorial does not bring the sign back by itself; it returns with the next onUpdate.
TEST_F(WarCityMarkers, NoSignDuringTheTutorial) {
  city(1102, {{"countryId", Value(1)}});
  push("warcountry", {{1, {{"countryId", Value(1)}, {"homeCity", Value(101)}, {"signCityId", Value(1102)}}}});
  tutorial().isGuide = true;
  auto m = make();
  showAt(*m, 1102);
  EXPECT_EQ(m->signAnimation, "");
  EXPECT_FALSE(nodeOf(*m, "lySign")->isVisible());
  tutorial().isGuide = false;
  m->onUpdate(m->cityConfig);
  EXPECT_EQ(m->signAnimation, "blue");
}

// ---- treasure bubble ----

TEST_F(WarCityMarkers, BubbleTapChecksInOrder) {
  struct Case {
    // The fields of the treasure row, plus "guideArmy", which is not one of them: it holds the
    // city where the tutorial army stands and is taken out before the push.
    Fields treasure;
    double attack;
    bool army, marching;
    const char* toast;  // none: the season window opens
  };
  // The battle is checked before the army, so the first case is refused although an army is there.
  // An army with time left to march still counts in the third case. With smallNum 0 and status 0
  // only the tutorial army counts; with smallNum 1 it no longer helps.
  const Case cases[] = {
      {{{"smallNum", Value(3)}}, 2, true, false, "交战中无法领取宝箱"},
      {{{"smallNum", Value(3)}}, 0, false, false, "需派遣部队到此城，才可开启宝箱"},
      {{{"smallNum", Value(3)}}, 0, true, true, nullptr},
      // The tutorial's first box counts only its own armies standing in its city.
      {{{"smallNum", Value(0)}, {"status", Value(0)}}, 0, true, false, "需派遣部队到此城，才可开启宝箱"},
      {{{"smallNum", Value(0)}, {"status", Value(0)}, {"guideArmy", Value(3003)}}, 0, false, false, nullptr},
      {{{"smallNum", Value(1)}, {"status", Value(0)}, {"guideArmy", Value(3003)}},
       0,
       false,
       false,
       "需派遣部队到此城，才可开启宝箱"},
  };
  push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warGuide", Value(0)}}}});
  for (const Case& c : cases) {
    Fields t = c.treasure;
    const double guideCity = t.count("guideArmy") ? t["guideArmy"].numberOr(0) : 0;
    t.erase("guideArmy");
    // Armies elsewhere stand for none (a push replaces the table's rows).
    push("warguidearmy", {{3,
                           {{"armyPlayerId", Value(kPlayer)},
                            {"teamId", Value(3)},
                            {"cityId", Value(guideCity ? guideCity : 9999)},
                            {"moveEndTime", Value(0)}}}});
    t["warPlayerId"] = Value(kPlayer);
    t["cityId"] = Value(1104);
    push("wartreasure", {{1, t}});
    city(1104, {{"countryId", Value(1)}, {"attackCountry", Value(c.attack)}});
    push("wararmy", {{7,
                      {{"armyPlayerId", Value(kPlayer)},
                       {"teamId", Value(7)},
                       {"cityId", Value(c.army ? 1104 : 1102)},
                       {"moveEndTime", Value(c.marching ? double(now + 9) : 0.0)}}}});
    auto m = make();
    showAt(*m, 1104);
    // The bubble shows even where the tap will be refused, because the conditions are tested only
    // on the tap.
    ASSERT_TRUE(nodeOf(*m, "ndBox")->isVisible());
    // Cleared last, so a toast raised while the marker was being set up is not taken for the tap's
    // answer.
    toasts.shown.clear();
    m->onTreasureTap();
    if (c.toast) {
      ASSERT_FALSE(toasts.shown.empty()) << c.toast;
      EXPECT_EQ(toasts.shown.back().first, c.toast);
    } else {
      EXPECT_TRUE(toasts.shown.empty());
      ASSERT_FALSE(views.opened.empty());
      EXPECT_EQ(views.opened.back().name, "war.season.uiseason");
      EXPECT_EQ(views.opened.back().args.at(0).numberOr(0), 6);
    }
  }
  // Taken: the bubble goes.
  push("wartreasure", {{1, {{"warPlayerId", Value(kPlayer)}, {"cityId", Value(1104)}, {"smallIsGet", Value(1)}}}});
  frame();
  auto m = make();
  showAt(*m, 1104);
  EXPECT_FALSE(nodeOf(*m, "ndBox")->isVisible())
      << app::numberField(data().GetPlayerDataOne("wartreasure"), "smallIsGet");
}

}  // namespace
}  // namespace warcitytest
