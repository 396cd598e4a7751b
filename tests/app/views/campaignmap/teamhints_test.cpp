// The team tooltips over sample map 1: the owner line, the assassinations
// left (only with a reward, a new day by the date), the panels by slot, and
// the soldier stacks' amounts, bars and full marks.

#include "app/controls/component/portraitutil.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/views/campaignmap/teamhints.hpp"
#include "engine/ui/loading_bar.hpp"
#include "tests/app/views/campaignmap/warcity_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace warcitytest {
namespace {

using campaignmap::HintBattleTeam;
using campaignmap::HintPlayerTeam;

// In seconds, the unit of the clock value the dates below are subtracted from.
constexpr double kDay = 86400;

// Builds the hint's arguments by hand as tables and opens a hint from them; only the player's
// assassination count goes in through pushed data. A test that opens several hints closes each one
// and runs 30 frames before the next, so that two are never up together.
class TeamHints : public WarCityMarkers {
 protected:
  // The override hides the base version, so the base has to be called or its registrations would
  // be lost. The hero, skill and soldier models are added because the teams here refer to
  // templates of heroes and soldiers.
  void registerMore(testsupport::StandIns& s) override {
    WarCityMarkers::registerMore(s);
    hero::registerHeroModels();
    skill::registerSkillModels();
    soldier::registerSoldierModels();
  }
  void SetUp() override {
    WarCityMarkers::SetUp();
    // The keys are country ids. There is no entry 0, so an owner with country 0 can't get its name
    // from this table.
    file("config/place/pkplace", "{[1] = {name = \"青龙国\"}, [2] = {name = \"白虎国\"}}");
  }
  // Without a reward the dropkeyId field is left out altogether, not set to 0, so the hint must
  // take an absent field as no reward.
  static Value owner(double country, bool reward) {
    auto t = core::Table::make();
    t->set("name", Value("对手"));
    t->set("level", Value(15));
    t->set("countryId", Value(country));
    if (reward) t->set("dropkeyId", Value(9));
    return Value(t);
  }
  // A team of hero 101 with stacks (slot, amount, dead) under the prefix.
  static Value team(const std::string& prefix, const std::vector<std::tuple<double, double, double>>& stacks) {
    auto t = core::Table::make();
    t->set("heroTmplId", Value(101));
    t->set("heroStar", Value(2));
    t->set("heroLevel", Value(9));
    auto list = core::Table::make();
    for (const auto& [slot, amount, dead] : stacks) {
      auto s = core::Table::make();
      s->set("pos", Value(slot));
      s->set("tmplId", Value(1101));
      s->set("level", Value(1));
      s->set("star", Value(2));
      s->set("amount", Value(amount));
      // A stack without losses has no deadAmt at all, so the hint has to count a missing field as
      // 0 dead.
      if (dead) s->set("deadAmt", Value(dead));
      list->push(Value(s));
    }
    // The prefix is part of the key: "visit" gives "visitteamsoldier" and "warbattle" gives
    // "warbattleteamsoldier". The same prefix must be handed to open(), or the hint looks for its
    // stacks under another key.
    t->set(prefix + "teamsoldier", Value(list));
    return Value(t);
  }
  // Creates the view by its registered name with the owner, the teams and the prefix in that
  // order, shows it and lets 30 frames pass. The local Ref ends with the call, so the returned
  // reference is good only while the shown hint is held elsewhere; don't use it after CloseHint.
  template <class T>
  T& open(const Value& who, const std::map<int, Value>& teams, const std::string& prefix) {
    auto list = core::Table::make();
    // Teams are set by slot number and not pushed, so slots 1 and 3 leave a gap at 2 instead of
    // moving together.
    for (const auto& [slot, t] : teams) list->set(Value(slot), t);
    const Value args[] = {who, Value(list), Value(prefix)};
    core::Ref<app::ViewBase> v = app_->createView(T::kViewName, core::Args(args, 3));
    auto* hint = dynamic_cast<T*>(v.get());
    hint->ShowHint({300, 320});
    frames(30);
    return *hint;
  }
  // A missing node counts as hidden. A false result therefore doesn't prove that the layout has
  // the node.
  static bool shown(engine::Node* n) { return n && n->isVisible(); }
  // Pushes under the same key 1 each time, so a later case overwrites the count and date of the
  // one before.
  void joiner(double used, double refresh) {
    push("warjoiner", {{1,
                        {{"warPlayerId", Value(kPlayer)},
                         {"countryId", Value(1)},
                         {"assasinAmt", Value(used)},
                         {"assasinRefreshTime", Value(refresh)}}}});
  }
};

TEST_F(TeamHints, OwnerLineWithTheCountryOrTheDarkLegion) {
  const std::pair<double, std::string> cases[] = {{1, "青龙国 对手 Lv.15"}, {0, "黑暗军团 对手 Lv.15"}};
  for (const auto& [country, line] : cases) {
    auto& h = open<HintPlayerTeam>(owner(country, false), {{1, team("visit", {})}}, "visit");
    EXPECT_EQ(textOf(nodeOf(h, "lbName")), line);
    app::HintBase::CloseHint();
    frames(30);
  }
}

TEST_F(TeamHints, AssassinationsLeftOnlyWithARewardAndCountedOnTodaysDate) {
  struct Case {
    const char* what;
    bool reward;
    double used, refresh;
    std::string left;  // "" hidden
  };
  const double today = static_cast<double>(now);
  // The day allows three. One used today leaves 3 - 1 = 2; a count from an earlier date no longer
  // matters and leaves 3. The year-old row would give 2 if only the day of the year were compared.
  // Five used today stops at 0 instead of showing -2.
  const Case cases[] = {
      {"no reward", false, 1, today, ""},
      {"one used today", true, 1, today, "2"},
      {"one used yesterday", true, 1, today - kDay, "3"},
      {"a year ago on the same day of the year", true, 1, today - 365 * kDay, "3"},
      {"more used than the day allows", true, 5, today, "0"},
  };
  for (const Case& c : cases) {
    joiner(c.used, c.refresh);
    frame();
    auto& h = open<HintBattleTeam>(owner(0, c.reward), {{1, team("npc", {})}}, "npc");
    EXPECT_EQ(shown(nodeOf(h, "ndRwd")), !c.left.empty()) << c.what;
    if (!c.left.empty()) {
      EXPECT_EQ(textOf(nodeOf(h, "assasinTimes")), c.left) << c.what;
    }
    app::HintBase::CloseHint();
    frames(30);
  }
}

TEST_F(TeamHints, PanelsBySlotTheHeroInItsClipAndTheMarksHidden) {
  // The team in slot 6 lies beyond the five panels checked below; it is passed in to show that the
  // others still come out right.
  auto& h = open<HintPlayerTeam>(
      owner(2, false), {{1, team("visit", {{1, 10, 0}})}, {3, team("visit", {})}, {6, team("visit", {})}}, "visit");
  const bool expected[] = {true, false, true, false, false};
  // Panels are numbered from 1 and the expectations from 0, hence i - 1.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(shown(app::nodebits::bound(h, "ndTeam", i)), expected[i - 1]) << i;
  engine::Node& first = *app::nodebits::bound(h, "ndTeam", 1);
  EXPECT_EQ(textOf(nodeOf(first, "heroName")), "阿尔文");
  EXPECT_EQ(textOf(nodeOf(first, "heroLevel")), "Lv.9");
  EXPECT_EQ(textOf(nodeOf(first, "heroStarNum")), "2");
  EXPECT_EQ(app::PortraitUtil::ClippingName(nodeOf(first, "heroIcon")), "icon/clipping/herohead.png");
  for (const char* m : {"heroGou", "sprAdd", "heroDot", "cha", "sprNew", "inTeam", "nodeBusy"})
    EXPECT_FALSE(shown(nodeOf(first, m))) << m;
  // Stacks by their slot: slot 1 only.
  EXPECT_TRUE(shown(app::nodebits::bound(first, "vSoldier", 1)));
  EXPECT_FALSE(shown(app::nodebits::bound(first, "vSoldier", 2)));
}

TEST_F(TeamHints, StackAmountsBarsAndTheFullMark) {
  struct Case {
    double amount, dead;
    std::string text;
    float percent;
    bool full;
  };
  // Amounts shorten only above the limit: 1000 stays whole, 1001 becomes 1.0K, and 1000000 is
  // still 1000.0K. The text and the bar use the living: 1500 - 500 = 1000, and 1000 / 1500 is
  // 66.67 percent. With 150 dead of 100 the text shows -50 while the bar stays at 0. An empty
  // stack is not full.
  const Case cases[] = {
      {1000, 0, "1000", 100, true},    {1001, 0, "1.0K", 100, true},
      {1500, 0, "1.5K", 100, true},    {1000000, 0, "1000.0K", 100, true},
      {1000001, 0, "1.0M", 100, true}, {1500, 500, "1000", 66.6667f, false},
      {0, 0, "0", 0, false},           {100, 150, "-50", 0, false},
  };
  for (const Case& c : cases) {
    auto& h = open<HintBattleTeam>(owner(0, false), {{1, team("warbattle", {{2, c.amount, c.dead}})}}, "warbattle");
    engine::Node& stack = *app::nodebits::bound(*app::nodebits::bound(h, "ndTeam", 1), "vSoldier", 2);
    EXPECT_EQ(textOf(nodeOf(stack, "labelAmount")), c.text) << c.amount;
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(nodeOf(stack, "loadingBar"));
    ASSERT_TRUE(bar);
    EXPECT_NEAR(bar->getPercent(), c.percent, 0.01) << c.amount << " " << c.dead;
    EXPECT_EQ(shown(nodeOf(stack, "sprMax")), c.full) << c.amount << " " << c.dead;
    for (const char* m : {"nodeLvUp", "exclamation", "imgSkillMatch"}) EXPECT_FALSE(shown(nodeOf(stack, m))) << m;
    EXPECT_FALSE(shown(nodeOf(*app::nodebits::bound(h, "ndTeam", 1), "ndTired")));
    app::HintBase::CloseHint();
    frames(30);
  }
  // A second argument of zero or less must give 0; a plain floating-point division by zero would
  // hand the bar an infinite percentage.
  EXPECT_EQ(campaignmap::livingPercent(5, 0), 0);
  EXPECT_EQ(campaignmap::livingPercent(5, -1), 0);
}

TEST_F(TeamHints, PictureOfAVisitedPlayersTeams) {
  joiner(0, static_cast<double>(now));
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  engine::Director::instance().runWithScene(scene_);
  // The stacks cover a full one, one at 600 of 800, one shown in millions, and in the second team
  // one with all 40 dead.
  auto& h = open<HintBattleTeam>(
      owner(1, true),
      {{1, team("warbattle", {{1, 1500, 0}, {2, 800, 200}, {3, 1000001, 0}})}, {2, team("warbattle", {{1, 40, 40}})}},
      "warbattle");
  frames(30);
  // The skip stands after the hint was opened and run, so a machine without GL still goes through
  // creation and layout and misses only the drawing.
  if (!made.context) GTEST_SKIP() << "no GL context";
  const engine::render::Image shot = testsupport::shootPicture(made, "teamhint.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *nodeOf(h, "lbName")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::nodebits::bound(h, "ndTeam", 1)));
}

}  // namespace
}  // namespace warcitytest
