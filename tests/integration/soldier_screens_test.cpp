// The training popup against the local server playing "soldiers.json":
// with every queue busy a start buys a queue, the server pushes the raised
// trainer count before its reply, and the popup then sends the order by
// itself.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/soldier/registration.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/soldier/registration.hpp"
#include "app/views/soldier/uisoldierrecruit.hpp"
#include "app/views/soldier/uisoldierupgrade.hpp"
#include "app/views/soldier/uitinysoldierunite.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using loopback::pumpUntil;
using native::NetWork;

using loopback::kNow;

// Drives three soldier views against a local server: the training popup, the level-up popup and a
// unite skill cell. Every test starts its own server, logs in until the records it needs have
// arrived, builds the view by hand and presses it. Results are then read from the pushed player
// records, the recorded toasts and alerts, and the server's request log. Views and server are
// locals of the test body, so they are gone before TearDown resets the scene and the network.
class SoldierScreens : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    skill::registerSkillModels();
    city::registerCityModels();
    soldier::registerSoldierModels();
    soldier::registerSoldierViews();
    standIns.service<app::Toasts>(toasts).service<app::Alerts>(alerts);
  }
  // Looks the player record up anew on each call, so a pushed change is seen. It needs a finished
  // login, as the record is used without a check.
  double trainer() { return data().GetPlayerDataOne("player")->member("trainer").numberOr(0); }

  testsupport::RecordingToasts toasts;
  testsupport::RecordingAlerts alerts;
};

TEST_F(SoldierScreens, BusyQueuesBuyAQueueAndThenTrain) {
  localserver::LocalServer server(loopback::scenarioOptions("soldiers.json"));
  data();
  ASSERT_TRUE(
      loopback::logIn(server, kNow, connected_, [&] { return data().GetPlayerDataAmount("trainsoldier") == 2; }));
  // Two trainers and the two trainsoldier records awaited above mean that no queue is free, which
  // is what makes the start below turn into an offer.
  ASSERT_EQ(trainer(), 2);
  auto filter = core::Table::map({{core::Value("tmplId"), core::Value(1102)}});
  const core::Value args[] = {core::Value(scene_), core::Value(data().GetPlayerDataOne("soldier", filter.get()))};
  core::Ref<app::ViewBase> view = app_->createView(soldier::UISoldierRecruit::kViewName, core::Args(args, 2));
  auto& popup = dynamic_cast<soldier::UISoldierRecruit&>(*view);
  // The 5 set here comes back twice: in the order Soldier_Build(1102, 5, 0) and in the toast's
  // "x5".
  popup.slider()->setCurAmount(5);

  popup._startTrain(0);
  ASSERT_EQ(alerts.shown.size(), 1u) << "every queue busy: the queue offer";
  // Accepting the offer is the test's last press. The purchase, and the order that follows its
  // reply, are sent by the popup.
  alerts.shown[0].ok();
  // Waits for the last request of the chain. Once the order is logged, the purchase has been
  // answered and its push applied, so the count of purchases and the trainer's rise from 2 to 3
  // can be checked without another wait.
  ASSERT_TRUE(pumpUntil([&] { return !requests(server, "Soldier_Build").empty(); }));
  EXPECT_EQ(requests(server, "Home_BuyTrainer").size(), 1u);
  EXPECT_EQ(trainer(), 3) << "the push came before the reply";
  EXPECT_EQ(requests(server, "Soldier_Build"), std::vector<std::string>{"Soldier_Build(1102, 5, 0)"});
  // The log only shows that the order reached the server; its reply is still on the way, so the
  // toast needs a wait of its own.
  ASSERT_TRUE(pumpUntil([&] { return !toasts.shown.empty(); }));
  auto& sm = *app_->manager<soldier::SoldierManager>();
  // Taken from the template, so the expected toast follows the game's data when the kind is
  // renamed.
  const std::string name = core::toDisplayText(app::recordField(sm.GetSoldierTemplate(1102), "name"));
  EXPECT_EQ(toasts.shown.back(), std::make_pair("获得" + name + "x5", true));
}

TEST_F(SoldierScreens, ARefusedLevelUpLeavesThePopupOpenAndShowsNoEffect) {
  localserver::LocalServer server(loopback::scenarioOptions("soldiers.json"));
  data();
  ASSERT_TRUE(loopback::logIn(server, kNow, connected_, [&] { return data().GetPlayerDataAmount("soldier") == 4; }));
  auto& sm = *app_->manager<soldier::SoldierManager>();
  // The reference is kept for the whole test: the server's change is applied to this same object,
  // so the level is read from it both after the refusal and after the success.
  core::Ref<core::HostObject> record = data().GetPlayerData("soldier", 502);
  ASSERT_TRUE(record);
  // The template has to be the one of the record's own kind: stack 502 is of kind 1102, and it is
  // 1102 that the upgrade request carries.
  const core::Value info(core::Ref<core::HostObject>(app::MergeInfo(core::Value(record), sm.GetSoldierTemplate(1102))));
  const core::Value args[] = {core::Value(scene_), info};
  core::Ref<app::ViewBase> view = app_->createView(soldier::UISoldierUpLv::kViewName, core::Args(args, 2));
  auto& popup = dynamic_cast<soldier::UISoldierUpLv&>(*view);
  // Searches the scene's direct children only and gives null when there is no effect. It is called
  // afresh for each check, as the effect appears during the test.
  const auto effect = [&]() -> soldier::UISoldierUpEffect* {
    for (const auto& c : scene_->getChildren())
      if (auto* fx = dynamic_cast<soldier::UISoldierUpEffect*>(c.get())) return fx;
    return nullptr;
  };

  // What the login manager does with MsgError: float the text, drop the wait.
  app::MessageDelegate::AddMsgHandle(native::MSG_TAG::MsgError, core::function([this](core::Args a) {
                                       // The message is read in the order it was written, the text
                                       // first and then the number of the refused request, so the
                                       // two reads cannot change places.
                                       auto& m = dynamic_cast<native::QelNetMsg&>(core::arg(a, 0).asHost());
                                       toasts.show(m.ReadString(), false);
                                       app::MessageDelegate::UnWaitMsg(static_cast<int>(m.ReadLLong()));
                                       return core::Value();
                                     }));
  // The scenario's variable makes the server refuse while it is 1. Setting it back to 0 below lets
  // the same popup succeed on the same server.
  server.setVar("failLevelUp", std::int64_t{1});
  popup.pressUpgrade();
  // The toast marks the refusal's arrival. Without this wait the checks that nothing changed would
  // pass simply because no answer had come yet.
  ASSERT_TRUE(pumpUntil([&] { return !toasts.shown.empty(); }));
  EXPECT_EQ(toasts.shown.back().first, "兵营等级不足") << "the server's text";
  // The test never adds the popup to the scene; it went there by itself, from the scene passed as
  // its first argument.
  EXPECT_EQ(popup.getParent(), scene_.get()) << "the popup stays";
  EXPECT_EQ(effect(), nullptr);
  EXPECT_EQ(record->member("level").numberOr(0), 1);

  // Taken: the changed record comes first, so the effect shows the new level.
  server.setVar("failLevelUp", std::int64_t{0});
  popup.pressUpgrade();
  ASSERT_TRUE(pumpUntil([&] { return effect() != nullptr; }));
  EXPECT_EQ(record->member("level").numberOr(0), 2);
  // The refused press is logged as well, so two equal lines show that the first refusal did not
  // keep the second press from being sent.
  EXPECT_EQ(requests(server, "Soldier_LevelUpgrade"),
            (std::vector<std::string>{"Soldier_LevelUpgrade(1102)", "Soldier_LevelUpgrade(1102)"}));
}

TEST_F(SoldierScreens, AUniteSkillActivatesAndItsRecordRises) {
  localserver::LocalServer server(loopback::scenarioOptions("soldiers.json"));
  data();
  ASSERT_TRUE(
      loopback::logIn(server, kNow, connected_, [&] { return data().GetPlayerDataAmount("soldierUniteSkill") == 1; }));
  auto& sm = *app_->manager<soldier::SoldierManager>();
  // Tables count from 1: this is the first unite skill of kind 1101, matching pos 1 in the row,
  // and the skill's id is then taken from its first level's entry.
  const core::Value levels = app::recordField(sm.GetSoldierTemplate(1101), "uniteSkills").asTable().get(1.0);
  auto row = core::Table::map({{core::Value("tmplId"), core::Value(1101)},
                               {core::Value("pos"), core::Value(1)},
                               {core::Value("conditions"), levels},
                               {core::Value("id"), app::recordField(levels.asTable().get(1.0), "skId")},
                               {core::Value("level"), core::Value(0)},
                               {core::Value("istmpl"), core::Value(0)}});
  core::Ref<app::ViewBase> view = app_->createView(soldier::UITinySoldierUnite::kViewName, {});
  auto& cell = dynamic_cast<soldier::UITinySoldierUnite&>(*view);
  scene_->addChild(view);
  // The cell gets its data only here, so this has to come before the press. The row starts at
  // level 0, and the record checked below ends at 1.
  cell.onUpdate(core::Value(row));
  cell.pressLvup();
  ASSERT_TRUE(pumpUntil([&] { return !toasts.shown.empty(); }));
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string(soldier::UITinySoldierUnite::kActivated), true));
  // Read straight after the toast with no wait, so this also checks that the raised record was
  // there by the time the success was shown.
  EXPECT_EQ(data().GetPlayerData("soldierUniteSkill", 5011)->member("level").numberOr(-1), 1);
  EXPECT_EQ(requests(server, "Soldier_UnitedSkill"), std::vector<std::string>{"Soldier_UnitedSkill(1101, 1)"});
}

}  // namespace
