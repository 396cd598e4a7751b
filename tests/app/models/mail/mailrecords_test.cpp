// The mail records as the mail views read them: type bits, the fold of
// ex-param texts, the own side of a battle, the entries a report shows and
// the order of a report's battles.

#include "app/models/mail/mailrecords.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/json.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/player_records_test.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace {

using Fields = std::map<std::string, core::Value>;
using drop::Drop;

// A missing table becomes "absent", so a fold that read nothing differs from one that gave an
// empty table. Tables keyed 1..n are written as JSON arrays, and keys keep the order in which they
// were first set, so expected strings depend on that order.
std::string json(const core::Ref<core::Table>& t) { return t ? core::writeJson(core::Value(t)) : "absent"; }

// Starts from no tree and passes each result into the next fold, as the texts of one mail are
// joined. The result stays null when none of the texts could be read.
core::Ref<core::Table> foldAll(const std::vector<std::string>& texts) {
  core::Ref<core::Table> item;
  for (const std::string& t : texts) item = mail::foldExParam(t, item);
  return item;
}

// One number packs several values: 4 + (2 << 8) = 516 gives category 4 and sub-type 2. Bit 16
// makes a mail count as taken whatever its status, and bit 17 disturbs neither category nor
// sub-type. A type that is negative or fractional gives category 0 and sub-type 1.
TEST(MailTypeBits, CategorySubTypeAndTheLockedFlag) {
  const struct {
    double type, status;
    int category, subType;
    bool taken;
  } cases[] = {
      {4, 0, 4, 1, false},             // sub-type 0 is a letter
      {4 + (2 << 8), 0, 4, 2, false},  // an invitation
      {3, 1, 3, 1, true},              // status bit 0
      {3, 2, 3, 1, false},             // another status bit is not taken
      {3 + (1 << 16), 0, 3, 1, true},  // locked attachments count as taken
      {2 + (1 << 16) + (1 << 17), 0, 2, 1, true},
      {-1, 0, 0, 1, false},  // no whole number in range: no bits
      {4.5, 0.5, 0, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(mail::categoryOf(c.type), c.category);
    EXPECT_EQ(mail::subTypeOf(c.type), c.subType);
    EXPECT_EQ(mail::mailTaken(c.type, c.status), c.taken);
  }
}

// Maps present on both sides are merged key by key; where either side is a plain value, the later
// text wins. A text that cannot be read as one table of plain data is dropped whole, so the tree
// built so far stays as it was.
TEST(MailExItemFold, TextsAreReadAsDataAndMergedInPlace) {
  const struct {
    const char* name;
    std::vector<std::string> texts;
    const char* expected;
  } cases[] = {
      {"one team over two texts",
       {"{atkTeam={[1]={soldiers={[1]=7}}}}", "{atkTeam={[1]={weapons={[1]=9}}}}"},
       R"({"atkTeam":[{"soldiers":[7],"weapons":[9]}]})"},
      {"a map replaces a number", {"{a=1,b=2}", "{a={x=1}}"}, R"({"a":{"x":1},"b":2})"},
      {"a number replaces a map", {"{a={x=1},b=2}", "{a=5}"}, R"({"a":5,"b":2})"},
      {"a later leaf wins", {"{a=1}", "{a=2}"}, R"({"a":2})"},
      {"an empty text leaves the tree", {"{a=1}", ""}, R"({"a":1})"},
      {"a blank text leaves the tree", {"{a=1}", "  \n\t "}, R"({"a":1})"},
      {"not a table leaves the tree", {"{a=1}", "a=2"}, R"({"a":1})"},
      {"a bare number is not a table", {"{a=1}", "5"}, R"({"a":1})"},
      {"a function literal reads as nothing", {"{a=1}", "{a=function() return 2 end}"}, R"({"a":1})"},
      {"a call reads as nothing", {"{a=1}", "{a=os.exit(1)}"}, R"({"a":1})"},
      {"two tables read as nothing", {"{a=1}", "{a=2}{b=3}"}, R"({"a":1})"},
      {"folding into nothing gives the text's tree", {"{b='x'}"}, R"({"b":"x"})"},
      {"nothing read stays absent", {"", "junk"}, "absent"},
      {"bare values take 1..n, a trailing comma", {"{ 'a', \"b\", }"}, R"(["a","b"])"},
      {"single quotes with an escaped quote", {R"({n='it\'s "x"'})"}, R"({"n":"it's \"x\""})"},
      {"booleans and negative fractions", {"{a=true,b=false,c=-1.5e1}"}, R"({"a":true,"b":false,"c":-15})"},
  };
  // The case name is printed on failure, since the JSON alone does not tell which rule was broken.
  for (const auto& c : cases) EXPECT_EQ(json(foldAll(c.texts)), c.expected) << c.name;

  // The returned table is the one passed in, so whoever else holds that tree sees the new keys
  // too.
  core::Ref<core::Table> tree = mail::foldExParam("{a=1}", nullptr);
  EXPECT_EQ(mail::foldExParam("{b=2}", tree).get(), tree.get()) << "the merge is in place";
}

// 4294967297 is 2^32 + 1. A reader that went through a float would give 4294967296, and the
// player's own team would not be recognised.
TEST(MailExItemFold, ALargePlayerIdReadsExactly) {
  core::Ref<core::Table> t = mail::foldExParam("{atkTeam={[1]={playerId=4294967297}}}", nullptr);
  ASSERT_TRUE(t);
  // The key is the number 1, because the text writes [1]; a string "1" would be a different key.
  const core::Value team = t->get("atkTeam").asTable().get(1.0);
  EXPECT_EQ(team.asTable().get("playerId").asNumber(), 4294967297.0);
  EXPECT_NE(team.asTable().get("playerId").asNumber(), 4294967296.0);
}

// A text nested 5000 deep must be refused like any unreadable one, leaving {"b":1}, instead of
// using up the call stack.
TEST(MailExItemFold, TheReaderKeepsItsDepthLimit) {
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "{a=";
  deep += "1";
  // As many closing braces as opening ones, so the text is well formed and its depth is the one
  // reason to refuse it.
  for (int i = 0; i < 5000; ++i) deep += "}";
  EXPECT_EQ(json(mail::foldExParam(deep, mail::foldExParam("{b=1}", nullptr))), R"({"b":1})");
}

// Fixture for the tests that look records up in the player's data. The player id is set because
// server-wide status is kept per player; at 2^32 + 1 it also shows up any narrowing.
class MailRecords : public testsupport::PlayerRecordsTest {
 protected:
  void SetUp() override {
    PlayerRecordsTest::SetUp();
    data().m_nPlayerID = core::Value(kMe);
  }
  static constexpr double kMe = 4294967297.0;
};

TEST_F(MailRecords, ServerWideStatusIsZeroWithoutARecord) {
  // Status 5 is 4 + 1: bit 0 says taken and bit 2 says deleted, so both tests hold. Record 2
  // belongs to player 7 and must not be picked up for mail 11, which therefore reads as 0, like
  // mail 12 with no record at all.
  push("dsmailstatus",
       {{1, {{"mailId", core::Value(10)}, {"mailPlayerId", core::Value(kMe)}, {"status", core::Value(5)}}},
        {2, {{"mailId", core::Value(11)}, {"mailPlayerId", core::Value(7)}, {"status", core::Value(4)}}}});
  EXPECT_EQ(mail::dsMailStatus(data(), 10), 5);
  EXPECT_TRUE(mail::dsMailTaken(5));
  EXPECT_TRUE(mail::dsMailDeleted(5));
  EXPECT_EQ(mail::dsMailStatus(data(), 11), 0) << "another player's state is not mine";
  EXPECT_EQ(mail::dsMailStatus(data(), 12), 0);
  EXPECT_FALSE(mail::dsMailTaken(0));
  EXPECT_FALSE(mail::dsMailDeleted(0));
}

TEST_F(MailRecords, AMailFoldsItsTextsInAscendingRecordId) {
  // Pushed out of order: the fold is by id, so the later record's leaf wins.
  push("mailexitemparam", {{32, {{"mailId", core::Value(5)}, {"val", core::Value("{result=2,b=1}")}}},
                           {31, {{"mailId", core::Value(5)}, {"val", core::Value("{result=1,a=1}")}}},
                           {33, {{"mailId", core::Value(6)}, {"val", core::Value("{other=1}")}}},
                           {34, {{"mailId", core::Value(5)}, {"val", core::Value("broken")}}}});
  // Record 31 gives result=1 and a=1, then 32 overwrites result with 2 and adds b. Record 33
  // belongs to mail 6, and the unreadable text of 34 is skipped without spoiling the rest.
  EXPECT_EQ(json(mail::mailExItem(data(), 5)), R"({"result":2,"a":1,"b":1})");
  EXPECT_EQ(json(mail::mailExItem(data(), 7)), "absent") << "a mail without texts has no ex item";
  // Battle details follow the same rule with their own record kind and key field: record 1 is
  // folded first, then record 2 replaces x and leaves y.
  push("maildetailexparam", {{2, {{"mailDetailId", core::Value(9)}, {"val", core::Value("{x=2}")}}},
                             {1, {{"mailDetailId", core::Value(9)}, {"val", core::Value("{x=1,y=1}")}}}});
  EXPECT_EQ(json(mail::detailExItem(data(), 9)), R"({"x":2,"y":1})");
}

// Records 3 and 4 share time 200 and are pushed with 4 first. The larger id goes first, so the
// order does not hang on how the records arrived. Record 5 is the newest but has another exTag, so
// it is not part of this report.
TEST_F(MailRecords, ABattlesOrderIsNewestFirstAndFixedOnEqualTimes) {
  push("maildetail", {{1, {{"exTag", core::Value("t")}, {"time", core::Value(100)}}},
                      {2, {{"exTag", core::Value("t")}, {"time", core::Value(300)}}},
                      {4, {{"exTag", core::Value("t")}, {"time", core::Value(200)}}},
                      {3, {{"exTag", core::Value("t")}, {"time", core::Value(200)}}},
                      {5, {{"exTag", core::Value("u")}, {"time", core::Value(900)}}}});
  std::vector<double> ids;
  for (const core::Value& r : mail::reportBattles(data(), "t")) ids.push_back(app::numberField(r, "dataId"));
  EXPECT_EQ(ids, (std::vector<double>{2, 4, 3, 1}));
}

// Type 1002 entries go to the losses and the others to the rewards; item 5 belongs to mail 6 and
// is in neither. The rewards come out sorted, with type 13 ahead of type 1 although its record was
// pushed later.
TEST_F(MailRecords, AttachmentsSplitLossesFromRewards) {
  push(
      "tempmailitem",
      {{1,
        {{"mailId", core::Value(5)},
         {"type", core::Value(1002)},
         {"param", core::Value(301)},
         {"value", core::Value(4)}}},
       {2,
        {{"mailId", core::Value(5)}, {"type", core::Value(1)}, {"param", core::Value(3)}, {"value", core::Value(50)}}},
       {3,
        {{"mailId", core::Value(5)},
         {"type", core::Value(1002)},
         {"param", core::Value(999)},
         {"value", core::Value(1)}}},
       {4,
        {{"mailId", core::Value(5)}, {"type", core::Value(13)}, {"param", core::Value(0)}, {"value", core::Value(9)}}},
       {5,
        {{"mailId", core::Value(6)}, {"type", core::Value(1)}, {"param", core::Value(2)}, {"value", core::Value(1)}}}});
  // Stands for the soldier template lookup: 999 is the one id without a template.
  const auto known = [](double id) { return id != 999; };
  const mail::Attachments a = mail::reportAttachments(data(), "tempmailitem", 5, known);
  EXPECT_EQ(a.rewards, (std::vector<Drop>{{13, 0, 9}, {1, 3, 50}}));
  EXPECT_EQ(a.losses, (std::vector<Drop>{{1002, 301, 4}})) << "a loss of a missing soldier template is left out";
  // The record kind is a parameter, and nothing was pushed under "mailitem", so the same mail id
  // finds no rewards there.
  EXPECT_TRUE(mail::reportAttachments(data(), "mailitem", 5, known).rewards.empty());
}

// Teams of one side as a list of playerIds (0: someone else).
core::Value teams(std::vector<double> owners) {
  // Positions start at 1, and each team stores its own position as teamId, so a test can read back
  // which slot was picked.
  core::Ref<core::Table> list = core::Table::make();
  for (std::size_t i = 0; i < owners.size(); ++i)
    list->set(core::Value(static_cast<double>(i + 1)),
              core::Value(core::Table::map({{core::Value("playerId"), core::Value(owners[i])},
                                            {core::Value("teamId"), core::Value(static_cast<double>(i + 1))}})));
  return core::Value(list);
}
// Loss maps parallel to the teams, each {[1]={tmplId=tag}} (0: no map).
core::Value deads(std::vector<double> tags) {
  // A tag of 0 leaves its position unset, but later ones keep their number: {0, 12} fills only
  // position 2. The maps thus stay parallel to the teams.
  core::Ref<core::Table> list = core::Table::make();
  for (std::size_t i = 0; i < tags.size(); ++i)
    if (tags[i] != 0)
      list->set(
          core::Value(static_cast<double>(i + 1)),
          core::Value(core::Table::map(
              {{core::Value(1.0), core::Value(core::Table::map({{core::Value("tmplId"), core::Value(tags[i])},
                                                                {core::Value("deadAmount"), core::Value(1.0)}}))}})));
  return core::Value(list);
}
// Gives -1 when there is no team, a value that teams() does not produce.
double teamIdOf(const core::Value& team) { return app::numberField(team, "teamId", -1); }
// Reads the tag back from the first loss of a map; -1 means that the slot has no loss map.
double tagOf(const core::Value& losses) {
  return losses.isTable() ? app::numberField(losses.asTable().get(1.0), "tmplId", -1) : -1;
}

// The attackers are searched for the player first, then the defenders. The last match on that side
// sets the slot, and the enemy's team and losses come from the same slot opposite.
TEST(MailOwnSide, TheLastOwnTeamWinsAndTheSameSlotGivesItsEnemy) {
  const double me = 4294967297.0;
  const struct {
    const char* name;
    // The loss tags tell side and slot apart: 1x belongs to the attackers, 2x to the defenders,
    // and the second digit is the position. With atk {me, 5, me} the last own slot is 3, so the
    // own loss is 13 and the enemy's 23.
    std::vector<double> atk, def, atkDead, defDead;
    bool defender;
    double ownTeam, ownLoss, enemyTeam, enemyLoss;
    // Positions of all the player's teams that have losses, not just the chosen one: {1, 3} in the
    // first case, and empty when the own team has no loss map.
    std::vector<double> lossPositions;
  } cases[] = {
      {"several own attacking teams: the last wins",
       {me, 5, me},
       {6, 7, 8},
       {11, 12, 13},
       {21, 22, 23},
       false,
       3,
       13,
       3,
       23,
       {1, 3}},
      {"an own team without losses", {me, 5}, {6, 7}, {0, 12}, {21, 22}, false, 1, -1, 1, 21, {}},
      {"a defender", {5, 6}, {7, me}, {11, 12}, {21, 22}, true, 2, 22, 2, 12, {2}},
      {"the attacker side is looked at first", {me}, {me}, {11}, {21}, false, 1, 11, 1, 21, {1}},
      {"neither side: an attacker with nothing", {5}, {6}, {11}, {21}, false, -1, -1, -1, -1, {}},
      {"an enemy missing at the slot", {5, me}, {6}, {11, 12}, {21}, false, 2, 12, -1, -1, {2}},
      {"4294967296 is not the player", {4294967296.0}, {}, {11}, {}, false, -1, -1, -1, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The four lists are parallel by position, which is what lets one slot number find the team,
    // its losses and the enemy's.
    core::Ref<core::Table> ex = core::Table::map({{core::Value("atkTeam"), teams(c.atk)},
                                                  {core::Value("defTeam"), teams(c.def)},
                                                  {core::Value("atkDead"), deads(c.atkDead)},
                                                  {core::Value("defDead"), deads(c.defDead)}});
    const mail::OwnSide s = mail::ownSide(ex.get(), core::Value(me));
    EXPECT_EQ(s.defender, c.defender);
    EXPECT_EQ(teamIdOf(s.ownTeam), c.ownTeam);
    EXPECT_EQ(tagOf(s.ownLosses), c.ownLoss);
    EXPECT_EQ(teamIdOf(s.enemyTeam), c.enemyTeam);
    EXPECT_EQ(tagOf(s.enemyLosses), c.enemyLoss);
    std::vector<double> positions;
    for (const auto& [pos, m] : s.lossesByPosition) positions.push_back(pos);
    EXPECT_EQ(positions, c.lossPositions);
  }
  // Without an ex item there is no own team, and the call must cope with the null pointer.
  EXPECT_FALSE(mail::ownSide(nullptr, core::Value(me)).ownTeam.isTable());
}

// Flag 1 shows to an attacker with result 1 and to a defender with result 2; flag 2 shows in the
// two opposite cases. Index 3 with result 1 behaves like flag 2 for a defender.
TEST(MailOwnSide, FlagsAnAttackerAndADefenderSee) {
  const struct {
    int index;
    double result;
    bool defender, shown;
  } cases[] = {{1, 1, false, true}, {2, 1, false, false}, {1, 1, true, false}, {2, 1, true, true},
               {3, 1, true, true},  {2, 2, false, true},  {1, 2, true, true},  {2, 2, true, false}};
  for (const auto& c : cases)
    EXPECT_EQ(mail::flagShown(c.index, core::Value(c.result), c.defender), c.shown)
        << c.index << " " << c.result << " " << c.defender;
  EXPECT_FALSE(mail::flagShown(1, core::Value(), false)) << "no result shows the attacker nothing";
}

// In the rows that hold both fields, the outcome is 1 where result equals isDefence + 1 and 2
// otherwise: isDefence=1 with result=2 gives 1, with result=1 gives 2. Without isDefence, or
// without an ex item, it is 0.
TEST(MailReport, OutcomeOfASingleReport) {
  const struct {
    const char* text;
    int outcome;
  } cases[] = {
      {"{isDefence=0,result=1}", 1}, {"{isDefence=0,result=2}", 2}, {"{isDefence=1,result=1}", 2},
      {"{isDefence=1,result=2}", 1}, {"{isDefence=2,result=3}", 1}, {"{result=1}", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mail::reportOutcome(mail::foldExParam(c.text, nullptr).get()), c.outcome) << c.text;
  EXPECT_EQ(mail::reportOutcome(nullptr), 0);
}

TEST(MailReport, LossEntriesReadTmplIdThenSoldierTmplId) {
  // The keys have gaps, so the entries must be walked as a map and not counted up from 1. Entry 6
  // has both id fields and tmplId wins; entry 7 has no known template and entry 8 has no id, so
  // both are left out.
  core::Ref<core::Table> m = mail::foldExParam(
      "{[2]={tmplId=301,deadAmount=4},[5]={soldierTmplId=302,deadAmount=2},"
      "[6]={tmplId=303,soldierTmplId=304,deadAmount=1},[7]={tmplId=999,deadAmount=9},[8]={deadAmount=3}}",
      nullptr);
  const auto known = [](double id) { return id != 999; };
  // With the last argument true the amounts turn negative, 4 becoming -4; with false they stay as
  // stored.
  EXPECT_EQ(mail::lossEntries(core::Value(m), known, true),
            (std::vector<Drop>{{1002, 301, -4}, {1002, 302, -2}, {1002, 303, -1}}));
  EXPECT_EQ(mail::lossEntries(core::Value(m), known, false).front(), (Drop{1002, 301, 4}));
  EXPECT_TRUE(mail::lossEntries(core::Value(), known, true).empty());
}

// The entries are given as types 4, 1, 13 and come back as 13, 1, 4, so the order is not plainly
// by type number. Without a template check, as in the first call, nothing is filtered.
TEST(MailReport, DropsOfAnExItemSorted) {
  core::Ref<core::Table> ex = mail::foldExParam(
      "{drops={{type=4,param=7,amount=1},{type=1,param=3,amount=20},{type=13,param=0,amount=5}}}", nullptr);
  EXPECT_EQ(mail::dropEntries(ex.get()), (std::vector<Drop>{{13, 0, 5}, {1, 3, 20}, {4, 7, 1}}));
  EXPECT_TRUE(mail::dropEntries(nullptr).empty());
  core::Ref<core::Table> soldiers =
      mail::foldExParam("{drops={{type=1002,param=999,amount=3},{type=1002,param=301,amount=2}}}", nullptr);
  // The check drops soldier 999 and keeps 301. Unlike in reportAttachments, a type 1002 entry
  // stays among the drops here.
  EXPECT_EQ(mail::dropEntries(soldiers.get(), [](double id) { return id != 999; }), (std::vector<Drop>{{1002, 301, 2}}))
      << "a soldier entry without its template is left out";
}

// Up to and including 60 seconds the text is fixed; from 61 on it is a duration with a suffix. The
// expected duration comes from DescTime itself, so this pins the limit and the suffix, not the
// wording of the duration.
TEST(MailReport, AgeText) {
  EXPECT_EQ(mail::ageText(0), "刚刚");
  EXPECT_EQ(mail::ageText(60), "刚刚");
  EXPECT_EQ(mail::ageText(61), app::TimeUtil::DescTime("ddhhmm", 61) + "前");
  EXPECT_EQ(mail::ageText(2 * 86400 + 3600), app::TimeUtil::DescTime("ddhhmm", 2 * 86400 + 3600) + "前");
}

}  // namespace
