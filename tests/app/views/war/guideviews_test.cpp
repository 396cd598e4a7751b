// The war tutorial's popups: its dispatch (none chosen, one chosen, never
// a teleport), the result with the holder the live city record names when
// it opens, the simplified team card through a host, and the war's intro
// (taps before the end ignored, each country's animation, a country
// without one closing on the first tap).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/war/dispatchcard.hpp"
#include "app/views/war/guideviews.hpp"
#include "app/views/war/uiwardispatcharmy.hpp"
#include "app/views/war/uiwardispatchteamnode.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/war/armies_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/name_stand_ins.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace wartest;

// Sets up a player of country 2 whose capital is kCity, with two teams of one hero that both stand
// in city 1202. Tests push records over these to change the holder or move a team.
class GuideViews : public ArmyViews {
 protected:
  void SetUp() override {
    ArmyViews::SetUp();
    push("warcountry", {{2, {{"countryId", Value(2)}, {"homeCity", Value(kCity)}}}});
    cities({{kCity, 2, 0}});
    push("team", {{11, {{"pos", Value(1)}, {"heroId", Value(7)}}}, {12, {{"pos", Value(2)}, {"heroId", Value(7)}}}});
    // Team 11 has a single stack and team 12 has a second one with amount 0. The card test relies
    // on the difference: a missing stack shows an empty text, a stack of zero shows "0".
    push("teamsoldier", {{300, stack(11, 2500000)}, {301, stack(12, 1500)}, {302, stack(12, 0, 2)}});
    // Both stand one road away from the capital.
    for (const double team : {11, 12})
      push("wararmy",
           {{100 + team, {{"teamId", Value(team)}, {"armyPlayerId", Value(kPlayer)}, {"cityId", Value(1202)}}}});
    // One frame lets the pushed records take effect before a test opens a view.
    frames(1);
  }
  // Looks at the scene's direct children only and gives the first of the type, or null.
  template <class T>
  T* found() const {
    for (const auto& c : scene_->getChildren())
      if (auto* k = dynamic_cast<T*>(c.get())) return k;
    return nullptr;
  }
  // Joins the names of the visible controls in a fixed order, so one comparison also catches a
  // control that is shown but should not be.
  static std::string shownRow(war::UIWarDispatchArmy& d) {
    std::string out;
    for (const char* n : {"btClose", "btAutoAdd", "ndDispatch", "ndTrans"})
      if (shown(bound(d, n))) out += std::string(out.empty() ? "" : " ") + n;
    return out;
  }
};

TEST_F(GuideViews, TheDispatchClosesThenCompletesOnceAndNeverTeleports) {
  int completed = 0;
  // The arguments are the parent, the city and the function to call on completion, which here only
  // counts its calls.
  const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(kCity), Value(core::function([&](core::Args) {
                          ++completed;
                          return Value();
                        }))};
  core::Ref<app::ViewBase> v = app_->createView(war::UIWarDispatchTeamGuide::kViewName, core::Args(args, 3));
  frames(30);
  auto* d = dynamic_cast<war::UIWarDispatchTeamGuide*>(v.get());
  ASSERT_TRUE(d && d->opened);
  EXPECT_EQ(d->countryId, 2) << "the player's country";
  EXPECT_EQ(shownRow(*d), "btClose btAutoAdd ndDispatch") << "the own capital, a big city: still no teleport";
  // Teams are already chosen when the popup opens, so one touch on each row clears the choice. The
  // assertion after it secures the starting point for the dispatch with nobody chosen.
  for (auto* row : d->rows) row->onTouch();
  ASSERT_TRUE(d->chosen().empty());
  // With no team chosen the press must do nothing: no completion and the popup still in the scene,
  // even after 30 frames in which a close could have run.
  d->onDispatch();
  frames(30);
  EXPECT_EQ(completed, 0) << "none chosen";
  EXPECT_TRUE(d->getParent());
  d->rows[0]->onTouch();
  d->onDispatch();
  // The second press comes before any frame has run, as in a quick double tap, and must not
  // complete again.
  d->onDispatch();
  EXPECT_EQ(completed, 1) << "once";
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_MoveArmy).empty()) << "nothing of its own is sent";
  // Leaving the scene takes some frames, so the parent is checked only after them; v keeps the
  // view alive for that.
  frames(60);
  EXPECT_FALSE(v->getParent()) << "closed as a popup";
}

TEST_F(GuideViews, TheResultShowsTheHolderOfTheLiveCityRecordAndOnlyCallsItsClose) {
  int closes = 0;
  // Replaces the holder set up by the fixture, country 2, before the view opens. The expected
  // flag3 therefore proves that the live record is read and not the player's own country.
  cities({{kCity, 3, 0}});
  const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(kCity), Value(core::function([&](core::Args) {
                          ++closes;
                          return Value();
                        }))};
  core::Ref<app::ViewBase> v = app_->createView(war::UIWarResultGuide::kViewName, core::Args(args, 3));
  frames(30);
  auto& r = *dynamic_cast<war::UIWarResultGuide*>(v.get());
  auto* flag = dynamic_cast<testsupport::FlagStandIn*>(r.flag());
  ASSERT_TRUE(flag);
  EXPECT_EQ(flag->shown, (std::vector<std::string>{"onUpdate(nation/flag3)"}));
  EXPECT_EQ(flag->cellSize, (engine::Size{0, 0}));
  EXPECT_NE(text(bound(r, "lbWinCountryName")), text(bound(r, "lbCityName")));
  EXPECT_NE(text(bound(r, "lbCityName")).find(app::textField(war().GetWarMapTmpl(kCity), "name")), std::string::npos);
  EXPECT_TRUE(shown(bound(*r.statusView(), "lbDevoteRank")));
  EXPECT_FALSE(shown(bound(r, "btDevoteRank")));
  // With the rank button hidden the close button stands alone, at x = 0 of its row.
  EXPECT_EQ(bound(r, "btClose")->getPosition().x, 0) << "centred";
  testsupport::tapMiddle(*bound(r, "btClose"));
  EXPECT_EQ(closes, 1);
  frames(30);
  EXPECT_TRUE(r.getParent()) << "it does not close itself";
}

TEST_F(GuideViews, TheTutorialCardIsNeverGreyAndTellsWhereTheTeamIs) {
  // The army record id is 100 plus the team, so 111 belongs to team 11, which is left without a
  // record. Team 12 is moved to the capital. Both must still read as stationed.
  data().DeletePlayerData("wararmy", 111);
  push("wararmy", {{112, {{"teamId", Value(12)}, {"armyPlayerId", Value(kPlayer)}, {"cityId", Value(kCity)}}}});
  core::Ref<app::ViewBase> v = app_->createView(war::UIWarDispatchTeamNodeGuide::kViewName);
  scene_->addChild(v);
  frames(2);
  auto& card = *dynamic_cast<war::UIWarDispatchTeamNodeGuide*>(v.get());
  struct Case {
    double team;
    std::string amount1, amount2;
    const char* where;
  };
  for (const Case& c : {Case{11, "2.5M", "", "驻扎于"}, Case{12, "1.5K", "0", "驻扎于"}}) {
    // The entry starts out grey on purpose. The card writes into this same table, which is how the
    // test sees isGray cleared and sel set.
    auto entry = core::Table::map(
        {{Value("data"), Value(data().GetPlayerData("team", c.team))}, {Value("isGray"), Value(true)}});
    card.onUpdate(Value(entry), kCity);
    EXPECT_FALSE(entry->get("isGray").truthy()) << c.team;
    EXPECT_TRUE(entry->get("sel").truthy()) << "chosen by default: " << c.team;
    EXPECT_EQ(text(bound(*bound(card, "soldier", 1), "lbAmt")), c.amount1) << c.team;
    EXPECT_EQ(text(bound(*bound(card, "soldier", 2), "lbAmt")), c.amount2) << c.team;
    // rfind from position 0 tests for a prefix: the place name that follows is left open, and the
    // text is printed on failure.
    EXPECT_EQ(text(bound(card, "lbLocate")).rfind(c.where, 0), 0u) << text(bound(card, "lbLocate"));
    EXPECT_FALSE(shown(bound(card, "lbTired")));
    EXPECT_FALSE(shown(bound(card, "imgBusy")));
    // A touch flips the default choice off in the shared entry.
    card.onTouch();
    EXPECT_FALSE(entry->get("sel").truthy());
  }
  // The same record now has a path and an arrival 60 s ahead, which turns the text from stationed
  // to on the way. The key holds 201 above the low 12 bits and 1202 within them: 201 * 4096 + 1202
  // = 824498.
  push("wararmy", {{112,
                    {{"teamId", Value(12)},
                     {"armyPlayerId", Value(kPlayer)},
                     {"cityId", Value(kCity)},
                     {"pathKey", Value((201 << 12) | 1202)},
                     {"moveEndTime", Value(static_cast<double>(now) + 60)}}}});
  auto entry = core::Table::map({{Value("data"), Value(data().GetPlayerData("team", 12))}});
  card.onUpdate(Value(entry), kCity);
  EXPECT_EQ(text(bound(card, "lbLocate")).rfind("正在前往", 0), 0u) << text(bound(card, "lbLocate"));
}

// ---- the intro ----

class NoTasks final : public task::TaskMgr {
 public:
  using TaskMgr::TaskMgr;
  // Both overrides are empty, so the intro tests run without the real manager's setup and without
  // following a task to another screen.
  void init() override {}
  void DoTaskTmplGoTo(const core::Value&) override {}
};

class WarIntro : public GuideViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    GuideViews::registerMore(s);
    s.manager<NoTasks>(task::TaskMgr::kKey);
  }
  bool withArt() const override { return true; }
  // The local reference ends with the call, so the view then lives by the scene. A test that
  // closes it must first take a reference of its own.
  war::UIWarPlay& open() {
    const Value parent{core::Ref<core::HostObject>(scene_)};
    core::Ref<app::ViewBase> v = app_->createView(war::UIWarPlay::kViewName, core::Args(&parent, 1));
    frames(2);
    return *dynamic_cast<war::UIWarPlay*>(v.get());
  }
};

TEST_F(WarIntro, EachCountryPlaysItsOwnAnimationAndTapsBeforeItsEndAreIgnored) {
  const std::vector<std::pair<double, std::string>> countries = {{1, "ASD"}, {2, "KDY"}, {3, "LWL"},
                                                                 {4, "GRM"}, {5, "FLL"}, {6, "STT"}};
  for (const auto& [country, animation] : countries) {
    push("dsplayerinfo", {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"countryId", Value(country)}}}});
    push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warGuide", Value(2)}}}});
    // Emptied in each round, so the single request expected at the end belongs to this country
    // alone.
    wire.trace.clear();
    war::UIWarPlay& w = open();
    core::Ref<war::UIWarPlay> keep(&w);
    EXPECT_EQ(w.animation(), animation);
    EXPECT_EQ(w.getLocalZOrder(), war::UIWarPlay::kZOrder);
    w.onClose();
    // The same 60 frames are enough for the real close further down, so a view still present here
    // did ignore the tap and is not merely slow to leave.
    frames(60);
    EXPECT_TRUE(w.getParent()) << "a tap during the animation: " << country;
    EXPECT_TRUE(wire.sent(native::MSG_TAG::War_Guide_OverWatch).empty());
    // With the 2 frames from opening and the 60 above, 212 frames have run, by which time each of
    // the six animations must have ended.
    frames(150);
    EXPECT_TRUE(w.ended()) << country;
    w.onClose();
    frames(60);
    EXPECT_FALSE(w.getParent()) << country;
    EXPECT_EQ(wire.sent(native::MSG_TAG::War_Guide_OverWatch).size(), 1u) << "watched: " << country;
    // Answers the request, so the next country's one is not held back as a repeat of an
    // outstanding message.
    reply(native::MSG_TAG::War_Guide_OverWatch, "");
  }
}

TEST_F(WarIntro, ACountryWithoutAnAnimationClosesOnTheFirstTap) {
  // Country 9 is outside the six that have an animation, so the view counts as ended from the
  // start and the first tap already closes it.
  push("dsplayerinfo", {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"countryId", Value(9)}}}});
  war::UIWarPlay& w = open();
  core::Ref<war::UIWarPlay> keep(&w);
  EXPECT_TRUE(w.ended());
  w.onClose();
  frames(60);
  EXPECT_FALSE(w.getParent());
}

TEST_F(GuideViews, PicturesOfTheDispatchAndTheResult) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // The completion function is nil here, as the pictures never press dispatch or close.
  const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(kCity), Value()};
  core::Ref<app::ViewBase> d = app_->createView(war::UIWarDispatchTeamGuide::kViewName, core::Args(args, 3));
  frames(40);
  const engine::render::Image dispatch = testsupport::shootPicture(made, "warguide_dispatch.png");
  EXPECT_TRUE(testsupport::drawnOver(dispatch, *bound(*d, "btDispatch")));
  // Taken out of the scene so that the dispatch does not appear in the picture of the result.
  d->removeFromParent();
  core::Ref<app::ViewBase> r = app_->createView(war::UIWarResultGuide::kViewName, core::Args(args, 3));
  frames(40);
  const engine::render::Image result = testsupport::shootPicture(made, "warguide_result.png");
  EXPECT_TRUE(testsupport::drawnOver(result, *bound(*r, "btClose")));
}

TEST_F(WarIntro, APictureOfTheIntro) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  push("dsplayerinfo", {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"countryId", Value(3)}}}});
  war::UIWarPlay& w = open();
  // No tap is made, so the intro is still open when the picture is taken, 92 frames after opening.
  frames(90);
  const engine::render::Image shot = testsupport::shootPicture(made, "warguide_intro.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(w, "bg")));
}

}  // namespace
