// The castellan line-up: the garrison placed by amount and capped at
// three, cards by kind (deploy-slot order, castellan cells by position,
// own stacks of kinds still owned), dragging past 20 points with Team_Swap
// and the local swap, a refused swap undone, and the challenge.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/views/combat/prepare/uipreparemanypeople.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "tests/app/views/combat/prepare/prepare_fixture.hpp"
#include "tests/app/views/combat/prepare/war_tables.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/unreadable_replies.hpp"

namespace {

using combatprepare::UIPrepareManyPeople;
using combatprepare::UIPrepareManyPeopleNode;
using preparetest::table;
namespace tag = native::MSG_TAG;
namespace rec = combat::records;

// The text starts with a comma and ends with the closing brace because SetUp cuts the last brace
// off troopstest::kSchema and appends this to it. The order of the fields matters: the sync calls
// below give bare values by position, so {5, {77, 900}} in warcastellan means row 5 with cityId 77
// and armyPlayerId 900.
const std::string kWarRows = R"(,
  "wartime": {"fields": [{"name": "oreLevel", "type": "number"}]},
  "warcastellan": {"fields": [{"name": "cityId", "type": "number"}, {"name": "armyPlayerId", "type": "number"}]},
  "warcastellanteam": {"fields": [{"name": "castellanId", "type": "number"}, {"name": "teamPos", "type": "number"},
                                  {"name": "heroTmplId", "type": "number"}, {"name": "heroLevel", "type": "number"},
                                  {"name": "heroStar", "type": "number"}]},
  "warcastellanteamsoldier": {"fields": [{"name": "teamId", "type": "number"}, {"name": "pos", "type": "number"},
                                         {"name": "tmplId", "type": "number"}, {"name": "level", "type": "number"},
                                         {"name": "amount", "type": "number"}, {"name": "star", "type": "number"}]}
})";

// Adds the war tables, the war-map manager and a recorded wait view to the shared preparation
// fixture. Defenders reach the view by two routes: tests of kind 1 fill WarTables::garrison, tests
// of kind 2 sync castellan rows, and both must do so before open().
class Castellan : public preparetest::PrepareFixture {
 protected:
  void SetUp() override {
    PrepareFixture::SetUp();
    // The garrison table and the list of made views are static, so what one test leaves there
    // would be seen by the next.
    preparetest::WarTables::garrison.clear();
    soldierviewtest::MadeView::made.clear();
    more_.view<soldierviewtest::MadeView>(UIPrepareManyPeople::kWaitView);
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    war().setFileReader(preparetest::WarTables::read);
    std::string schema = troopstest::kSchema;
    // Drops the final brace and whatever follows it, leaving the JSON object open for kWarRows to
    // continue and close.
    schema.erase(schema.find_last_of('}'));
    data().setDataStruct(native::playerdata::parseSchema(schema + kWarRows, "war schema"));
    data().resetData();
    // This id comes back as the first value of the challenge message, 404[501,88].
    data().m_nPlayerID = core::Value(501);
    // Kind 1101 gets an own row here while 2101 gets none; CardsByKind relies on that difference
    // to see one stack shown and the other hidden.
    ownRow(1, 1101, 1, 2);
  }
  // Opens the view for target 32 in the given city. With ntype 1 the defenders come from the
  // garrison table, with 2 from the castellan rows. The back function counts its calls in backs
  // and captures the fixture, so the view must not call it after the test ends. The 30 frames let
  // the opening run before a test touches the cards.
  UIPrepareManyPeople& open(int ntype, double city = 77) {
    core::Value back(core::function([this](core::Args) {
      ++backs;
      return core::Value();
    }));
    auto& v =
        make<UIPrepareManyPeople>(UIPrepareManyPeople::kViewName,
                                  {core::Value(core::Ref<core::HostObject>(scene_.get())),
                                   table({{"tmplId", core::Value(32)}}), core::Value(city), core::Value(ntype), back});
    frames(30);
    return v;
  }
  // The amounts the card's cells show, "-" for a hidden cell.
  static std::vector<std::string> cells(UIPrepareManyPeopleNode& card) {
    std::vector<std::string> out;
    for (int j = 1; j <= 5; ++j) {
      engine::Node* holder = at(card, "nodeSoldier", j);
      soldier::UITeamSoldier* cell = nullptr;
      // The holder can have other children, so the cell is picked out by type; a holder with no
      // such child leaves cell null and is reported as "-" like a hidden one.
      for (auto& c : holder->getChildren())
        if ((cell = dynamic_cast<soldier::UITeamSoldier*>(c.get()))) break;
      out.push_back(!visible(holder) || !cell ? "-" : textOf(at(*cell, "labelAmount")));
    }
    return out;
  }
  // Gives the middle of the card's touch node in world coordinates, the space in which touch() is
  // given its points. The node's own size is measured from its corner, hence the conversion.
  static engine::Vec2 centre(UIPrepareManyPeopleNode& card) {
    engine::Node* area = card.GetTouchNode();
    const engine::Size s = area->getContentSize();
    return area->convertToWorldSpace({s.width / 2, s.height / 2});
  }
  // Plays a whole gesture on own slot "from": a press at its centre, a move halfway, a move to the
  // target and the release there. A drag of 20 points therefore reports distances of 10 and then
  // 20.
  void drag(UIPrepareManyPeople& v, int from, engine::Vec2 to) {
    const engine::Vec2 start = centre(*v.card(true, from));
    v.touch(from, UIPrepareManyPeople::Began, start);
    v.touch(from, UIPrepareManyPeople::Moved, {(start.x + to.x) / 2, (start.y + to.y) / 2});
    v.touch(from, UIPrepareManyPeople::Moved, to);
    v.touch(from, UIPrepareManyPeople::Ended, to);
  }
  // Returns the team id the view holds in an own slot, or 0 for an empty one. The count comes
  // first because indexing a map inserts a missing key, which would change the data under test.
  double teamIn(UIPrepareManyPeople& v, int slot) {
    return v.selfTeamData.count(slot) ? soldier::num(v.selfTeamData[slot], "dataId") : 0;
  }
  campaignmap::CampaignMapMgr& war() { return *app_->manager<campaignmap::CampaignMapMgr>(); }
  int backs = 0;

 private:
  testsupport::StandIns more_;
};

TEST_F(Castellan, TheGarrisonFillsThreeSlotsByAmount) {
  preparetest::BattleTeamsStandIn::enemies[1201] = preparetest::enemyTeam(111, {10});
  preparetest::BattleTeamsStandIn::enemies[1202] = preparetest::enemyTeam(222, {20});
  struct Case {
    // Pairs of garrison team id and amount. In the first case two of 1201 and five of 1202 make
    // seven, cut to three: 111, 111, 222. In the last, 99 has no team data yet still takes slot 1,
    // so only two of the four 1201 teams fit.
    std::vector<std::pair<double, double>> garrison;
    std::vector<double> powers;  // per defender slot, 0: empty
  } cases[] = {
      {{{1201, 2}, {1202, 5}}, {111, 111, 222}}, {{{1202, 1}}, {222, 0, 0}}, {{{99, 1}, {1201, 4}}, {0, 111, 111}}};
  double city = 77;
  for (const Case& c : cases) {
    // A city each: the war-map manager keeps a garrison once read.
    preparetest::WarTables::garrison[++city] = c.garrison;
    UIPrepareManyPeople& v = open(1, city);
    for (int j = 1; j <= 3; ++j) {
      const double power = v.armyTeamData.count(j) ? rec::number(v.armyTeamData[j], "fightPower") : 0;
      EXPECT_EQ(power, c.powers[static_cast<std::size_t>(j - 1)]) << j;
      // The card itself stays in place for an empty slot; it is its inner node that is hidden.
      EXPECT_EQ(visible(at(*v.card(false, j), "node")), power > 0) << j;
    }
    v.close();
  }
}

TEST_F(Castellan, CardsByKind) {
  // A garrison team's stacks in deploy-slot order, a later one of a slot winning.
  core::Value garrison = preparetest::enemyTeam(50, {40, 50, 20, 60, 10, 99});
  // Deploy slot of each stack above. Slot 5 is given twice, so 99 replaces 50; slot 3 is not given
  // and leaves no gap. Slots 1, 2, 4, 5 and 6 then read 10, 20, 40, 99, 60 in the five cells.
  const std::vector<double> sorts = {4, 5, 2, 6, 1, 5};
  std::vector<core::Value> stacks = rec::listOf(rec::field(garrison, "soldiers"));
  // The list holds values that share their tables with garrison, so setting "sort" here changes
  // the team that is stored next without writing the list back.
  for (std::size_t i = 0; i < stacks.size(); ++i) stacks[i].asTable().set("sort", core::Value(sorts[i]));
  preparetest::BattleTeamsStandIn::enemies[1201] = garrison;
  preparetest::WarTables::garrison[77] = {{1201, 1}};
  UIPrepareManyPeople& byGarrison = open(1);
  EXPECT_EQ(cells(*byGarrison.card(false, 1)), (std::vector<std::string>{"10", "20", "40", "99", "60"}));

  // A castellan team with stacks at positions 1 and 3.
  sync("warcastellan", {{5, {core::Value(77), core::Value(900)}}});
  // Team 51 belongs to castellan 5 and stands at position 2 with hero 32, so card 2 is filled and
  // card 1 stays empty.
  sync("warcastellanteam", {{51, {core::Value(5), core::Value(2), core::Value(32), core::Value(4), core::Value(1)}}});
  // Each row gives team, position, kind, level, amount and star. Positions 1 and 3 must keep the
  // gap at 2, unlike the garrison's stacks, which close up.
  sync("warcastellanteamsoldier",
       {{61, {core::Value(51), core::Value(1), core::Value(1101), core::Value(1), core::Value(30), core::Value(1)}},
        {62, {core::Value(51), core::Value(3), core::Value(1101), core::Value(1), core::Value(70), core::Value(1)}}});
  // The default city 77 is the cityId of castellan row 5, which is how the view finds this team.
  UIPrepareManyPeople& byCastellan = open(2);
  EXPECT_FALSE(visible(at(*byCastellan.card(false, 1), "node")));
  EXPECT_EQ(cells(*byCastellan.card(false, 2)), (std::vector<std::string>{"30", "-", "70", "-", "-"}));

  // An own team: a kind no longer owned is hidden; a hero gone shows no head.
  team(11, 1, 15);
  // The 25 soldiers are of kind 2101, for which the fixture made no own row, so cell 2 shows "-".
  stackRow(112, 11, 2, 2101, 1, 25);
  // Losing the hero hides only the head; the 15 soldiers are still expected in the first cell.
  drop("hero", 111);
  UIPrepareManyPeople& own = open(2);
  EXPECT_EQ(cells(*own.card(true, 1)), (std::vector<std::string>{"15", "-", "-", "-", "-"}));
  EXPECT_FALSE(visible(at(*own.card(true, 1), "heroHead")));
}

TEST_F(Castellan, DraggingSwapsPastTwentyPointsAndARefusalUndoesIt) {
  team(11, 1, 10);
  team(12, 2, 20);
  UIPrepareManyPeople& v = open(2);
  const engine::Vec2 start = centre(*v.card(true, 1));
  // Twenty points is still a tap.
  drag(v, 1, {start.x, start.y - 20});
  EXPECT_TRUE(sent(tag::Team_Swap).empty());
  EXPECT_TRUE(visible(v.card(true, 1)));
  EXPECT_EQ(v.dragNode(), nullptr);
  // Slot 1 onto the empty slot 3.
  drag(v, 1, centre(*v.card(true, 3)));
  // 220 is the number of Team_Swap, followed by the slot dragged from and the slot dropped on. The
  // view's data has already changed at this point, before the server has answered.
  EXPECT_EQ(sent(tag::Team_Swap), std::vector<std::string>{"220[1,3]"});
  EXPECT_EQ(teamIn(v, 1), 0);
  EXPECT_EQ(teamIn(v, 3), 11);
  EXPECT_FALSE(visible(at(*v.card(true, 1), "node")));
  wire.serverSends(tag::Team_Swap, "");
  // Then slot 2 onto slot 1, and a refusal puts it back.
  drag(v, 2, centre(*v.card(true, 1)));
  // Slot 1 was emptied by the first swap, so team 12 simply moves there until the reply comes.
  EXPECT_EQ(teamIn(v, 1), 12);
  wire.serverSends(tag::Team_Swap, "队伍正在出征");
  // The undo covers the refused swap alone: slot 1 is empty again and 12 is back in slot 2, while
  // team 11 stays in slot 3 from the accepted one.
  EXPECT_EQ(teamIn(v, 1), 0);
  EXPECT_EQ(teamIn(v, 2), 12);
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "队伍正在出征");
  // Dropped on a defender: shown again, nothing sent.
  drag(v, 3, centre(*v.card(false, 1)));
  // The two messages are the earlier swaps; the drop on a defender adds none.
  EXPECT_EQ(sent(tag::Team_Swap).size(), 2u);
  EXPECT_TRUE(visible(v.card(true, 3)));
  // Each defender's holder must still contain exactly one card, so a dragged card left behind
  // there would be noticed.
  for (int j = 1; j <= 3; ++j) {
    int cards = 0;
    for (auto& c : v.card(false, j)->getParent()->getChildren())
      cards += dynamic_cast<UIPrepareManyPeopleNode*>(c.get()) != nullptr;
    EXPECT_EQ(cards, 1) << j;
  }
}

TEST_F(Castellan, ASwapReplyThatDoesNotReadIsLoggedAndUndoesNothing) {
  using Case = testsupport::UnreadableReply;
  // Each case has a name, the reply's fields and the expected end of the log line. The huge number
  // is followed by a good error text, which must not be shown: field 1 decides alone. A 64-bit 0
  // is reported differently from a plain 0.
  const Case cases[] = {
      {"no field", {}, "read of field 1 as a string past the end (0 fields)"},
      {"a number where the error goes", {0.0}, "field 1 is a number, read as a string"},
      {"a huge number where the error goes",
       {1e300, std::string("队伍正在出征")},
       "field 1 is a number, read as a string"},
      {"a 64-bit number where the error goes", {std::int64_t{0}}, "field 1 is a 64-bit number, read as a string"},
  };
  // Set up once for all the cases: the swap changes the view's own data, not the team row, so each
  // newly opened view has team 11 in slot 1 again.
  team(11, 1, 10);
  for (const Case& c : cases) {
    UIPrepareManyPeople& v = open(2);
    // Forgets the previous case's messages, or the exact comparison below would find more than one
    // swap.
    wire.trace.clear();
    drag(v, 1, centre(*v.card(true, 3)));
    ASSERT_EQ(sent(tag::Team_Swap), std::vector<std::string>{"220[1,3]"}) << c.what;
    wire.serverSends(testsupport::replyMessage(tag::Team_Swap, c.fields));
    // The whole list is compared, so a second logged error would fail the case too.
    EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"[combat] the team swap reply is refused: message " +
                                                                  std::to_string(tag::Team_Swap) + ": " + c.error})
        << c.what;
    // An unreadable reply is not taken as a refusal: the local swap stays and no toast appears.
    EXPECT_EQ(teamIn(v, 3), 11) << c.what;
    EXPECT_EQ(teamIn(v, 1), 0) << c.what;
    EXPECT_TRUE(toasts.shown.empty()) << c.what;
    v.close();
    frames(30);
  }
}

TEST_F(Castellan, TheChallengeGoesWithTheWaitDialogAndTheBackFunction) {
  UIPrepareManyPeople& v = open(1, 88);
  tap(at(v, "btnCombat"));
  // The player's id and then the city passed to open().
  EXPECT_EQ(sent(tag::War_CastellanFight), std::vector<std::string>{"404[501,88]"});
  ASSERT_EQ(soldierviewtest::MadeView::made.size(), 1u);
  EXPECT_EQ(soldierviewtest::MadeView::made[0].args.at(2).numberOr(0), 1);
  // The manager must hold the wait dialog itself, beyond the view merely having been made.
  EXPECT_TRUE(war().fightWaitView().isHost());
  EXPECT_EQ(backs, 1);
}

}  // namespace
