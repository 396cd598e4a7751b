// The inbox and the older mail list with recording stand-ins: the tab they
// open on and its read mark, the entries of each tab and their row views,
// the report rows inside the list with their buttons tapped,
// paging (a mark cleared by the reply of the tab that asked, and a dropped
// page request asked again), the personal tab's band, delete-all and write.

#include <gtest/gtest.h>

#include "app/controls/component/hugelistutil.hpp"
#include "app/models/mail/inbox.hpp"
#include "app/views/mail/uimail.hpp"
#include "app/views/mail/uimailmain.hpp"
#include "engine/ui/table_view.hpp"
#include "tests/app/views/mail/mail_fixture.hpp"
#include "tests/support/mail_markers.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"

namespace mailtest {
namespace {

// Runs the mail windows on rows pushed into the player data and on replies faked from the server
// side. A test pushes rows and unread marks, opens a window, steps frames, and compares the
// requests the window sent, read back as text such as 2700[4,12,0]. Data goes in before the window
// opens where the opening tab or the first request depends on it.
class InboxViews : public MailViews {
 protected:
  void SetUp() override {
    MailViews::SetUp();
    standIns_.service<app::Alerts>(alerts);
  }
  void TearDown() override {
    // The handle is dropped first, so it does not keep the window alive while the base fixture
    // takes its own things down.
    window_ = nullptr;
    MailViews::TearDown();
  }
  void markers(const std::map<int, bool>& unread) { testsupport::pushMailMarkers(data(), unread); }
  // The default name opens the inbox; the older list is opened by passing its own view name. The
  // reference cast throws if the created view is not a MailWindow, so a wrong name fails the test
  // at once. Opening again replaces the handle kept from before.
  mail::MailWindow& open(const char* name = mail::UIMail::kViewName) {
    const Value parent{scene_};
    window_ = app_->createView(name, core::Args(&parent, 1));
    step(0.5f);
    return dynamic_cast<mail::MailWindow&>(*window_);
  }
  static Fields mail(double type, double time, double status = 0) {
    return {{"type", Value(type)}, {"time", Value(time)}, {"status", Value(status)}, {"name", Value("信")}};
  }
  void pushMails(double category, int count, double firstId) {
    std::vector<std::pair<double, Fields>> rows;
    // The time falls as the id grows, so the highest id is the oldest mail and ends up last in the
    // list. With count 2 and firstId 11 the ids are 11 and 12, and 12 is the one the paging cursor
    // takes.
    for (int i = 0; i < count; ++i) rows.push_back({firstId + i, mail(category, kNow - 100 * (firstId + i))});
    push("mail", rows);
  }
  // A page reply: category, first id, last id, count.
  void pageReply(double category, double count, int number = native::MSG_TAG::Mail_Request) {
    auto m = native::QelNetMsg::create();
    m->WriteType(number);
    m->WriteNumber(category);
    // Both ids go out as 0, so a cursor seen in a later request comes from the rows listed, not
    // from this reply. The count is what the tests vary: 8 is a whole page, 7 or 3 a short one.
    m->WriteNumber(0);
    m->WriteNumber(0);
    m->WriteNumber(count);
    wire->serverSends(m);
  }
  // The node named cellView may be the row view itself or a holder with the row inside it as
  // mailRow, so both are tried. The result is null when the list, the cell or the view is not
  // there, and callers assert on that before using it.
  static app::ViewBase* rowAt(mail::MailWindow& w, std::size_t i) {
    engine::ui::TableViewCell* cell = w.list() ? w.list()->cellAtIndex(i) : nullptr;
    engine::Node* holder = cell ? cell->getChildByName("cellView") : nullptr;
    if (!holder) return nullptr;
    if (auto* v = dynamic_cast<app::ViewBase*>(holder)) return v;
    return dynamic_cast<app::ViewBase*>(holder->getChildByName("mailRow"));
  }
  static bool dot(engine::Node& w, int tab) {
    engine::Node* bt = app::ViewUtil::BoundNode(w, "btTab", tab);
    engine::Node* d = bt ? app::ViewUtil::BoundNode(*bt, "tabDot") : nullptr;
    // True needs the button and its dot to be found and the dot to be visible; a missing node
    // reads the same as a hidden dot.
    return d && d->isVisible();
  }

  testsupport::RecordingAlerts alerts;
  core::Ref<app::ViewBase> window_;

 private:
  // As the last member it is destroyed first, before the alerts recorder it points the service at.
  testsupport::StandIns standIns_;
};

TEST_F(InboxViews, ItOpensOnTheFirstUnreadTabAndReadsItOnce) {
  // In the last case the mark on 3 opens tab 1, ahead of the marked tab 2: tab 1 lists the mail of
  // category 3. The read message therefore carries 3, the category, and not the tab number.
  const struct {
    std::map<int, bool> unread;
    int tab;
    std::vector<std::string> read;
  } cases[] = {
      {{}, 1, {}},
      {{{2, true}, {4, true}}, 2, {"2702[2]"}},
      {{{3, true}, {2, true}}, 1, {"2702[3]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    // The trace and the stored rows are emptied so that requests and marks of the case before do
    // not count in this one.
    wire->trace.clear();
    data().DeletePlayerDataAll("playermail");
    markers(c.unread);
    mail::MailWindow& w = open();
    EXPECT_EQ(w.currentTab(), c.tab);
    EXPECT_EQ(sent(native::MSG_TAG::Mail_Read), c.read);
    EXPECT_FALSE(dot(w, c.tab)) << "the selected tab's dot goes";
    if (c.unread.count(4)) {
      EXPECT_TRUE(dot(w, 4));
    }
    w.pressTab(c.tab);
    // The trace keeps growing during a case, so an unchanged size means the second press sent no
    // further read.
    EXPECT_EQ(sent(native::MSG_TAG::Mail_Read).size(), c.read.size()) << "selecting it again reads nothing";
    w.close();
    window_ = nullptr;
    // The next case opens its window on the same scene, so nothing of this one may stay there.
    scene_->removeAllChildren();
  }
}

TEST_F(InboxViews, TabsListTheirMailAndDrawEachKindWithItsRow) {
  // Mail 1 is the only one for tab 1. Tab 2 gathers mails 2 and 3 plus the temporary mail 5, and
  // mail 4 belongs to tab 4. Mail 3 has an exTag, which gives it the combined row instead of the
  // battle log row.
  push("mail", {{1, mail(3, kNow - 10)},
                {2, mail(2, kNow - 20)},
                {3, {{"type", Value(2)}, {"time", Value(kNow)}, {"exTag", Value("f")}}},
                {4, mail(4, kNow - 5)}});
  push("tempmail", {{5, {{"type", Value(2)}, {"name", Value("临时")}}}});
  mail::MailWindow& w = open();
  ASSERT_EQ(w.entries().size(), 1u);
  ASSERT_NE(rowAt(w, 0), nullptr);
  EXPECT_EQ(rowAt(w, 0)->getName(), "mail.uimailnode");
  w.pressTab(2);
  step(0.1f);
  ASSERT_EQ(w.entries().size(), 3u);
  // The temporary mail comes first, then mail 3 at kNow, then mail 2, which is 20 older.
  const char* kinds[] = {"mail.uimailnodetempmail", "mail.uimailnodetempmail", "mail.uimailinboxbattlelognode"};
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_NE(rowAt(w, i), nullptr) << i;
    EXPECT_EQ(rowAt(w, i)->getName(), kinds[i]) << i;
  }
  // The second cell starts where the first ends, so its start equals the height stored for
  // temporary mail 5. The fallback of -1 makes a height that was never stored fail the comparison.
  EXPECT_EQ(w.list()->getCellStart(1), w.list()->cellHeight->get("tempmail_5").numberOr(-1))
      << "a combined row takes the height it stored";
  w.pressTab(4);
  step(0.1f);
  ASSERT_NE(rowAt(w, 0), nullptr);
  EXPECT_EQ(rowAt(w, 0)->getName(), "mail.uimailnode") << "a reused cell gets the view of its new kind";
}

// The report tab as the inbox lays it out: each row's flag, age and button
// lie inside the list, where a finger reaches them, and a tap on each button
// does what it says.
TEST_F(InboxViews, TheReportTabsRowsLieInsideTheListAndTheirButtonsTakeTaps) {
  // Mail 6 is the newer and has an exTag, so it is row 0 and combined; mail 10 has none and
  // becomes the single report in row 1.
  push("mail",
       {{6,
         {{"type", Value(2)},
          {"status", Value(1)},
          {"name", Value("连续战斗")},
          {"exTag", Value("m6")},
          {"time", Value(static_cast<double>(kNow - 300))}}},
        {10, {{"type", Value(2)}, {"name", Value("进攻胜利")}, {"time", Value(static_cast<double>(kNow - 600))}}}});
  // The report's details are tied to mail 10 by mailId, not by the key of this row.
  push("mailexitemparam", {{1, {{"mailId", Value(10)}, {"val", Value("{isDefence=0,result=1}")}}}});
  markers({{2, true}});
  mail::MailWindow& w = open();
  ASSERT_EQ(w.currentTab(), 2);
  step(0.1f);
  const engine::Vec2 origin = w.list()->convertToWorldSpace({0, 0});
  const engine::Size size = w.list()->getViewSize();
  ASSERT_FLOAT_EQ(size.width, mail::MailWindow::kListWidth);
  // Only the origin is converted to world space and the size is used as it is, so this box fits
  // the list as long as no node above scales it.
  const engine::Rect inList(origin.x, origin.y, size.width, size.height);
  const struct {
    const char* row;
    std::vector<std::pair<const char*, std::optional<double>>> parts;
  } rows[] = {
      {"mail.uimailnodetempmail", {{"flagSta", 1}, {"mailTime", {}}, {"btDetail", {}}}},
      {"mail.uimailinboxbattlelognode", {{"VictoryFlag", {}}, {"mailTime", {}}, {"btCamera", {}}}},
  };
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(rows[i].row);
    app::ViewBase* row = rowAt(w, i);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getName(), rows[i].row);
    for (const auto& [name, index] : rows[i].parts) {
      SCOPED_TRACE(name);
      // An empty index looks the part up by name alone; flagSta is one of a numbered set and needs
      // its index.
      engine::Node* part = index ? app::ViewUtil::BoundNode(*row, name, *index) : app::ViewUtil::BoundNode(*row, name);
      ASSERT_NE(part, nullptr);
      EXPECT_TRUE(part->isVisible());
      EXPECT_TRUE(testsupport::insideWithMargin(testsupport::worldBox(*part), inList));
    }
  }
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*rowAt(w, 0), "btDetail"));
  // The request carries the exTag of mail 6, not its id.
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Detail), std::vector<std::string>{"2707[m6]"});
  reply(native::MSG_TAG::Mail_Detail);
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "mail.uimaildetail");
  // A report without a source plays nothing: its toast shows the tap landed.
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*rowAt(w, 1), "btCamera"));
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "无回放");
}

TEST_F(InboxViews, PagingAsksByTheCursorAndTheReplyOfTheAskingTabClearsItsMark) {
  pushMails(4, 2, 11);
  markers({{4, true}});
  mail::MailWindow& w = open();
  ASSERT_EQ(w.currentTab(), 4);
  // Mails 11 and 12 are listed, and 12 is the older and so the last.
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Request), std::vector<std::string>{"2700[4,12,0]"})
      << "the status row shows at once: the last row's id is the cursor";
  EXPECT_TRUE(w.pageMarks().isSet(4));
  // The rows 13 to 20 are stored before the reply arrives, because the reply carries only a count
  // and the refresh it sets off reads the stored rows.
  pushMails(4, 8, 13);
  pageReply(4, 8);
  step(0.2f);
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Request).size(), 1u) << "the status row is out of sight";
  // Offset zero brings the end of the list into view, and with it the status row whose drawing
  // asks for the next page.
  w.list()->setContentOffset({0, 0});
  step(0.2f);
  EXPECT_FALSE(w.list()->cellLoadComplete);
  const std::vector<std::string> second = sent(native::MSG_TAG::Mail_Request);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[1], "2700[4,20,0]") << "a whole page: the next asks after the new last row";
  pageReply(4, 7);
  step(0.2f);
  // The mark stays set after 7 mails, one fewer than a whole page, and a set mark keeps the tab
  // from asking again.
  EXPECT_TRUE(w.pageMarks().isSet(4));
  EXPECT_TRUE(w.list()->cellLoadComplete) << "a short page ends the tab's paging";
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Request).size(), 2u);

  // Tab 1 asks for system mail after the largest listed id; a whole page
  // clears tab 1's own mark, not tab 3's.
  w.pressTab(1);
  step(0.2f);
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Request).back(), "2700[3,20,0]");
  pageReply(3, 8);
  step(0.2f);
  // Two requests from tab 4, one on entering tab 1 and one after its whole page. No new rows were
  // pushed, so the cursor is still 20.
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Request).size(), 4u) << "tab 1 pages on";
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Request).back(), "2700[3,20,0]");
}

TEST_F(InboxViews, ADroppedPageRequestIsAskedAgain) {
  markers({{4, true}});
  mail::MailWindow& w = open();
  ASSERT_EQ(sent(native::MSG_TAG::Mail_Request), std::vector<std::string>{"2700[4,0,0]"});
  // Tab 2's page is refused while tab 4's is awaited.
  w.pressTab(2);
  step(0.2f);
  // One page request is awaited at a time, so the press on tab 2 adds nothing while tab 4 has no
  // answer.
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Request).size(), 1u);
  EXPECT_FALSE(w.pageMarks().isSet(2)) << "the dropped request leaves the tab free to ask";
  // Tab 4's reply refreshes the tab shown, which asks again.
  pageReply(4, 3);
  step(0.2f);
  // Tab 2 lists no mail, so its cursor is 0.
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Request).back(), "2700[2,0,0]");
  EXPECT_TRUE(w.pageMarks().isSet(4)) << "tab 4 had a short page";
}

TEST_F(InboxViews, ThePersonalTabShowsItsBandAndAloneDeletesAll) {
  mail::MailWindow& w = open();
  w.deleteAll();
  EXPECT_TRUE(alerts.shown.empty()) << "delete all does nothing on tab 1";
  EXPECT_TRUE(visible(w, "bgNormal"));
  EXPECT_EQ(w.list()->getViewSize().height, 517);
  w.pressTab(4);
  EXPECT_TRUE(visible(w, "bgSpecial"));
  EXPECT_FALSE(visible(w, "bgNormal"));
  // The list gives up 75 at the bottom and moves up by the same 75, so its top edge stays at 517:
  // 75 + 442.
  EXPECT_EQ(w.list()->getViewSize().height, 517 - 75);
  EXPECT_EQ(w.list()->getPosition().y, 75);
  w.deleteAll();
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, "是否要删除全部邮件");
  EXPECT_EQ(alerts.shown[0].title, "全部删除");
  EXPECT_EQ(alerts.shown[0].cancelTitle, "暂不");
  // Accepting the alert is what sends the delete; before that only the question has been shown.
  alerts.shown[0].press(true);
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Delete), std::vector<std::string>{"2703[4,0]"});
  w.pressTab(3);
  EXPECT_EQ(w.list()->getViewSize().height, 517) << "leaving tab 4 gives the full height back";
  EXPECT_EQ(w.list()->getPosition().y, 0);

  w.write();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "mail.uimailwrite");
  ASSERT_EQ(views.opened[0].args.size(), 2u);
  EXPECT_EQ(views.opened[0].args[0].numberOr(0), 1);
  // The fallback differs from the expected empty text, so an argument that is not text fails here.
  EXPECT_EQ(views.opened[0].args[1].textOr("-"), "");
}

TEST_F(InboxViews, AChangedRowHeightLaysTheListOutOnTheNextFrame) {
  // The body of 600 characters is there to need more room than a plain row offers.
  push("mail", {{1, {{"type", Value(4)}, {"time", Value(kNow)}, {"desc", Value(std::string(600, 'x'))}}}});
  markers({{4, true}});
  mail::MailWindow& w = open();
  ASSERT_EQ(w.entries().size(), 1u);
  step(0.1f);
  const double h = app::numberField(w.entries()[0], "curContainerH");
  EXPECT_GT(h, mail::kRowHeight) << "a long body grows the row";
  EXPECT_FALSE(w.list()->isDirty) << "cleared by the frame's check";
  // With one mail listed, index 1 is the status row; a layout still using the old height would
  // start it too high up and overlap the mail.
  EXPECT_EQ(w.list()->getCellStart(1), h) << "the status row follows the grown row";
}

TEST_F(InboxViews, TheOlderListKeepsItsOwnTabsAndPagesWithTheServerWideRequest) {
  markers({{3, true}, {4, true}});
  push("dsmail", {{20, {{"type", Value(1)}, {"time", Value(kNow - 50)}}}});
  push("dsmailstatus", {{1, {{"mailId", Value(20)}, {"mailPlayerId", Value(kMe)}, {"status", Value(4)}}}});
  // The second type is 3 + 256 = 259: category 3 in the low byte and sub-type 1 above it. This
  // list leaves such a mail out, so the two entries are server-wide mail 20 and mail 1.
  push("mail", {{1, mail(3, kNow - 10)}, {2, mail(3 + (1 << 8), kNow)}});
  mail::MailWindow& w = open(mail::UIMailMain::kViewName);
  EXPECT_EQ(w.currentTab(), 1);
  EXPECT_TRUE(dot(w, 3));
  EXPECT_TRUE(dot(w, 4));
  EXPECT_TRUE(sent(native::MSG_TAG::Mail_Read).empty()) << "tab 1 has no marker";
  EXPECT_EQ(sent(native::MSG_TAG::Mail_DsRequest), std::vector<std::string>{"2701[3,1,0]"});
  ASSERT_EQ(w.entries().size(), 2u) << "a deleted server-wide mail is listed; a sub-typed one is not";

  engine::Node* tab3 = app::ViewUtil::BoundNode(w, "btTab", 3);
  engine::Node* icon = app::ViewUtil::BoundNode(*tab3, "tabIcon");
  const float x = icon->getPosition().x;
  w.pressTab(3);
  // Here tab 3 itself carries the mark of category 3, unlike the inbox, where tab 1 does. The read
  // goes out within the press, with no frame needed.
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Read), std::vector<std::string>{"2702[3]"});
  EXPECT_EQ(icon->getPosition().x, x - 11);
  w.pressTab(2);
  // Leaving the tab puts the icon back exactly where it was, so repeated presses do not let it
  // drift.
  EXPECT_EQ(icon->getPosition().x, x);
}

}  // namespace
}  // namespace mailtest
