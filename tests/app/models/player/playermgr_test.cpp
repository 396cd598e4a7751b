// The player model: the lord level table, the level watch and its channel
// reports, the offer a level-up earns and when it shows.

#include "app/models/player/playermgr.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/controls/common/services/payments.hpp"
#include "app/controls/common/services/session.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/player/expline.hpp"
#include "app/models/player/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/payments_stand_in.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/session_stand_in.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using core::Value;
using player::PlayerMgr;

constexpr double kPlayerId = 10001;
const std::string kLevelUp = "4", kRename = "7";

// Only the percentage is clamped. 350 of 200 would be 175 and becomes 100, while the text still
// says 350. A maximum of 0 or less counts as full, which also avoids dividing by it.
TEST(ExpLine, TheBarIsHeldToItsRangeAndALevelWithoutMaximumIsFull) {
  struct Case {
    const char* name;
    double exp;
    // Empty for a level past the table, as GetLevelMaxExp returns it; both texts are then a dash.
    std::optional<double> max;
    double percent;
    const char* expText;
    const char* maxText;
  } cases[] = {
      {"a quarter", 50, 200, 25, "50", "200"},      {"more than the maximum", 350, 200, 100, "350", "200"},
      {"below nothing", -20, 200, 0, "-20", "200"}, {"past the table", 900, std::nullopt, 100, "-", "-"},
      {"a maximum of 0", 30, 0, 100, "30", "0"},    {"a negative maximum", 30, -5, 100, "30", "-5"},
  };
  for (const Case& c : cases) {
    const player::ExpLine line = player::expLineOf(c.exp, c.max);
    EXPECT_EQ(line.percent, c.percent) << c.name;
    EXPECT_EQ(line.exp, c.expText) << c.name;
    EXPECT_EQ(line.max, c.maxText) << c.name;
  }
}

// A level is crossed if the old level is below it and the new one is not: 9 to 10 crosses 10, 10
// to 12 does not. Crossing 10 without a card gives 1, even if 15 is crossed too. Otherwise
// crossing a plan level without the plan gives 2, and failing both the pending offer is returned
// unchanged.
TEST(OfferChoice, TheMonthCardWinsThenTheGrowthPlanElseThePendingOfferStays) {
  // The card at 10, the growth plan at 15, 20, 25 and 30.
  struct Case {
    const char* name;
    double last, level;
    // card: the month card is held. bought: the growth plan is bought.
    bool card, bought;
    std::optional<int> pending, chosen;
  } cases[] = {
      {"crossing the card level", 8, 12, false, false, std::nullopt, 1},
      {"reaching it exactly", 9, 10, false, false, std::nullopt, 1},
      {"starting at it", 10, 12, false, false, std::nullopt, std::nullopt},
      {"both crossed, no card: the card", 8, 16, false, false, std::nullopt, 1},
      {"both crossed with a card: the plan", 8, 16, true, false, std::nullopt, 2},
      {"card and plan held", 8, 30, true, true, std::nullopt, std::nullopt},
      {"plan bought, card level crossed", 8, 12, false, true, std::nullopt, 1},
      {"nothing crossed keeps the pending card", 11, 13, false, false, 1, 1},
      {"the plan replaces a pending card", 14, 15, false, false, 1, 2},
      {"plan bought keeps the pending plan", 14, 15, true, true, 2, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(player::offerAfter(c.last, c.level, c.card, c.bought, c.pending), c.chosen) << c.name;
}

class PlayerModel : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    // The shipped level table is read from the source tree.
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR});
    playerdata::registerPlayerDataMgr();
    player::registerPlayerModels();
    // gameData and card are static and would otherwise carry over from the test before.
    testsupport::ReportsStandIn::gameData.clear();
    testsupport::PaymentsStandIn::card = false;
    standIns_.service<app::Session>(session_).service<app::Payments>(payments_);
    // The running scene. Offers are shown over it, and onScene hangs the named scene nodes below
    // it.
    root_ = engine::Node::create();
    engine::Director::instance().runWithScene(root_);
  }
  void TearDown() override {
    root_ = nullptr;
    testsupport::dropApp(app_);
  }
  void makeApp() {
    // Keeps a second call from replacing the app, and with it the managers a test already holds.
    if (app_) return;
    app_ = app::MyApp::create();
    // The same id under which player() writes its record.
    data().m_nPlayerID = Value(kPlayerId);
  }
  // The manager over a table of three levels (100, 200, 300).
  PlayerMgr& players() {
    if (!app_) {
      standIns_.manager(PlayerMgr::kKey, [](app::MyApp& app, const std::string& key) {
        PlayerMgr::Options o;
        // Answers for the level file only; any other name is reported as missing.
        o.reader = [](std::string_view name) -> std::optional<std::string> {
          if (name != PlayerMgr::kLevelFile) return std::nullopt;
          return std::string("{\n  {100, 200, 300},\n}\n");
        };
        return core::Ref<app::ManagerBase>(core::make<PlayerMgr>(app, key, std::move(o)));
      });
      makeApp();
    }
    return *app_->manager<PlayerMgr>();
  }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  void player(double level, const std::string& name, double exp = 0) {
    testsupport::syncRecords(data(), "player",
                             {{kPlayerId, {{"level", Value(level)}, {"name", Value(name)}, {"exp", Value(exp)}}}});
  }
  const std::vector<std::string>& reports() const { return testsupport::ReportsStandIn::gameData; }
  // Nodes stay on the scene until the test ends, so a second call adds to the first.
  core::Ref<engine::Node> onScene(const std::string& name) {
    core::Ref<engine::Node> n = engine::Node::create();
    n->setName(name);
    root_->addChild(n);
    return n;
  }

  // Members are destroyed in reverse order, so app_ and standIns_ go before the session and
  // payments objects that were handed to standIns_.
  testsupport::ReportsStandIn session_;
  testsupport::PaymentsStandIn payments_;
  testsupport::StandIns standIns_;
  core::Ref<app::MyApp> app_;
  core::Ref<engine::Node> root_;
};

// A level is a position in the row, counted from 1. Zero, negative, fractional and too high levels
// have no maximum, and a call by name gives nil for them.
TEST_F(PlayerModel, TheLevelTableGivesEachLevelsMaximumAndItsLengthIsTheTopLevel) {
  PlayerMgr& m = players();
  struct Case {
    double level;
    std::optional<double> max;
  } cases[] = {{1, 100}, {3, 300}, {4, std::nullopt}, {0, std::nullopt}, {-1, std::nullopt}, {2.5, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(m.GetLevelMaxExp(c.level), c.max) << c.level;
  EXPECT_EQ(m.topLevel(), 3);
  EXPECT_EQ(m.invoke("GetLevelMaxExp", Value(2)), Value(200));
  EXPECT_TRUE(m.invoke("GetLevelMaxExp", Value(9)).isNil());
  EXPECT_EQ(m.member("levelTmpls").asTable().length(), 3u);
}

TEST_F(PlayerModel, TheShippedTableRisesLevelByLevel) {
  makeApp();
  PlayerMgr& m = *app_->manager<PlayerMgr>();
  // Also keeps the loop below from passing on an empty table.
  ASSERT_GT(m.topLevel(), 9) << "the ranking opens at 9";
  // A gap in the table fails as well: its maximum reads as 0, which is not above the level before.
  for (int level = 2; level <= m.topLevel(); ++level)
    EXPECT_GT(m.GetLevelMaxExp(level).value_or(0), m.GetLevelMaxExp(level - 1).value_or(0)) << level;
  EXPECT_EQ(m.GetLevelMaxExp(m.topLevel() + 1), std::nullopt);
}

// The first sighting only stores level and name. After that a rise is reported once however many
// levels it spans, a fall not at all, and a changed name each time, including the change from "-"
// to the first real one.
TEST_F(PlayerModel, TheLevelWatchReportsRisesAndRenamesButNeverAFirstSighting) {
  struct Step {
    double level;
    const char* name;
    std::vector<std::string> reported;  // by this step
  };
  struct Case {
    const char* title;
    std::vector<Step> steps;
  } cases[] = {
      {"a first sighting at any level", {{12, "甲", {}}}},
      {"several levels in one change", {{8, "甲", {}}, {12, "甲", {kLevelUp}}}},
      {"a lower level", {{8, "甲", {}}, {5, "甲", {}}}},
      {"a change of neither", {{8, "甲", {}}, {8, "甲", {}}}},
      {"the first name", {{1, "-", {}}, {1, "甲", {kRename}}}},
      {"a rename and back", {{3, "甲", {}}, {3, "乙", {kRename}}, {3, "甲", {kRename}}}},
      {"a rise and a rename at once", {{3, "甲", {}}, {4, "乙", {kLevelUp, kRename}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    PlayerMgr& m = players();
    // The manager is shared by the cases, so its memory must be cleared. Otherwise the "-" that
    // starts one case would be compared with the name left by the case before and reported as a
    // rename.
    m.onPlayerReset();
    for (const Step& s : c.steps) {
      // Cleared for each step, so that the comparison sees this step's reports alone.
      testsupport::ReportsStandIn::gameData.clear();
      player(s.level, s.name);
      EXPECT_EQ(reports(), s.reported) << s.level << " " << s.name;
    }
    // A lower level is stored too, although it is not reported.
    EXPECT_EQ(m.playerLv, c.steps.back().level);
    EXPECT_EQ(m.playerName, std::string(c.steps.back().name));
  }
}

// The new player arrives at level 20 under another name. Compared with the old 12 this would be a
// rise, a rename and a crossing of 15 that replaces the offer; the reset makes it a first sighting
// instead.
TEST_F(PlayerModel, ASwitchToAnotherPlayerStartsTheWatchAgainAndKeepsTheOffer) {
  PlayerMgr& m = players();
  player(8, "甲");
  player(12, "甲");
  ASSERT_EQ(m.popViewType, player::kOfferMonthCard);
  app::ViewUtil::DispatchPlayerDataChangeImmediately("playerReset");
  EXPECT_FALSE(m.playerLv);
  testsupport::ReportsStandIn::gameData.clear();
  player(20, "乙");
  EXPECT_TRUE(reports().empty()) << "the other player's first sighting";
  EXPECT_EQ(m.popViewType, player::kOfferMonthCard) << "nothing else clears the offer";
}

// The card comes from the payments service, the plan from the presence of a record in its table.
TEST_F(PlayerModel, TheOfferFollowsTheMonthCardAndTheGrowthPlanRecord) {
  struct Case {
    const char* name;
    bool card, bought;
    double from, to;
    std::optional<int> offer;
  } cases[] = {
      {"no card: the card at 10", false, false, 8, 12, player::kOfferMonthCard},
      {"a card: the plan at 15", true, false, 8, 16, player::kOfferGrowthPlan},
      {"both held: nothing", true, true, 8, 30, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerMgr& m = players();
    m.onPlayerReset();
    // onPlayerReset leaves the offer alone, so the one from the case before has to be cleared by
    // hand.
    m.popViewType.reset();
    testsupport::PaymentsStandIn::card = c.card;
    // A record with taken at 0 already counts as bought.
    if (c.bought)
      testsupport::syncRecords(data(), PlayerMgr::kGrowthPlanTable, {{1, {{"taken", Value(0)}}}});
    else
      data().DeletePlayerDataAll(PlayerMgr::kGrowthPlanTable);
    player(c.from, "甲");
    EXPECT_FALSE(m.popViewType) << "a first sighting chooses nothing";
    player(c.to, "甲");
    EXPECT_EQ(m.popViewType, c.offer);
  }
}

TEST_F(PlayerModel, WithoutAPlayerRecordTheWatchChangesNothing) {
  PlayerMgr& m = players();
  m.onPlayerChange();
  EXPECT_FALSE(m.playerLv);
  EXPECT_TRUE(reports().empty());
}

// The offer view as the events feature would make it: it records its
// arguments.
struct OfferView final : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "OfferView"; }
  // Copies the arguments, so they can be compared after the view has been made.
  void onCreate(core::Args args) override { made.emplace_back(args.begin(), args.end()); }
  // Static because the manager makes the view itself; a test clears it before use.
  static inline std::vector<std::vector<Value>> made;
};

// A pending offer waits until a root scene's node is present. A call that shows nothing leaves it
// pending; showing it clears it.
TEST_F(PlayerModel, TheOfferShowsOnceOverARootSceneAndWaitsOutABattle) {
  OfferView::made.clear();
  PlayerMgr& m = players();
  EXPECT_FALSE(m.PopActivityTypeView()) << "nothing pending";
  standIns_.view<OfferView>(PlayerMgr::kOfferView);
  player(8, "甲");
  player(12, "甲");
  onScene("combat.combatscene");
  EXPECT_FALSE(m.PopActivityTypeView()) << "a battle is running";
  EXPECT_EQ(m.popViewType, player::kOfferMonthCard);
  // The combat node is still on the scene, so it is the arrival of the city node that lets the
  // offer through.
  onScene("city.uicity");
  core::Ref<app::ViewBase> shown = m.PopActivityTypeView();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->getParent(), root_.get()) << "over the running scene";
  ASSERT_EQ(OfferView::made.size(), 1u);
  ASSERT_EQ(OfferView::made[0].size(), 2u);
  // The view receives the running scene first and the kind of offer second.
  EXPECT_EQ(OfferView::made[0][0], Value(core::Ref<core::HostObject>(root_)));
  EXPECT_EQ(OfferView::made[0][1], Value(player::kOfferMonthCard));
  EXPECT_FALSE(m.popViewType);
  EXPECT_FALSE(m.PopActivityTypeView()) << "shown once";
  EXPECT_EQ(OfferView::made.size(), 1u);
}

// No view is registered under kOfferView here. Both map scenes would allow the offer, yet the call
// returns nothing and the offer is kept.
TEST_F(PlayerModel, AnOfferWhoseViewIsNotInTheBuildStaysPending) {
  PlayerMgr& m = players();
  player(8, "甲");
  player(12, "甲");
  for (const char* root : {"campaignmap.mapscene", "worldmap.mapscene"}) {
    onScene(root);
    EXPECT_FALSE(m.PopActivityTypeView()) << root;
    EXPECT_EQ(m.popViewType, player::kOfferMonthCard) << root;
  }
  EXPECT_TRUE(m.invoke("PopActivityTypeView").isNil());
}

}  // namespace
