// The battle report rows on a list standing in for the inbox's: what a
// single report shows from its ex item, a reused row, the combined row's
// flags, entries, height report and detail request.

#include <gtest/gtest.h>

#include "app/views/mail/uimailinboxbattlelognode.hpp"
#include "app/views/mail/uimailnodetempmail.hpp"
#include "tests/app/views/mail/mail_fixture.hpp"

namespace mailtest {
namespace {

using mail::UIMailinboxBattlelogNode;
using mail::UIMailNodeTempMail;

// Counts the direct children that report themselves visible. A null node gives 0, so a panel that
// was not found shows up as a wrong count and not as a crash.
int shownChildren(engine::Node* n) {
  int count = 0;
  if (n)
    for (const auto& c : n->getChildren()) count += c->isVisible();
  return count;
}

class ReportRow : public MailViews {
 protected:
  // A "mail" record 10 whose ex item is the texts.
  Value report(double id, const std::vector<std::string>& texts) {
    // Ex item ids are id * 100 + i: report 10 with two texts pushes items 1000 and 1001. Reports
    // with different whole ids therefore get different items as long as each has at most 100
    // texts, and mailId ties every item to its mail.
    std::vector<std::pair<double, Fields>> rows;
    for (std::size_t i = 0; i < texts.size(); ++i)
      rows.push_back({id * 100 + static_cast<double>(i), {{"mailId", Value(id)}, {"val", Value(texts[i])}}});
    // With no texts nothing is pushed for the ex items, which leaves a mail record standing alone.
    // NoReplayWithoutAnExItemOrASource needs that state.
    if (!rows.empty()) push("mailexitemparam", rows);
    push("mail", {{id, {{"type", Value(2)}, {"name", Value("战报")}, {"desc", Value("你的部队遭到攻击")}}}});
    return entry(data().GetPlayerData("mail", id));
  }
};

// The own player's id as report text. 4294967297 is 2^32 + 1, so reading it through 32 bits would
// give 1 and the row would find no own team.
const char* kMine = "playerId=4294967297";
std::string team(const char* owner) { return std::string("{") + owner + "}"; }
const char* kLoss = "{[1]={tmplId=3001,deadAmount=5}}";

// The own side is the defenders when isDefence is 1 and the attackers when it is 0, while result
// speaks of the attackers. Result 1 is thus a victory with isDefence=0 and a defeat with
// isDefence=1. Loss lines come from the own side's dead list, at the positions where the own
// player's teams stand.
TEST_F(ReportRow, FlagLabelAndLossLinesFromTheExItem) {
  const std::string mine = team(kMine), other = team("playerId=7");
  const struct {
    const char* name;
    std::string text;
    bool victory;
    const char* label;
    // Positions in the team list, not a running count: own teams at 1 and 3 expect {1, 3}, with
    // the other player's team at 2 left out.
    std::vector<double> linePositions;
    // In these cases the extra height is 15 plus 25 for each loss line: 15 with none, 40 with one,
    // 65 with two.
    float extra;
  } cases[] = {
      {"defended, attackers won",
       "{isDefence=1,result=1,defTeam={" + mine + "},defDead={" + kLoss + "}}",
       false,
       "损失资源：",
       {1},
       40},
      {"defended, attackers lost", "{isDefence=1,result=2,defTeam={" + mine + "}}", true, "损失资源：", {}, 15},
      {"attacked and won", "{isDefence=0,result=1,atkTeam={" + mine + "}}", true, "获得资源：", {}, 15},
      {"two own teams at 1 and 3",
       "{isDefence=0,result=2,atkTeam={" + mine + "," + other + "," + mine + "},atkDead={" + kLoss + "," + kLoss + "," +
           kLoss + "}}",
       false,
       "获得资源：",
       {1, 3},
       65},
      {"one own team at 2",
       "{isDefence=0,result=2,atkTeam={" + other + "," + mine + "},atkDead={[2]=" + kLoss + "}}",
       false,
       "获得资源：",
       {2},
       40},
      {"an own team whose side has no losses",
       "{isDefence=0,result=1,atkTeam={" + mine + "},defDead={" + kLoss + "}}",
       true,
       "获得资源：",
       {},
       15},
      {"isDefence absent: the defeat flag", "{result=1,source=1,atkTeam={" + mine + "}}", false, "获得资源：", {}, 15},
  };
  // Raised before each use, so the first case is report 11. A fresh id keeps the ex items pushed
  // for earlier cases, which stay in the player data, from joining a later report.
  double id = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    core::Ref<app::ViewBase> v = row(UIMailinboxBattlelogNode::kViewName);
    // The reference form of dynamic_cast throws when the row is of another type, so the test fails
    // here and not at some later call. The Ref in v keeps the row alive while r is in use.
    auto& r = dynamic_cast<UIMailinboxBattlelogNode&>(*v);
    r.onUpdate(report(++id, {c.text}));
    EXPECT_EQ(visible(r, "VictoryFlag"), c.victory);
    EXPECT_EQ(visible(r, "failFlag"), !c.victory);
    EXPECT_EQ(text(r, "lbMailBattleDrop"), c.label);
    std::vector<double> positions;
    // The positions are compared as an ordered list, so walking the lines has to give 1 before 3.
    for (const auto& [pos, line] : r.lossLines()) positions.push_back(pos);
    EXPECT_EQ(positions, c.linePositions);
    EXPECT_EQ(visible(r, "ndCost"), !c.linePositions.empty());
    EXPECT_EQ(visible(r, "ndCostEmpty"), c.linePositions.empty());
    EXPECT_FLOAT_EQ(r.extraHeight(), c.extra);
    engine::Node* container = app::ViewUtil::BoundNode(r, "mailContainer");
    // ASSERT leaves the test on a missing container, since the next line reads through the
    // pointer.
    ASSERT_TRUE(container);
    EXPECT_FLOAT_EQ(container->getContentSize().height, 200 + c.extra);
    // The camera button is shown in every case, although just the last text carries a source; a
    // missing source comes out when replay() is called.
    EXPECT_TRUE(visible(r, "btCamera"));
    EXPECT_FALSE(visible(r, "noCamera"));
    EXPECT_EQ(text(r, "mailName"), "战报");
    v->removeFromParent();
  }
}

TEST_F(ReportRow, TwoLinesSixtyApartEachWithItsLosses) {
  core::Ref<app::ViewBase> v = row(UIMailinboxBattlelogNode::kViewName);
  auto& r = dynamic_cast<UIMailinboxBattlelogNode&>(*v);
  // The two texts are read together. The first puts an own team at position 1 without losses, and
  // the second brings the losses for 1 as well as an own team with losses at 3. An entry may name
  // its soldier by tmplId or soldierTmplId, so position 3 shows two of its three losses.
  r.onUpdate(report(
      10, {"{isDefence=0,result=1,atkTeam={{" + std::string(kMine) + "}}}",
           "{atkTeam={[3]={" + std::string(kMine) + "}},atkDead={[1]=" + kLoss +
               ",[3]={{tmplId=3001,deadAmount=2},{soldierTmplId=3001,deadAmount=1},{tmplId=404,deadAmount=9}}}}"}));
  ASSERT_EQ(r.lossLines().size(), 2u);
  // The argument of at() is the team position, the same number as in the text, so the second line
  // is found under 3 and not under 2.
  engine::Node* first = r.lossLines().at(1);
  engine::Node* second = r.lossLines().at(3);
  EXPECT_FLOAT_EQ(first->getPosition().y - second->getPosition().y, 60);
  EXPECT_EQ(shownChildren(first), 1);
  EXPECT_EQ(shownChildren(second), 2) << "the loss of a missing soldier template is left out";
}

TEST_F(ReportRow, AReusedRowKeepsNothingOfTheReportBefore) {
  core::Ref<app::ViewBase> v = row(UIMailinboxBattlelogNode::kViewName);
  auto& r = dynamic_cast<UIMailinboxBattlelogNode&>(*v);
  r.onUpdate(report(10, {"{isDefence=1,result=1,defTeam={{" + std::string(kMine) + "},{" + kMine + "}},defDead={" +
                         kLoss + "," + kLoss + "}}"}));
  EXPECT_EQ(r.lossLines().size(), 2u);
  engine::Node* cost = app::ViewUtil::BoundNode(r, "ndCost");
  // Taken while both lines are in place, so the count after the next update can be compared
  // without knowing what else the layout keeps in ndCost.
  const std::size_t withLines = cost->getChildrenCount();
  r.onUpdate(report(11, {"{isDefence=0,result=1,atkTeam={{" + std::string(kMine) + "}}}"}));
  EXPECT_EQ(text(r, "lbMailBattleDrop"), "获得资源：");
  EXPECT_TRUE(visible(r, "VictoryFlag"));
  EXPECT_TRUE(r.lossLines().empty());
  EXPECT_EQ(cost->getChildrenCount(), withLines - 2) << "the old lines are gone";
  // 200 plus the 15 of a report without lines. The report before had two lines, so a height added
  // onto the old one would come out larger.
  EXPECT_FLOAT_EQ(app::ViewUtil::BoundNode(r, "mailContainer")->getContentSize().height, 215);
}

TEST_F(ReportRow, NoReplayWithoutAnExItemOrASource) {
  core::Ref<app::ViewBase> v = row(UIMailinboxBattlelogNode::kViewName);
  auto& r = dynamic_cast<UIMailinboxBattlelogNode&>(*v);
  // A mail without an ex item has no result to show: the victory flag and the drop panel stay
  // hidden and the empty-cost line appears.
  r.onUpdate(report(10, {}));
  EXPECT_FALSE(visible(r, "VictoryFlag"));
  EXPECT_TRUE(visible(r, "ndCostEmpty"));
  EXPECT_FALSE(visible(r, "bgDrop"));
  r.replay();
  // This report does have an ex item and a fieldId, but no source. replay() refuses it with the
  // same toast, which makes two in all.
  r.onUpdate(report(11, {"{isDefence=0,result=1,fieldId=1001}"}));
  r.replay();
  ASSERT_EQ(toasts.shown.size(), 2u);
  for (const auto& [t, good] : toasts.shown) {
    EXPECT_EQ(t, "无回放");
    EXPECT_FALSE(good);
  }
}

TEST_F(ReportRow, ResourcesShowSortedInTheirPanel) {
  core::Ref<app::ViewBase> v = row(UIMailinboxBattlelogNode::kViewName);
  auto& r = dynamic_cast<UIMailinboxBattlelogNode&>(*v);
  // Each drop becomes one shown child of ndDrop, and having drops is what brings up the bgDrop
  // panel.
  r.onUpdate(report(10, {"{isDefence=0,result=1,drops={{type=1,param=3,amount=100},{type=1,param=2,amount=50}}}"}));
  EXPECT_TRUE(visible(r, "bgDrop"));
  EXPECT_EQ(shownChildren(app::ViewUtil::BoundNode(r, "ndDrop")), 2);
}

class CombinedRow : public MailViews {
 protected:
  // Stores the row in view_ before handing out a reference, so the reference stays good until the
  // next make() or the end of the test.
  UIMailNodeTempMail& make() {
    view_ = row(UIMailNodeTempMail::kViewName);
    return dynamic_cast<UIMailNodeTempMail&>(*view_);
  }
  core::Ref<app::ViewBase> view_;
};

// One row is updated with three records in turn. Status is a zero-based index into the flags: 2
// lights the third, a record without status counts as 0, and 9 lights none, which also proves that
// the flag of the record before was put out.
TEST_F(CombinedRow, FlagOfStatusOrZeroAndTheAgeFromItsOwnTime) {
  const double now = static_cast<double>(kNow);
  push("tempmail", {{5,
                     {{"type", Value(2)},
                      {"name", Value("临时")},
                      {"exTag", Value("t5")},
                      {"refreshTime", Value(now - 3 * 86400)}}}});
  // These times lie 100 seconds after kNow and still read as "刚刚". The temporary record uses
  // refreshTime instead, three days back, and must read differently.
  push("mail", {{6, {{"type", Value(2)}, {"status", Value(2)}, {"exTag", Value("m6")}, {"time", Value(now + 100)}}},
                {7, {{"type", Value(2)}, {"status", Value(9)}, {"exTag", Value("m7")}, {"time", Value(now + 100)}}}});
  UIMailNodeTempMail& r = make();
  const struct {
    const char* tag;
    double id;
    std::vector<bool> flags;
    bool recent;
  } cases[] = {{"tempmail", 5, {true, false, false}, false},
               {"mail", 6, {false, false, true}, true},
               {"mail", 7, {false, false, false}, true}};  // no flag of that index
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    r.onUpdate(entry(data().GetPlayerData(c.tag, c.id)));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(visible(r, "flagSta", i), c.flags[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(text(r, "mailTime") == "刚刚", c.recent) << text(r, "mailTime");
  }
}

TEST_F(CombinedRow, LossesAndRewardsNeverMix) {
  push("mail", {{6, {{"type", Value(2)}, {"exTag", Value("m6")}}}});
  // Losses (type 1002) and rewards (type 1) alternate by id, so the row has to sort them by type.
  // Expected are two rewards and one loss, since template 404 does not exist.
  push("mailitem", {{1, {{"mailId", Value(6)}, {"type", Value(1002)}, {"param", Value(3001)}, {"value", Value(4)}}},
                    {2, {{"mailId", Value(6)}, {"type", Value(1)}, {"param", Value(3)}, {"value", Value(50)}}},
                    {3, {{"mailId", Value(6)}, {"type", Value(1002)}, {"param", Value(404)}, {"value", Value(2)}}},
                    {4, {{"mailId", Value(6)}, {"type", Value(1)}, {"param", Value(2)}, {"value", Value(9)}}}});
  UIMailNodeTempMail& r = make();
  r.onUpdate(entry(data().GetPlayerData("mail", 6)));
  EXPECT_EQ(shownChildren(app::ViewUtil::BoundNode(r, "ndDrop")), 2);
  EXPECT_EQ(shownChildren(app::ViewUtil::BoundNode(r, "ndCost")), 1) << "soldier 404 has no template";
  EXPECT_FALSE(visible(r, "ndCostEmpty"));

  // The same row now gets a mail without items, so the rewards and losses drawn for mail 6 have to
  // be hidden again.
  push("mail", {{8, {{"type", Value(2)}, {"exTag", Value("m8")}}}});
  r.onUpdate(entry(data().GetPlayerData("mail", 8)));
  EXPECT_FALSE(visible(r, "bgDrop"));
  EXPECT_FALSE(visible(r, "ndCost"));
  EXPECT_TRUE(visible(r, "ndCostEmpty"));
}

TEST_F(CombinedRow, HeightIsReportedOnlyWhenItChanged) {
  push("mail", {{6, {{"type", Value(2)}, {"exTag", Value("m6")}}}});
  UIMailNodeTempMail& r = make();
  r.onUpdate(entry(data().GetPlayerData("mail", 6)));
  EXPECT_TRUE(list().isDirty) << "the first update stores the height";
  // Heights are kept under the record's tag and id joined by an underscore, here "mail_6".
  const Value h = list().cellHeight->get(Value("mail_6"));
  ASSERT_TRUE(h.isNumber());
  EXPECT_GE(h.asNumber(), 200);
  // Cleared by hand; otherwise the mark left by the first update would hide whether the second one
  // sets it.
  list().isDirty = false;
  r.onUpdate(entry(data().GetPlayerData("mail", 6)));
  EXPECT_FALSE(list().isDirty) << "the same height again sets nothing";

  std::vector<std::pair<double, Fields>> many;
  // Ids 10 to 23 with amounts 1 to 14: fourteen distinct rewards, enough to need a second line and
  // so a taller row.
  for (int i = 0; i < 14; ++i)
    many.push_back(
        {10.0 + i, {{"mailId", Value(6)}, {"type", Value(4)}, {"param", Value(101)}, {"value", Value(i + 1.0)}}});
  push("mailitem", many);
  r.onUpdate(entry(data().GetPlayerData("mail", 6)));
  EXPECT_TRUE(list().isDirty) << "two rows of rewards grow the row";
  EXPECT_GT(list().cellHeight->get(Value("mail_6")).asNumber(), h.asNumber());
}

TEST_F(CombinedRow, TheDetailButtonFetchesAfterTheFirstUpdate) {
  push("mail", {{6, {{"type", Value(2)}, {"exTag", Value("m6")}}}});
  UIMailNodeTempMail& r = make();
  // Pressed before the row has a record, when there is no exTag to ask for.
  r.openDetail();
  EXPECT_TRUE(sent(native::MSG_TAG::Mail_Detail).empty()) << "nothing before the first update";
  r.onUpdate(entry(data().GetPlayerData("mail", 6)));
  r.openDetail();
  r.openDetail();
  // Two presses give one request, and it carries the mail's exTag in the brackets.
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Detail), std::vector<std::string>{"2707[m6]"})
      << "a second press waits for the reply";
  EXPECT_TRUE(views.opened.empty());
  // The detail view opens on the reply, not on the press, and is given the record by its dataId.
  reply(native::MSG_TAG::Mail_Detail);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "mail.uimaildetail");
  ASSERT_EQ(views.opened[0].args.size(), 1u);
  EXPECT_EQ(app::numberField(views.opened[0].args[0], "dataId"), 6);
}

}  // namespace
}  // namespace mailtest
