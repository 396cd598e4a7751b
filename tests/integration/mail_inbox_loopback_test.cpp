// The inbox against localserver's "tools/localserver/scenarios/mail.json":
// the personal tab pages twice by its last row's id and then stops, a take
// redraws the row taken while its attachments fly, a delete takes the row
// away, and the writer stays open with its text when a letter is refused
// and closes when one is accepted. The report tab, with the battle models
// as the game has them: both reports' rows inside the list with their
// soldier losses drawn, the detail button's request and view, and the
// replay button's battle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/alliance/registration.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/base/uihugeliststatus.hpp"
#include "app/views/mail/registration.hpp"
#include "app/views/mail/uimail.hpp"
#include "app/views/mail/uimailinboxbattlelognode.hpp"
#include "app/views/mail/uimailnode.hpp"
#include "app/views/mail/uimailnodetempmail.hpp"
#include "app/views/mail/uimailwrite.hpp"
#include "engine/ui/edit_box.hpp"
#include "packages/mvc/scenestack.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/combat_stand_ins.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"

namespace {

constexpr double kPlayer = 10001;

// Sets up the economy, alliance and mail modules, with recorders in place of the toasts, the
// opened scene views and the alerts.
class MailInboxLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    app::registerRichText();
    app::registerUIEmptyView();
    app::registerUIHugeListStatus();
    testsupport::registerEconomyModels();
    alliance::registerAllianceModels();
    mail::registerMailViews();
    standIns.service<app::Toasts>(toasts).service<app::SceneViews>(views).service<app::Alerts>(alerts);
  }
  // The fixture's own references go first, then the scene's, so that no view outlives this call
  // through either.
  void dropViews() override {
    inbox_ = nullptr;
    writer_ = nullptr;
    scene_->removeAllChildren();
  }
  // Returns the result instead of asserting, so that the ASSERT in the test ends the test itself.
  // The last guild member's record marks the end of the wait.
  bool loggedIn(localserver::LocalServer& server) {
    const bool in = logIn(server, [&] { return data().GetPlayerData("guildmember", 6) != nullptr; });
    data().m_nPlayerID = core::Value(kPlayer);
    return in;
  }
  // The view gets the scene as its parent argument and is not added here. The 30 frames let it
  // open and lay out its rows before a test reads them.
  mail::UIMail& openInbox() {
    const core::Value parent{scene_};
    inbox_ = app_->createView(mail::UIMail::kViewName, core::Args(&parent, 1));
    frames(30);
    return dynamic_cast<mail::UIMail&>(*inbox_);
  }
  // Frames until no page request is awaited.
  bool paged() {
    // Also true at once when no request is out, so a caller draws some frames first to let the
    // list ask.
    return loopback::pumpUntil([&] {
      frame();
      return !app::MessageDelegate::isWaiting(native::MSG_TAG::Mail_Request);
    });
  }
  // Searches only the cells in sight: a mail scrolled out of view gives null although it exists.
  // The row belongs to its cell, so look it up again after a redraw or a scroll.
  static mail::UIMailNode* rowOf(mail::UIMail& w, double id) {
    for (const auto& cell : w.list()->getCellsInSight()) {
      engine::Node* holder = cell->getChildByName("cellView");
      auto* row = holder ? dynamic_cast<mail::UIMailNode*>(holder->getChildByName("mailRow")) : nullptr;
      auto* c = dynamic_cast<app::ListCell*>(cell.get());
      // dataIdx counts from 1 and cellDataAry from 0, so a cell with dataIdx 3 shows entry 2. A
      // cell below 1 shows no entry and is skipped.
      if (!row || !c || c->dataIdx < 1) continue;
      const core::Value& e = w.list()->cellDataAry[static_cast<std::size_t>(c->dataIdx - 1)];
      if (app::numberField(app::recordField(e, "data"), "dataId") == id) return row;
    }
    return nullptr;
  }
  // Finds a button inside one of the row's numbered option panels; null if the row lacks that
  // panel or the panel lacks the button.
  static engine::Node* button(engine::Node& row, int panel, const char* name) {
    engine::Node* p = app::ViewUtil::BoundNode(row, "mailOpt", panel);
    return p ? app::ViewUtil::BoundNode(*p, name) : nullptr;
  }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
  testsupport::RecordingAlerts alerts;
  core::Ref<app::ViewBase> inbox_, writer_;
};

TEST_F(MailInboxLoopback, ThePersonalTabPagesTwiceByItsLastRowAndStops) {
  localserver::LocalServer server(loopback::scenarioOptions("mail.json"));
  ASSERT_TRUE(loggedIn(server));
  mail::UIMail& w = openInbox();
  EXPECT_EQ(w.currentTab(), 2) << "unread battle reports come first";
  // The first tab's own page request has to be answered before the tab changes, which also fixes
  // the order of the log compared below.
  ASSERT_TRUE(paged());
  w.pressTab(4);
  frames(5);
  ASSERT_EQ(w.entries().size(), 9u);
  // Three rounds, but the log below holds just two requests for tab 4: once the last page is in,
  // reaching the end asks for nothing more.
  for (int page = 0; page < 3; ++page) {
    // Offset 0 shows the end of the list, which is what makes it ask for the next page.
    w.list()->setContentOffset({0, 0});
    frames(3);
    ASSERT_TRUE(paged());
    frames(3);
  }
  // The second number is the id of the last row held: 401 at first, then 391 once the first page
  // has been added.
  EXPECT_EQ(
      requests(server, "Mail_Request"),
      (std::vector<std::string>{"Mail_Request(2, 201, 0)", "Mail_Request(4, 401, 0)", "Mail_Request(4, 391, 0)"}));
  EXPECT_EQ(w.entries().size(), 20u);
  EXPECT_TRUE(w.list()->cellLoadComplete) << "the short second page was the last";
  // One read notice for each tab opened; loading further pages sends none.
  EXPECT_EQ(requests(server, "Mail_Read"), (std::vector<std::string>{"Mail_Read(2)", "Mail_Read(4)"}));
}

TEST_F(MailInboxLoopback, ATakeRedrawsTheRowTakenAndADeleteRemovesIt) {
  localserver::LocalServer server(loopback::scenarioOptions("mail.json"));
  ASSERT_TRUE(loggedIn(server));
  mail::UIMail& w = openInbox();
  ASSERT_TRUE(paged());
  w.pressTab(1);
  frames(5);
  ASSERT_TRUE(paged());
  mail::UIMailNode* row = rowOf(w, 301);
  ASSERT_NE(row, nullptr);
  engine::Node* take = button(*row, 3, "btTake");
  ASSERT_TRUE(take && take->isVisible());
  // Checked before the tap: the row has a flight ready for each of its two attachments.
  ASSERT_EQ(row->flights().size(), 2u);
  // A real touch on the button's middle, so the button has to be reachable and not merely present.
  testsupport::tapMiddle(*take);
  ASSERT_TRUE(replied(native::MSG_TAG::Mail_Take));
  frames(5);
  EXPECT_EQ(requests(server, "Mail_Take"), std::vector<std::string>{"Mail_Take(301)"});
  // Looked up again, since the redraw may have put the mail into another cell.
  row = rowOf(w, 301);
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(button(*row, 3, "btTake")->isVisible()) << "redrawn taken";
  EXPECT_TRUE(button(*row, 3, "btDelete")->isVisible());

  // Taken, it sorts below the untaken mail: bring it to the top.
  std::size_t at = 0;
  while (at < w.entries().size() && app::textField(w.entries()[at], "tag") != "mail_301") ++at;
  // The minimum offset shows the first row at the top, and adding a row's start moves that row
  // there. With a minimum of -800 and a start of 300, for example, the offset is -500.
  w.list()->setContentOffset(w.list()->minContainerOffset() + engine::Vec2(0, w.list()->getCellStart(at)));
  // The cells for the new offset are filled in these frames; before them rowOf() could miss the
  // mail.
  frames(2);
  row = rowOf(w, 301);
  ASSERT_NE(row, nullptr);
  engine::Node* del = button(*row, 3, "btDelete");
  testsupport::tapMiddle(*del);
  ASSERT_TRUE(replied(native::MSG_TAG::Mail_Delete));
  frames(5);
  EXPECT_EQ(requests(server, "Mail_Delete"), std::vector<std::string>{"Mail_Delete(3, 301)"});
  // Both sides are checked: the record is gone from the player's data, and below no entry of the
  // list still refers to it.
  EXPECT_EQ(data().GetPlayerData("mail", 301), nullptr);
  for (const core::Value& e : w.entries())
    EXPECT_NE(app::numberField(app::recordField(e, "data"), "dataId"), 301) << "the row went with its mail";
}

// One writer goes through two refusals and then an accepted letter, so each send also shows that
// the one before left it usable.
TEST_F(MailInboxLoopback, ARefusedLetterKeepsTheWriterAndAnAcceptedOneClosesIt) {
  localserver::LocalServer server(loopback::scenarioOptions("mail.json"));
  ASSERT_TRUE(loggedIn(server));
  // The parent scene, a number and the recipient's name, in the order the writer takes them.
  const core::Value args[] = {core::Value(scene_), core::Value(1), core::Value("友人")};
  writer_ = app_->createView(mail::UIMailWrite::kViewName, core::Args(args, 3));
  auto& w = dynamic_cast<mail::UIMailWrite&>(*writer_);
  frames(20);
  auto* desc = dynamic_cast<engine::ui::EditBox*>(app::ViewUtil::BoundNode(w, "inputDesc"));
  ASSERT_NE(desc, nullptr);
  desc->setText("你好");
  // The scenario answers by this variable: 1 for an unknown player, 2 for a forbidden character, 0
  // for accepted.
  server.setVar("writeResult", 1);
  w.send();
  ASSERT_TRUE(replied(native::MSG_TAG::Mail_Write));
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"玩家不存在", false}));
  // The writer must not even have started to close, and the typed text has to survive for another
  // try.
  EXPECT_FALSE(app::SecondaryView::isClosing(&w));
  EXPECT_EQ(desc->getText(), "你好");
  server.setVar("writeResult", 2);
  w.send();
  ASSERT_TRUE(replied(native::MSG_TAG::Mail_Write));
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"非法字符:坏", false}));
  server.setVar("writeResult", 0);
  w.send();
  ASSERT_TRUE(replied(native::MSG_TAG::Mail_Write));
  // The closing may be still running or already over after the reply, so either state passes.
  // writer_ keeps the view alive, so w can be read even after it has left its parent.
  EXPECT_TRUE(app::SecondaryView::isClosing(&w) || !w.getParent()) << "sent: the writer closes";
  // All three sends reached the server, so the refusals came from there and not from a check in
  // the client.
  EXPECT_EQ(requests(server, "Mail_Write").size(), 3u);
}

// The battle models as the game has them, the battle scene stood in.
class MailReportsLoopback : public MailInboxLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    MailInboxLoopback::registerModules(standIns);
    testsupport::PrepareStandIn::reset();
    testsupport::registerBattleTeamModels();
    combat::registerCombatControlModels();
    standIns.view<testsupport::PrepareStandIn>(combat::CombatManager::kCombatScene)
        .view<testsupport::PrepareStandIn>(combat::CombatManager::kDoor);
  }
  // The stack is installed after the base has set up the app, with the city as its root scene, so
  // that a battle has a scene to be opened from.
  void SetUp() override {
    MailInboxLoopback::SetUp();
    app::SceneStack::install();
    app::SceneStack::setRootScene("city.uicity");
  }
  // Finds the first row of a given class in sight; this name hides the base's search by mail id. A
  // report's row may be the cell's view itself or its "mailRow" child, so both are tried. A cell
  // without a view fails both casts and is passed over.
  template <class Row>
  static Row* rowOf(mail::UIMail& w) {
    for (const auto& cell : w.list()->getCellsInSight()) {
      engine::Node* holder = cell->getChildByName("cellView");
      if (auto* row = dynamic_cast<Row*>(holder)) return row;
      if (auto* row = holder ? dynamic_cast<Row*>(holder->getChildByName("mailRow")) : nullptr) return row;
    }
    return nullptr;
  }
  // Counts direct children by their own visible flag; a missing node counts as 0.
  static int shownChildren(engine::Node* n) {
    int count = 0;
    if (n)
      for (const auto& c : n->getChildren()) count += c->isVisible();
    return count;
  }
};

TEST_F(MailReportsLoopback, TheReportTabsRowsShowTheirLossesAndTheirButtonsOpenTheDetailsAndTheReplay) {
  localserver::LocalServer server(loopback::scenarioOptions("mail.json"));
  ASSERT_TRUE(loggedIn(server));
  mail::UIMail& w = openInbox();
  ASSERT_EQ(w.currentTab(), 2);
  ASSERT_TRUE(paged());
  frames(3);
  // The tab mixes two kinds of row, and the scenario has one report of each in sight.
  auto* combined = rowOf<mail::UIMailNodeTempMail>(w);
  auto* single = rowOf<mail::UIMailinboxBattlelogNode>(w);
  ASSERT_NE(combined, nullptr);
  ASSERT_NE(single, nullptr);
  // The list's corner in world space with its view size gives the visible area. The size is taken
  // unscaled, so this holds while the list is drawn at scale 1.
  const engine::Vec2 origin = w.list()->convertToWorldSpace({0, 0});
  const engine::Rect inList(origin.x, origin.y, w.list()->getViewSize().width, w.list()->getViewSize().height);
  for (engine::Node* part :
       {app::ViewUtil::BoundNode(*combined, "flagSta", 1), app::ViewUtil::BoundNode(*combined, "mailTime"),
        app::ViewUtil::BoundNode(*combined, "btDetail"), app::ViewUtil::BoundNode(*single, "VictoryFlag"),
        app::ViewUtil::BoundNode(*single, "mailTime"), app::ViewUtil::BoundNode(*single, "btCamera")}) {
    ASSERT_NE(part, nullptr);
    // Names the part in a failure message, since all six go through the same checks.
    SCOPED_TRACE(part->getName());
    EXPECT_TRUE(part->isVisible());
    EXPECT_TRUE(testsupport::insideWithMargin(testsupport::worldBox(*part), inList));
  }
  // Every loss names a soldier the tables have: each draws its entry.
  EXPECT_EQ(shownChildren(app::ViewUtil::BoundNode(*combined, "ndCost")), 1);
  // Checked before begin() is read below, which an empty set of lines would not allow.
  ASSERT_EQ(single->lossLines().size(), 1u);
  EXPECT_EQ(shownChildren(single->lossLines().begin()->second), 1);

  // Opening the details takes a round trip: the request carries the report's fight id, and the
  // view is opened once the reply is in.
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*combined, "btDetail"));
  ASSERT_TRUE(replied(native::MSG_TAG::Mail_Detail));
  EXPECT_EQ(requests(server, "Mail_Detail"), std::vector<std::string>{"Mail_Detail(\"fight202\")"});
  ASSERT_FALSE(views.opened.empty());
  // The view is recorded by name and not shown, so the report list stays on top for the next tap.
  EXPECT_EQ(views.opened.back().name, "mail.uimaildetail");

  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*single, "btCamera"));
  // No reply is awaited for the replay; a few frames are enough for the battle to be set up.
  frames(3);
  auto& battles = *app_->manager<combat::CombatManager>();
  // The field is made by the tap, so it has to exist before its replay flag is read.
  ASSERT_TRUE(battles.field);
  EXPECT_TRUE(battles.field->isCamera) << "the report's battle plays as a replay";
  // Exactly one scene was opened, and it was the battle itself, not the door.
  EXPECT_EQ(testsupport::PrepareStandIn::opened, std::vector<std::string>{combat::CombatManager::kCombatScene});
}

}  // namespace
