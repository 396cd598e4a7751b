// Battle reports against localserver's "tests/fixtures/mail/scenario.json":
// the reports arrive with the login, a single report's ex item is merged
// from its two texts, the combined row's detail button sends Mail_Detail
// and opens the details on the pushed battles, and a replay enters the
// battle scene and goes back to the root when it ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/mail/mailrecords.hpp"
#include "app/models/worldmap/registration.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/base/uihugeliststatus.hpp"
#include "app/views/mail/registration.hpp"
#include "app/views/mail/uimaildetail.hpp"
#include "app/views/mail/uimailinboxbattlelognode.hpp"
#include "app/views/mail/uimailnodetempmail.hpp"
#include "core/callable.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/battle_models.hpp"
#include "tests/support/combat_stand_ins.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/touches.hpp"

namespace {

using combat::CombatManager;
using testsupport::PrepareStandIn;
constexpr double kPlayer = 10001;

class MailLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    // The opened names are static and outlive a test, so one left behind would satisfy the replay
    // test's search for the combat scene.
    PrepareStandIn::reset();
    testsupport::registerBattleTeamModels();
    combat::registerCombatControlModels();
    worldmap::registerWorldMapModels();
    app::registerRichText();
    app::registerUIEmptyView();
    app::registerUIHugeListStatus();
    mail::registerMailViews();
    standIns.view<PrepareStandIn>(CombatManager::kCombatScene)
        .view<PrepareStandIn>(CombatManager::kDoor)
        .service<app::Toasts>(toasts)
        .service<app::SceneViews>(views);
  }
  // A view lives while a ref here or its parent in the scene holds it, so both have to let go.
  // Clearing list_ also makes list() build a new one.
  void dropViews() override {
    row_ = nullptr;
    details_ = nullptr;
    list_ = nullptr;
    scene_->removeAllChildren();
  }
  // The presence of tempmail 4 is taken as the sign that the reports have arrived; the tests read
  // their records right after. The player id is set even when the login fails, so callers assert
  // on the result.
  bool loggedIn(localserver::LocalServer& server) {
    const bool in = logIn(server, [&] { return data().GetPlayerData("tempmail", 4) != nullptr; });
    data().m_nPlayerID = core::Value(kPlayer);
    return in;
  }
  // Built on first use, when the app and the empty view used for its cells are already registered.
  // Later calls share the same list.
  app::HugeListView& list() {
    if (!list_)
      list_ = app::HugeListUtil::Create(1000, 500, app::CellViewSource("base.view.uiemptyview"), 100.0f, {}, true,
                                        nullptr, nullptr);
    return *list_;
  }
  // Wraps a record the way a row's onUpdate takes it: entry("mail", 2) pairs that record with the
  // tag mail_2.
  core::Value entry(const char* tag, double id) {
    return core::Value(core::Table::map(
        {{core::Value("data"), core::Value(data().GetPlayerData(tag, id))},
         {core::Value("tag"), core::Value(std::string(tag) + "_" + core::toDisplayText(core::Value(id)))}}));
  }
  // The row gets the list as its only argument. The caller keeps the result in row_, so that
  // dropViews can release it.
  core::Ref<app::ViewBase> makeRow(const char* name) {
    const core::Value arg{core::Ref<engine::Node>(&list())};
    core::Ref<app::ViewBase> v = app_->createView(name, core::Args(&arg, 1));
    scene_->addChild(v);
    return v;
  }
  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
  core::Ref<app::ViewBase> row_, details_;
  core::Ref<app::HugeListView> list_;
};

TEST_F(MailLoopback, ASingleReportIsMergedFromItsTexts) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("mail/scenario.json"));
  ASSERT_TRUE(loggedIn(server));
  core::Ref<core::Table> ex = mail::mailExItem(data(), 1);
  ASSERT_TRUE(ex);
  // Team members are keyed by number from 1, so 1.0 is the first one.
  const core::Value first = ex->get("atkTeam").asTable().get(1.0);
  EXPECT_EQ(app::numberField(app::recordField(first, "heroInfo"), "template"), 101);
  EXPECT_TRUE(app::recordField(first, "soldiers").isTable()) << "the soldiers of the second text joined the team";
  EXPECT_EQ(app::numberField(first, "playerId"), kPlayer);

  row_ = makeRow(mail::UIMailinboxBattlelogNode::kViewName);
  auto& r = dynamic_cast<mail::UIMailinboxBattlelogNode&>(*row_);
  // A different report from the merged one above: here the player defends and loses, so the
  // victory flag is hidden.
  r.onUpdate(entry("mail", 2));
  EXPECT_FALSE(app::ViewUtil::BoundNode(r, "VictoryFlag")->isVisible()) << "defended, and the attackers won";
  EXPECT_EQ(r.lossLines().size(), 1u);
}

TEST_F(MailLoopback, TheDetailButtonFetchesTheBattlesAndAReplayReturnsToTheRoot) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("mail/scenario.json"));
  ASSERT_TRUE(loggedIn(server));
  row_ = makeRow(mail::UIMailNodeTempMail::kViewName);
  auto& r = dynamic_cast<mail::UIMailNodeTempMail&>(*row_);
  r.onUpdate(entry("mail", 3));
  r.openDetail();
  // The answer is waited for before the opened views are read, as the details show battles the
  // server pushes for this request.
  ASSERT_TRUE(replied(native::MSG_TAG::Mail_Detail));
  EXPECT_EQ(requests(server, "Mail_Detail"), std::vector<std::string>{"Mail_Detail(\"fight3\")"});
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "mail.uimaildetail");

  // The details over the running scene, as the scene views open them.
  const core::Value args[] = {core::Value(scene_), views.opened[0].args[0]};
  // The recording scene views only note a name and its arguments, so the view is made by hand from
  // the running scene and the recorded first argument.
  details_ = app_->createView(mail::UIMailDetail::kViewName, core::Args(args, 2));
  auto& d = dynamic_cast<mail::UIMailDetail&>(*details_);
  std::vector<double> ids;
  for (const core::Value& b : d.battles()) ids.push_back(app::numberField(b, "dataId"));
  EXPECT_EQ(ids, (std::vector<double>{303, 302, 301})) << "newest first, the two at one time by id";

  int backHome = 0;
  app::ViewStack::changeListener->push(core::Value(core::function([&](core::Args) {
    ++backHome;
    return core::Value();
  })));
  // The list gets frames to build its cells before the first is looked up and tapped; index 0 is
  // battle 303.
  for (int i = 0; i < 30; ++i) frame();
  auto* newest = dynamic_cast<app::ListCell*>(d.list()->cellAtIndex(0));
  ASSERT_TRUE(newest && newest->cellView());
  engine::Node* camera = app::ViewUtil::BoundNode(*newest->cellView(), "btCamera");
  ASSERT_TRUE(camera);
  testsupport::tapMiddle(*camera);
  CombatManager& combat = *app_->manager<CombatManager>();
  ASSERT_TRUE(combat.field);
  EXPECT_TRUE(combat.field->isCamera);
  EXPECT_TRUE(combat.field->CheckValid());
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_NE(std::find(PrepareStandIn::opened.begin(), PrepareStandIn::opened.end(), CombatManager::kCombatScene),
            PrepareStandIn::opened.end());
  ASSERT_TRUE(combat.callback.isCallable());
  combat.field->m_nResult = combat::RESULT_WIN;
  combat.CombatResult();
  EXPECT_GE(backHome, 1) << "the end of the replay goes back to the root";
  // The listener holds a reference to the local backHome while changeListener is static, so it is
  // emptied while the counter still exists.
  app::ViewStack::changeListener->clear();
}

TEST_F(MailLoopback, ATemporaryReportFetchesAgainWhenTheServerRefreshesIt) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("mail/scenario.json"));
  ASSERT_TRUE(loggedIn(server));
  const core::Value args[] = {core::Value(scene_), core::Value(data().GetPlayerData("tempmail", 4))};
  details_ = app_->createView(mail::UIMailDetail::kViewName, core::Args(args, 2));
  auto& d = dynamic_cast<mail::UIMailDetail&>(*details_);
  // Starting empty gives the last check its meaning: the one battle found there came with the
  // fetch after the refresh.
  EXPECT_TRUE(d.battles().empty());
  // The server's refresh of the report, as its push reaches the mirror.
  testsupport::syncRecords(data(), "tempmail",
                           {{4,
                             {{"type", core::Value(2)},
                              {"exTag", core::Value("temp4")},
                              {"refreshTime", core::Value(static_cast<double>(loopback::kNow + 5))}}}});
  // Both halves are needed: "not waiting" already holds before anything is sent, and a recorded
  // request alone holds while its answer is still on the way.
  ASSERT_TRUE(loopback::pumpUntil([&] {
    frame();
    return !requests(server, "Mail_Detail").empty() && !app::MessageDelegate::isWaiting(native::MSG_TAG::Mail_Detail);
  }));
  EXPECT_EQ(d.battles().size(), 1u);
}

}  // namespace
