// The hero and tavern models against the local server: the login pushes a
// sample roster (tools/localserver/scenarios/heroes.json); its order, red
// dots, soul list and draw tests come out as worked by hand from the
// shipped tables, and level rises pushed afterwards ask for the
// announcement views by name, the lord's first.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/city/registration.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/hero/registration.hpp"
#include "app/models/skill/registration.hpp"
#include "app/models/tavern/registration.hpp"
#include "app/models/tavern/tavernmgr.hpp"
#include "core/table.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "native/playerdata_wire.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"
#include "tests/support/tutorial_stand_in.hpp"
#include "tools/localserver/localserver.hpp"
#include "tools/localserver/scenario.hpp"

namespace {

using hero::HeroManager;
using loopback::pumpUntil;
using native::NetWork;
using tavern::TavernMgr;

// The tutorial as far as the hero model asks it: hero training is unlocked.
class GuideStandIn final : public testsupport::TutorialStandIn {
 public:
  bool isFuncOpen(double funcId) override { return funcId == HeroManager::kFuncHeroTrain; }
};

class HeroLoopback : public loopback::ModelLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    testsupport::registerEconomyModels();
    skill::registerSkillModels();
    city::registerCityModels();
    hero::registerHeroModels();
    tavern::registerTavernModels();
    standIns.service<app::Tutorial>(tutorial_).service<app::Toasts>(toasts).service<app::SceneViews>(views);
  }

  HeroManager& heroes() { return *app_->manager<HeroManager>(); }
  TavernMgr& tavern() { return *app_->manager<TavernMgr>(); }

  static localserver::LocalServer::Options options() { return loopback::scenarioOptions("heroes.json"); }
  bool logIn(localserver::LocalServer& server) {
    data();
    heroes();  // made at start-up, before any data
    return ModelLoopback::logIn(
        server, [&] { return data().GetPlayerDataOne("player") && data().GetPlayerDataAmount("hero") == 7; });
  }
  // A row of tag with the named fields, the others 0 or "".
  native::playerdata::SyncTable table(const std::string& tag, double id, const std::map<std::string, double>& fields) {
    const auto& st = *data().m_tDataStruct.at(tag);
    native::playerdata::SyncRow row{id, {}};
    for (const auto& f : st.fields) {
      auto it = fields.find(f.name);
      row.values.push_back(it != fields.end()                                ? core::Value(it->second)
                           : f.type == native::playerdata::FieldType::String ? core::Value("")
                                                                             : core::Value(0));
    }
    return {tag, static_cast<double>(st.structtag), {row}, {}};
  }
  double heroLevel(double id) {
    auto r = data().GetPlayerData("hero", id);
    return r ? r->member("level").numberOr(-1) : -1;
  }

  static inline GuideStandIn tutorial_;
  testsupport::RecordingToasts toasts;
  testsupport::RecordingSceneViews views;
};

TEST_F(HeroLoopback, TheSampleRosterAndItsRises) {
  localserver::LocalServer server(options());
  ASSERT_TRUE(logIn(server));

  // Leaders 1 (quality 6) and 3 (quality 4); then 7 and 2 of one kind
  // (higher data id first), 6 (quality 5), 4 (3), 5 (2).
  std::vector<double> order;
  for (const core::Value& h : heroes().GetHeroList()) order.push_back(h.asHost().member("dataId").numberOr(0));
  EXPECT_EQ(order, (std::vector<double>{1, 3, 7, 2, 6, 4, 5}));

  // Hero 1 needs worth 2 at star 0; the idle spares 2 and 7 give 1 each.
  EXPECT_TRUE(heroes().HaveHeroCanUpStar());
  EXPECT_FALSE(heroes().HaveHeroCanUpSkill()) << "no skills learnt";
  // Drill ground level 3: two queues, one training running.
  EXPECT_TRUE(heroes().HaveHeroCanTrain());
  EXPECT_TRUE(heroes().HaveHeroNew());
  EXPECT_EQ(heroes().GetTrainCrashTimes(), 2);

  // 301's 50 souls reach its 50; then sort 9 (412, 411), 5, 3.
  std::vector<double> souls;
  for (const auto& r : heroes().GetHeroSoulList()) souls.push_back(r->get("tmplId").numberOr(0));
  EXPECT_EQ(souls, (std::vector<double>{301, 412, 411, 302, 202, 201}));

  EXPECT_TRUE(tavern().HaveFreeTimes());
  EXPECT_TRUE(tavern().CheckTavern(TavernMgr::kGold, 1)) << "the free draw";
  EXPECT_TRUE(tavern().CheckTavern(TavernMgr::kGold, 10)) << "ten coupons";
  EXPECT_FALSE(tavern().CheckTavern(TavernMgr::kDaily, 1));
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, "剩余次数不足");
  EXPECT_TRUE(views.opened.empty()) << "the login's levels are only remembered";

  // An experience item raises hero 3 on the server: announced at once.
  auto use = loopback::message(native::MSG_TAG::Hero_UseExpItem);
  use->WriteNumber(3);
  use->WriteNumber(1);
  NetWork::instance().SendMsg(use);
  ASSERT_TRUE(pumpUntil([&] { return heroLevel(3) == 9; }));
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, HeroManager::kHeroUpgradeView);
  EXPECT_EQ(views.opened[0].args.at(0).asTable().get(1.0), core::Value(3));

  // The lord and hero 1 rise in one push: the lord's view first, with 9.
  server.push(*native::playerdata::encodeSyncData({table("player", 10001, {{"level", 10}, {"playerId", 10001}}),
                                                   table("hero", 1, {{"tmplId", 411}, {"level", 10}})},
                                                  {}));
  ASSERT_TRUE(pumpUntil([&] { return heroLevel(1) == 10; }));
  ASSERT_EQ(views.opened.size(), 2u);
  EXPECT_EQ(views.opened[1].name, HeroManager::kOwnerUpgradeView);
  EXPECT_EQ(views.opened[1].args.at(0), core::Value(9));
  views.opened[1].args.at(2).asCallable().invoke();  // the player closes it
  ASSERT_EQ(views.opened.size(), 3u);
  EXPECT_EQ(views.opened[2].name, HeroManager::kHeroUpgradeView);
  EXPECT_EQ(views.opened[2].args.at(0).asTable().get(1.0), core::Value(1));
}

}  // namespace
