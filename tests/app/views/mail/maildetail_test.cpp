// The battle details of a combined or temporary report: battles newest
// first, each cell's heroes, flags and entries from the battle's ex item,
// the reader's place kept over a rebuild, and the refresh of a temporary
// report.

#include <gtest/gtest.h>

#include <cmath>

#include "app/views/mail/uimaildetail.hpp"
#include "tests/app/views/mail/mail_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/touches.hpp"
#include "tests/support/undated_lines.hpp"

namespace mailtest {
namespace {

using mail::UIMailDetail;

// Opens the details for a record of either report table and draws single cells apart from the
// list, so a test can look at one battle without scrolling to it.
class MailDetail : public MailViews {
 protected:
  // A battle of the report "t" at time, its ex item the texts.
  void battle(double id, double time, const std::vector<std::string>& texts, const char* exTag = "t") {
    // The battle is tied to its report by exTag alone; no report id is stored in it.
    push("maildetail", {{id, {{"exTag", Value(exTag)}, {"time", Value(time)}}}});
    std::vector<std::pair<double, Fields>> rows;
    // The text rows get ids from the battle's: battle 1 with two texts makes rows 100 and 101. Ids
    // of different battles stay apart as long as a battle has at most a hundred texts.
    for (std::size_t i = 0; i < texts.size(); ++i)
      rows.push_back({id * 100 + static_cast<double>(i), {{"mailDetailId", Value(id)}, {"val", Value(texts[i])}}});
    // A battle without texts pushes no text rows at all, which is the case the tests with an empty
    // list rely on.
    if (!rows.empty()) push("maildetailexparam", rows);
  }
  // The report always has id 5, so a second call updates the same record and only refreshTime can
  // differ.
  void tempReport(double refreshTime) {
    push("tempmail", {{5, {{"type", Value(2)}, {"exTag", Value("t")}, {"refreshTime", Value(refreshTime)}}}});
  }
  // The returned reference stays good only while view_ holds the view; opening another one
  // replaces it.
  UIMailDetail& open(const char* tag, double id) {
    const Value args[] = {Value(scene_), Value(data().GetPlayerData(tag, id))};
    view_ = app_->createView(UIMailDetail::kViewName, core::Args(args, 2));
    step(0);
    return dynamic_cast<UIMailDetail&>(*view_);
  }
  // Keeps the order of battles(), so comparing the result checks the sorting as well as the choice
  // of battles.
  std::vector<double> ids(const UIMailDetail& d) {
    std::vector<double> out;
    for (const Value& b : d.battles()) out.push_back(app::numberField(b, "dataId"));
    return out;
  }
  // A fresh cell of the details' layout, drawn for one battle.
  core::Ref<engine::Node> cell(UIMailDetail& d, double battleId) {
    const Value layout(UIMailDetail::kCellLayout);
    core::Ref<engine::Node> c = app_->createView("base.view.uiemptyview", core::Args(&layout, 1));
    d.updateCell(*c, Value(data().GetPlayerData("maildetail", battleId)));
    scene_->addChild(c);
    return c;
  }
  core::Ref<app::ViewBase> view_;
};

// The playerId equals kMe, which is what makes this team the player's own side; the other team's
// id 7 makes it the opponent's.
const std::string kMyTeam = "{playerId=4294967297,heroInfo={template=101,level=12,star=2}}";
const std::string kTheirTeam = "{playerId=7,heroInfo={template=101,level=30,star=0}}";

// Battle 2 at 300 leads and battle 1 at 100 ends. Battles 3 and 4 share time 200, where the higher
// id comes first. Battle 9 is the newest of all but carries another exTag, so it must not appear.
TEST_F(MailDetail, BattlesNewestFirstEqualTimesByIdAndOnlyTheReports) {
  push("mail", {{6, {{"type", Value(2)}, {"exTag", Value("t")}}}});
  battle(1, 100, {});
  battle(2, 300, {});
  battle(3, 200, {});
  battle(4, 200, {});
  battle(9, 999, {}, "other");
  UIMailDetail& d = open("mail", 6);
  EXPECT_EQ(ids(d), (std::vector<double>{2, 4, 3, 1}));
  ASSERT_TRUE(d.list());
  EXPECT_EQ(d.list()->cellDataAry.size(), 4u);
}

TEST_F(MailDetail, ACellShowsBothSidesFromTheOwnSideLookup) {
  push("mail", {{6, {{"type", Value(2)}, {"exTag", Value("t")}}}});
  // The battle is split over two texts, the attacker in the first and the defender in the second,
  // so the cell has to join them before it can find both sides. The inner defDead table has keys 2
  // and 5 but no 1, so a walk counting up from 1 would miss those losses.
  battle(1, static_cast<double>(kNow),
         {"{result=1,source=1,otherPlayerName='敌将',atkTeam={" + kTheirTeam + "}}",
          "{defTeam={" + kMyTeam +
              "},defDead={{[2]={tmplId=3001,deadAmount=7},[5]={tmplId=3001,deadAmount=1}}},"
              "atkDead={{[1]={tmplId=3001,deadAmount=3}}},drops={{type=1,param=3,amount=9}}}"});
  UIMailDetail& d = open("mail", 6);
  core::Ref<engine::Node> c = cell(d, 1);
  EXPECT_EQ(text(*c, "lbSelfName"), "亚瑟 Lv.12");
  EXPECT_EQ(text(*c, "lbOtherName"), "亚瑟 Lv.30");
  EXPECT_EQ(text(*c, "lbOtherPlayerName"), "敌将");
  // A star count of 2 shows the star with its number, while the other hero's count of 0 hides the
  // star.
  EXPECT_TRUE(visible(*c, "imgSelfStar"));
  EXPECT_EQ(text(*c, "lbSelfStar"), "2");
  EXPECT_FALSE(visible(*c, "imgOtherStar"));
  // The player defended against an attack that won: every flag but result's.
  EXPECT_FALSE(visible(*c, "flagSta", 1));
  EXPECT_TRUE(visible(*c, "flagSta", 2));
  EXPECT_TRUE(visible(*c, "bgDrop"));
  EXPECT_TRUE(visible(*c, "ndCost"));
  EXPECT_FALSE(visible(*c, "ndCostEmpty"));
  EXPECT_TRUE(visible(*c, "ndKill"));
  EXPECT_EQ(text(*c, "lbDate"), "2026-03-10");
  EXPECT_EQ(text(*c, "lbTime"), "12:00:00");
}

// A time without a date (NaN, far past or future) keeps the layout's texts
// and is logged once, also over a cell that showed a dated battle before.
TEST_F(MailDetail, ABattleTimeWithoutADateKeepsTheLayoutsTexts) {
  // The cell is drawn undated, dated and undated again for each time. The last drawing is the hard
  // one: the layout's texts must be put back, since leaving the labels alone would keep 2026-03-10
  // on them.
  push("mail", {{6, {{"type", Value(2)}, {"exTag", Value("t")}}}});
  battle(1, static_cast<double>(kNow), {});
  UIMailDetail& d = open("mail", 6);
  // One cell the list reuses, as a table does: first for an undated battle
  // while fresh, then after a dated one.
  const Value layout(UIMailDetail::kCellLayout);
  core::Ref<engine::Node> c = app_->createView("base.view.uiemptyview", core::Args(&layout, 1));
  scene_->addChild(c);
  // Read before the first drawing, while the labels still hold what the layout gave them.
  const std::string dateText = text(*c, "lbDate"), timeText = text(*c, "lbTime");
  // NaN fails every ordered comparison, so a plain range check could let it through; the two huge
  // values lie beyond what a calendar date can express.
  for (const double t : {std::nan(""), 1e300, -1e300}) {
    // Empties the count, so lines left by earlier work don't add to this round's two.
    testsupport::takeUndatedLines();
    battle(2, t, {});
    d.updateCell(*c, Value(data().GetPlayerData("maildetail", 2)));
    EXPECT_EQ(text(*c, "lbDate"), dateText) << t;
    d.updateCell(*c, Value(data().GetPlayerData("maildetail", 1)));
    ASSERT_EQ(text(*c, "lbDate"), "2026-03-10");
    d.updateCell(*c, Value(data().GetPlayerData("maildetail", 2)));
    EXPECT_EQ(text(*c, "lbDate"), dateText) << t;
    EXPECT_EQ(text(*c, "lbTime"), timeText) << t;
    EXPECT_EQ(testsupport::takeUndatedLines(), 2u) << t << ": one line a drawing";
  }
}

// With no text there is no team to find the player in, so neither result flag may show, and losses
// and kills fall back to their empty panels.
TEST_F(MailDetail, ABattleWithoutTextsShowsNoSides) {
  push("mail", {{6, {{"type", Value(2)}, {"exTag", Value("t")}}}});
  battle(1, static_cast<double>(kNow), {});
  UIMailDetail& d = open("mail", 6);
  core::Ref<engine::Node> c = cell(d, 1);
  EXPECT_EQ(text(*c, "lbSelfName"), "{1} Lv.{2}") << "the labels stay as they were";
  EXPECT_FALSE(visible(*c, "flagSta", 1));
  EXPECT_FALSE(visible(*c, "flagSta", 2));
  EXPECT_FALSE(visible(*c, "bgDrop"));
  EXPECT_TRUE(visible(*c, "ndCostEmpty"));
  EXPECT_TRUE(visible(*c, "ndKillEmpty"));
  // The camera of the list's own cell, on top of the popup.
  auto* shown = dynamic_cast<app::ListCell*>(d.list()->cellAtIndex(0));
  ASSERT_TRUE(shown && shown->cellView());
  auto* camera = app::ViewUtil::BoundNode(*shown->cellView(), "btCamera");
  ASSERT_TRUE(camera);
  step(0.5f);
  testsupport::tapMiddle(*camera);
  // The battle has no replay to open, so the tap must end in one toast and nothing else.
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "无回放");
}

// The new battle has the latest time and goes in above the eight others, which makes the content
// taller and moves the offset that means "top". The reader's place is therefore measured from that
// offset: 120 before the rebuild and 120 after it.
TEST_F(MailDetail, ARebuildKeepsTheDistanceFromTheTop) {
  tempReport(100);
  for (int i = 0; i < 8; ++i) battle(i + 1, 1000.0 + i, {"{result=1,atkTeam={" + kMyTeam + "}}"});
  UIMailDetail& d = open("tempmail", 5);
  app::UtilTableView& list = *d.list();
  const engine::Vec2 top = list.minContainerOffset();
  list.setContentOffset({top.x, top.y + 120}, false);
  battle(20, 5000, {"{result=1,atkTeam={" + kMyTeam + "}}"});
  // Pushing the battle doesn't change the open list by itself; the rebuild takes it in.
  d.rebuild();
  ASSERT_EQ(d.battles().size(), 9u);
  EXPECT_EQ(app::numberField(d.battles().front(), "dataId"), 20);
  EXPECT_FLOAT_EQ(list.getContentOffset().y - list.minContainerOffset().y, 120);
}

// Follows one report through its states in order: opened, synced unchanged, changed, answered and
// deleted. The request counts add up over the whole test, so each check relies on the ones before
// it.
TEST_F(MailDetail, ATemporaryReportFetchesOnlyOnAChangedRefreshTime) {
  tempReport(100);
  battle(1, 1000, {});
  UIMailDetail& d = open("tempmail", 5);
  EXPECT_TRUE(sent(native::MSG_TAG::Mail_Detail).empty()) << "the row fetched the first time";
  tempReport(100);
  step(0);
  EXPECT_TRUE(sent(native::MSG_TAG::Mail_Detail).empty()) << "an unchanged refreshTime sends nothing";
  tempReport(200);
  step(0);
  // The request names the report by its exTag, not by its id 5.
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Detail), std::vector<std::string>{"2707[t]"});
  battle(2, 2000, {});
  // The second battle is already in the tables, but the list waits for the reply before it shows
  // it.
  EXPECT_EQ(d.battles().size(), 1u);
  reply(native::MSG_TAG::Mail_Detail);
  EXPECT_EQ(d.battles().size(), 2u) << "the reply rebuilds the list";

  // The deletion goes through the sync message itself, with no updated rows and id 5 listed as
  // removed. It needs the table's current structtag to name the table.
  const double st = static_cast<double>(data().m_tDataStruct.at("tempmail")->structtag);
  data().OnSyncData(*native::playerdata::encodeSyncData({}, {{"tempmail", st, {5}}}));
  step(0);
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Detail).size(), 1u) << "a deleted report fetches nothing";
  // The battles already listed stay on screen after their report is gone.
  EXPECT_EQ(d.battles().size(), 2u);
}

// The temporary report shares the exTag "t" and its refreshTime really changes, from 100 to 300.
// Still no request goes out, because the view was opened from the "mail" table.
TEST_F(MailDetail, ACombinedReportIsNeverRefreshed) {
  push("mail", {{6, {{"type", Value(2)}, {"exTag", Value("t")}}}});
  tempReport(100);
  open("mail", 6);
  tempReport(300);
  step(0);
  EXPECT_TRUE(sent(native::MSG_TAG::Mail_Detail).empty());
}

TEST_F(MailDetail, CloseTakesTheViewDown) {
  push("mail", {{6, {{"type", Value(2)}, {"exTag", Value("t")}}}});
  UIMailDetail& d = open("mail", 6);
  EXPECT_TRUE(d.getParent());
  d.close();
  step(1);
  // view_ still holds the view, so its parent can be asked for after it has left the scene.
  EXPECT_FALSE(view_->getParent());
}

}  // namespace
}  // namespace mailtest
