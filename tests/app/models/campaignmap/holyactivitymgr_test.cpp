// The holy-city activity manager: the pushed standing and the scenes told of
// it, the reward tiers of the season, the rank shown, and the ranking
// request with its refused and broken replies.

#include "app/models/campaignmap/holyactivitymgr.hpp"

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/models/login/afterlogin.hpp"
#include "engine/node.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"

namespace campaignmaptest {
namespace {

using Mgr = campaignmap::HolyActiviryMgr;
namespace tag = native::MSG_TAG;

// A scene child of that name that notes each call in the shared list.
class HolyScene final : public engine::Node, public campaignmap::HolyStandingView {
 public:
  // The list is held by reference, so the vector must outlive every scene that can still be told
  // of a push.
  HolyScene(std::string name, std::vector<std::string>& calls) : calls_(calls) { setName(std::move(name)); }
  void onUpdateHoly() override { calls_.push_back(getName()); }

 private:
  std::vector<std::string>& calls_;
};

using Field = native::QelNetMsg::Field;

// Replies and pushes travel through the fixture's wire as real messages, so these tests cover the
// manager's listening and decoding as well as its results.
class HolyTest : public CampaignMapFixture {
 protected:
  // The manager is made by the first call, and only from then on does it hear pushes. That is why
  // some tests call this and drop the result before the first standing.
  Mgr& holy() { return *app_->manager<Mgr>(); }

  // Fields are matched by position and kind. A double, a text and a 64-bit integer are different
  // kinds of field, which the broken cases below rely on.
  static core::Ref<native::QelNetMsg> message(int number, const std::vector<Field>& fields) {
    auto m = native::QelNetMsg::create();
    m->WriteType(number);
    m->fields() = fields;
    return m;
  }
  // The score comes first and the rank second, so {40, 7} means 40 points at rank 7.
  void standing(const std::vector<Field>& fields) { wire.serverSends(message(tag::War_WarHoly_SelfScoreRank, fields)); }
  void rankReply(const std::vector<Field>& fields) { wire.serverSends(message(tag::War_WarHoly_ReqPlyScore, fields)); }

  // Season 1 of map 1 at war level 1; the reward row by city number to group,
  // and the groups as lists of {fromrank, torank}.
  void rewards(const std::string& row, const std::vector<std::pair<int, std::vector<std::pair<int, int>>>>& groups) {
    // The config is written anew by each call, so a test can change the row halfway. Group files
    // that are not passed again stay as an earlier call left them.
    seasonOne();
    file("config/war/warholyconfig", "{[1] = {[1] = " + row + "}}\n");
    for (const auto& [id, tiers] : groups) {
      // The group's id also goes into its dropList, so rows of different groups differ even where
      // their ranks are the same.
      std::string text = "{\n";
      for (const auto& [from, to] : tiers)
        text += "  {fromrank = " + std::to_string(from) + ", torank = " + std::to_string(to) + ", dropList = {{1, 1, " +
                std::to_string(id) + "}}},\n";
      file("config/war/warholyrank/" + std::to_string(id), text + "}\n");
    }
  }
  // "rank/score": the rank as a number, a text, or "none".
  std::string shown() {
    // The rank is a variant: a number, a text or neither. The quotes put around a text keep the
    // number 6 apart from a text such as "6+" in the expected strings.
    const auto [rank, score] = holy().GetPlayerRank();
    std::string r = "none";
    if (const double* n = std::get_if<double>(&rank)) r = core::formatNumber(*n);
    if (const std::string* t = std::get_if<std::string>(&rank)) r = "\"" + *t + "\"";
    return r + "/" + core::formatNumber(score);
  }
  // Entries are written as "playerId:name" in list order, so a comparison checks the order as well
  // as the content.
  std::vector<std::string> ranked() {
    std::vector<std::string> out;
    holy().GetRankList()->forEach([&](const core::Value&, const core::Value& e) {
      out.push_back(core::formatNumber(app::numberField(e, "playerId")) + ":" + app::textField(e, "name"));
    });
    return out;
  }
  // True when at least one captured error contains the text; other errors beside it do no harm.
  bool logged(const std::string& text) {
    bool found = false;
    for (const std::string& e : testsupport::takeErrors()) found = found || e.find(text) != std::string::npos;
    return found;
  }
};

TEST_F(HolyTest, TheTiersOfTheSeasonsRow) {
  // City 1 gives group 7 (two tiers), city 3 group 8 (three): the longer
  // group is visited second, so the last bracket is its own.
  rewards("{[3] = 8, [1] = 7}", {{7, {{1, 1}, {2, 5}}}, {8, {{1, 3}, {4, 10}, {11, 30}}}});
  // The row is written with city 3 first, yet cities are visited in ascending order. List i of the
  // tiers gathers the i-th tier of each group: {1,1} and {1,3}, then {2,5} and {4,10}, then
  // {11,30} alone. Group 7 sets the first two brackets and group 8 adds just the third, so ranks 6
  // to 10 lie in no bracket.
  const std::optional<Mgr::RewardList> r = holy().GetRewardList();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->cityNums, (std::vector<double>{1, 3}));
  ASSERT_EQ(r->tiers.size(), 3u);
  EXPECT_EQ(r->tiers[0].size(), 2u);
  EXPECT_EQ(app::numberField(r->tiers[0][0], "torank"), 1) << "group 7 first";
  EXPECT_EQ(app::numberField(r->tiers[0][1], "torank"), 3);
  EXPECT_EQ(r->tiers[2].size(), 1u) << "the extra tier makes a list of its own";
  EXPECT_EQ(r->brackets, (std::vector<std::pair<double, double>>{{1, 1}, {2, 5}, {11, 30}}));
  EXPECT_EQ(r->lastStart, 11);

  // The longer group first: the shorter one changes nothing of the brackets.
  rewards("{[1] = 8, [3] = 7}", {});
  const std::optional<Mgr::RewardList> again = holy().GetRewardList();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->brackets, (std::vector<std::pair<double, double>>{{1, 3}, {4, 10}, {11, 30}}));
  EXPECT_EQ(again->lastStart, 11);
  // Two groups of one length: the first visited one's last tier.
  rewards("{[1] = 7, [2] = 9}", {{9, {{1, 2}, {3, 8}}}});
  // Group 7 is visited first and ends with {2,5}, so the last start is 2. Group 9 is no longer
  // than it, so its {3,8} does not count.
  EXPECT_EQ(holy().GetRewardList()->lastStart, 2);
}

TEST_F(HolyTest, NoSeasonOrNoRowGivesNoTiers) {
  EXPECT_FALSE(holy().GetRewardList()) << "no season";
  seasonOne();
  // Each row here agrees with season one in one of its two outer keys, so a lookup that checked a
  // single key would wrongly find tiers.
  file("config/war/warholyconfig", "{[1] = {[2] = {[1] = 7}}, [2] = {[1] = {[1] = 7}}}\n");
  EXPECT_FALSE(holy().GetRewardList()) << "rows of other levels and maps only";
}

TEST_F(HolyTest, TheRankShown) {
  // M is the start of the last bracket. Group 7 is the longer one and its third tier starts at 6.
  // Ranks up to 6 show as numbers and a higher one as "6+", but with a score of 0 a rank past M
  // shows as none, while rank 6 still shows.
  rewards("{[1] = 7, [3] = 8}", {{7, {{1, 1}, {2, 5}, {6, 20}}}, {8, {{1, 3}, {4, 10}}}});  // M = 6
  EXPECT_EQ(shown(), "none/0") << "no push yet";
  const struct {
    double score, rank;
    std::string shown;
  } cases[] = {
      {40, 1, "1/40"}, {40, 6, "6/40"}, {40, 7, "\"6+\"/40"}, {0, 7, "none/0"}, {0, 6, "6/0"},
  };
  for (const auto& c : cases) {
    standing({c.score, c.rank});
    EXPECT_EQ(shown(), c.shown) << c.score << " points at " << c.rank;
  }
}

TEST_F(HolyTest, WithoutARewardRowThePushedRankShowsWhileThereIsAScore) {
  seasonOne();
  file("config/war/warholyconfig", "{[1] = {[2] = {[1] = 7}}}\n");
  // Makes the manager before the push, which would otherwise be lost.
  holy();
  // With no tiers there is no M to cut the rank at, so 130 shows as a plain number; a score of 0
  // hides it.
  standing({25.0, 130.0});
  EXPECT_EQ(shown(), "130/25");
  standing({0.0, 130.0});
  EXPECT_EQ(shown(), "none/0");
}

TEST_F(HolyTest, EachPushReplacesTheStandingAndTellsTheOpenBattleScenes) {
  std::vector<std::string> calls;
  engine::Director::instance().runWithScene(engine::Node::create());
  engine::Director::instance().step(0.01f);
  // The running scene is dereferenced at once, so it has to be in place by now; the director is
  // stepped first for that reason.
  engine::Node& scene = *engine::Director::instance().getRunningScene();
  // Added in the other order, and the gate-fall scene beside them, which is
  // never told; a field scene below another node is no direct child.
  scene.addChild(core::make<HolyScene>(Mgr::kBeforeBattleView, calls));
  scene.addChild(core::make<HolyScene>("war.uiwarbattle", calls));
  scene.addChild(core::make<HolyScene>(Mgr::kFieldBattleView, calls));
  holy();
  standing({10.0, 3.0});
  // The field scene is told first although it was added last: the order is the manager's own and
  // does not follow the order of the children.
  EXPECT_EQ(calls, (std::vector<std::string>{Mgr::kFieldBattleView, Mgr::kBeforeBattleView}));
  standing({12.0, 2.0});
  ASSERT_TRUE(holy().standing());
  EXPECT_EQ(holy().standing()->score, 12);
  EXPECT_EQ(holy().standing()->rank, 2);
  // Two pushes, each telling two scenes, make four calls. The third scene adds none.
  EXPECT_EQ(calls.size(), 4u);

  scene.removeAllChildren();
  auto holder = engine::Node::create();
  scene.addChild(holder);
  // The name is one that was told above; only the depth differs, so the unchanged count shows that
  // the search stops at direct children.
  holder->addChild(core::make<HolyScene>(Mgr::kFieldBattleView, calls));
  standing({13.0, 2.0});
  EXPECT_EQ(calls.size(), 4u);
  EXPECT_EQ(holy().standing()->score, 13) << "a push with no scene open only keeps the standing";
}

TEST_F(HolyTest, ABrokenPushKeepsTheStanding) {
  holy();
  // The good standing to be kept. The broken cases carry 11 or 2 in their valid half, so storing
  // half a push would show against 10 and 3.
  standing({10.0, 3.0});
  const struct {
    const char* name;
    std::vector<Field> fields;
  } cases[] = {
      {"no fields", {}},
      {"the rank missing", {Field(11.0)}},
      {"a text for the rank", {Field(11.0), Field(std::string("2"))}},
      {"a text for the score", {Field(std::string("11")), Field(2.0)}},
      {"an infinite score", {Field(std::numeric_limits<double>::infinity()), Field(2.0)}},
  };
  for (const auto& c : cases) {
    standing(c.fields);
    EXPECT_TRUE(logged("War_WarHoly_SelfScoreRank refused")) << c.name;
    EXPECT_EQ(holy().standing()->score, 10) << c.name;
    EXPECT_EQ(holy().standing()->rank, 3) << c.name;
  }
  standing({Field(std::int64_t{15}), Field(std::int64_t{1})});
  EXPECT_EQ(holy().standing()->score, 15) << "64-bit numbers are numbers";
}

TEST_F(HolyTest, PushesBeforeTheFirstUseAreHeardOnceMadeAtLogin) {
  standing({10.0, 3.0});
  // This is the first use in the test, so the manager is made after the push has already gone by.
  EXPECT_FALSE(holy().standing()) << "made on first use, the push was lost";
}

TEST_F(HolyTest, TheLoginMakesTheManagerSoTheFirstPushIsKept) {
  // The login steps have to run before the push. Nothing else in this test makes the manager
  // earlier.
  login::runAfterLoginSteps(*app_);
  standing({10.0, 3.0});
  ASSERT_TRUE(holy().standing());
  EXPECT_EQ(holy().standing()->rank, 3);
}

TEST_F(HolyTest, TheRankingReplyReplacesTheListAndHandsItOver) {
  std::vector<core::Ref<core::Table>> handed;
  holy().ReqCurrentRank([&](const core::Ref<core::Table>& list) { handed.push_back(list); });
  // Asked while the first request is still waiting. Both callbacks append to the same vector, so
  // its size of 1 below shows that a single one of them ran.
  holy().ReqCurrentRank([&](const core::Ref<core::Table>& list) { handed.push_back(list); });
  EXPECT_EQ(wire.sent(tag::War_WarHoly_ReqPlyScore), std::vector<std::string>{"429[]"})
      << "a second request before the reply sends nothing";
  // An empty error text means success. Then come the count and four fields for each entry, among
  // them the player id, the name and the score, so a count of 2 needs eight more fields.
  rankReply({std::string(""), 2.0, 7.0, std::string("甲"), 90.0, 1.0, 8.0, std::string("乙"), 80.0, 2.0});
  EXPECT_EQ(ranked(), (std::vector<std::string>{"7:甲", "8:乙"}));
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].get(), holy().GetRankList().get()) << "the kept list itself";
  // The list counts from 1, so key 2 is the second entry.
  EXPECT_EQ(app::numberField(holy().GetRankList()->get(core::Value(2)), "score"), 80);

  // The callback may be left out, and a new request is allowed now that the reply has come.
  holy().ReqCurrentRank();
  rankReply({std::string(""), 0.0});
  EXPECT_TRUE(ranked().empty()) << "an empty ranking replaces the list too";
}

TEST_F(HolyTest, RefusedAndBrokenRankingRepliesKeepTheList) {
  holy().ReqCurrentRank();
  // Leaves one known entry, 7:甲. The broken entries below use player 8, so a list replaced by
  // mistake would be noticed.
  rankReply({std::string(""), 1.0, 7.0, std::string("甲"), 90.0, 1.0});
  const struct {
    const char* name;
    std::vector<Field> fields;
    const char* toast;
  } cases[] = {
      {"refused", {std::string("活动未开启")}, "活动未开启"},
      {"no fields", {}, nullptr},
      {"a number for the error text", {0.0, 1.0}, nullptr},
      {"no count", {std::string("")}, nullptr},
      {"a count beyond its entries", {std::string(""), 2.0, 8.0, std::string("乙"), 80.0, 2.0}, nullptr},
      {"a count that is no whole number", {std::string(""), 0.5}, nullptr},
      {"a negative count", {std::string(""), -1.0}, nullptr},
      {"a number for the name", {std::string(""), 1.0, 8.0, 9.0, 80.0, 2.0}, nullptr},
      {"a text for the score", {std::string(""), 1.0, 8.0, std::string("乙"), std::string("80"), 2.0}, nullptr},
  };
  // A reply is taken whole or not at all. The count of 2, for example, is followed by four fields
  // where eight are needed, and the good first entry is not kept either.
  for (const auto& c : cases) {
    bool called = false;
    // Clears what the case before showed, so a toast seen below belongs to this reply.
    toasts.shown.clear();
    holy().ReqCurrentRank([&](const core::Ref<core::Table>&) { called = true; });
    rankReply(c.fields);
    EXPECT_FALSE(called) << c.name;
    EXPECT_EQ(ranked(), std::vector<std::string>{"7:甲"}) << c.name;
    // A text in the first field is the server's refusal and is shown to the player. A malformed
    // reply shows nothing and goes to the log instead.
    if (c.toast) {
      EXPECT_EQ(toasts.shown, (std::vector<std::pair<std::string, bool>>{{c.toast, false}})) << c.name;
    } else {
      EXPECT_TRUE(toasts.shown.empty()) << c.name;
      EXPECT_TRUE(logged("War_WarHoly_ReqPlyScore reply refused")) << c.name;
    }
  }
}

}  // namespace
}  // namespace campaignmaptest
