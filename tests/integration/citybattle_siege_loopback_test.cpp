// The enemy city before battle and its gate siege against localserver's
// "citybattle.json": city 301 opens before battle (its garrison leader, the
// public buildings asked for), a pushed gate record hands it over to the
// siege, whose screens are asked for with their change ids, the auto raid
// switches on the server, a reported raid is won, and the gate record's
// deletion at durability 0 announces the fall and enters the battle inside
// the walls 2 s later.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/music.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/citybattle/gatesiege.hpp"
#include "app/views/war/uiwarbattlebefore.hpp"
#include "app/views/war/uiwaroutwardmain.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/citybattle_loopback.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/settle_loads.hpp"
#include "tests/support/touches.hpp"

namespace {

namespace tag = native::MSG_TAG;
using namespace citybattletest;
using app::nodebits::bound;

constexpr double kCity = 301;
constexpr double kGate = 7001;

class QuietMusic final : public app::Music {
 public:
  void playEffect(const std::string& path) override { played.push_back(path); }
  void enableBgm(bool) override {}
  void enableSound(bool) override {}
  std::vector<std::string> played;
};

class SiegeLoopback : public CityBattleLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    CityBattleLoopback::registerModules(standIns);
    standIns.service<app::Music>(music);
  }
  // Frames until done holds, the server's thread given real time.
  bool framesUntil(const std::function<bool()>& done) {
    return loopback::pumpUntil([&] {
      frames(1);
      return done();
    });
  }
  QuietMusic music;
  // The siege's ground and wall are the game's art.
  std::vector<std::string> searchPaths() const override { return {GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"}; }
  // Rows pushed as the server would: every field in its schema order.
  native::playerdata::SyncTable rows(const std::string& t,
                                     const std::vector<std::pair<double, std::map<std::string, core::Value>>>& in) {
    const auto& st = *data().m_tDataStruct.at(t);
    native::playerdata::SyncTable out{t, static_cast<double>(st.structtag), {}, std::nullopt};
    for (const auto& [id, fields] : in) {
      native::playerdata::SyncRow r{id, {}};
      for (const auto& f : st.fields) {
        const auto it = fields.find(f.name);
        r.values.push_back(it != fields.end()                                ? it->second
                           : f.type == native::playerdata::FieldType::String ? core::Value("")
                                                                             : core::Value(0));
      }
      out.rows.push_back(std::move(r));
    }
    return out;
  }
  void wall(localserver::LocalServer& server, double durable) {
    server.push(*native::playerdata::encodeSyncData({rows("warcity", {{kCity,
                                                                       {{"cityId", core::Value(kCity)},
                                                                        {"countryId", core::Value(3)},
                                                                        {"attackCountry", core::Value(1)},
                                                                        {"durable", core::Value(durable)}}}})},
                                                    {}));
  }
  void raid(localserver::LocalServer& server, double team, double result, double devote) {
    auto m = native::QelNetMsg::create();
    m->WriteType(tag::War_PushBattleResult);
    m->fields() = {kGate, team, result, devote};
    server.push(*m);
  }
};

TEST_F(SiegeLoopback, BeforeBattleThenTheSiegeItsRaidsAndTheFall) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  localserver::LocalServer server(loopback::scenarioOptions("citybattle.json"));
  ASSERT_TRUE(enterWar(server));

  // Before battle.
  const core::Value city(kCity);
  core::Ref<app::ViewBase> before = app_->createView(war::UIWarBattleBefore::kViewName, core::Args(&city, 1));
  scene_->addChild(before);
  ASSERT_TRUE(framesUntil([&] { return data().GetPlayerDataAmount("warPublicBuild") == 1; }));
  frames(5);
  auto& pre = *dynamic_cast<war::UIWarBattleBefore*>(before.get());
  // Sent after the buildings' reply: the server's thread may not have read it yet.
  EXPECT_TRUE(loopback::waitUntil([&] { return sent(server, tag::War_CityBattleEnter) > 0; }));
  EXPECT_EQ(sent(server, tag::War_CityBattleEnter), 1);
  EXPECT_EQ(sent(server, tag::War_ReqPublicBuild), 1);
  ASSERT_TRUE(pre.garrison()) << "the garrison leader behind the wall";
  EXPECT_TRUE(bound(pre, "btAtk")->isVisible()) << "an enemy city";
  if (made.context) {
    frames(120);  // the sprites have shown up, their skeletons loaded
    testsupport::settleLoads();
    frames(2);
    const engine::render::Image shot = testsupport::shootPicture(made, "citybattle_before_loopback.png");
    EXPECT_TRUE(testsupport::drawnOver(shot, *pre.garrison()));
  }

  // The siege starts: the gate record and its queue come.
  std::vector<std::pair<double, std::map<std::string, core::Value>>> queue;
  for (int p = 1; p <= 8; ++p)
    queue.push_back({8000.0 + p,
                     {{"cityId", core::Value(kCity)},
                      {"isDefence", core::Value(0)},
                      {"showPos", core::Value(static_cast<double>(p))},
                      {"armyPlayerId", core::Value(20000.0 + p)},
                      {"countryId", core::Value(1)},
                      {"heroTmplId", core::Value(101)},
                      {"name", core::Value("攻")}}});
  server.push(*native::playerdata::encodeSyncData(
      {rows("warbattleteam", queue),
       rows(
           "warcitygatebattle",
           {{kGate, {{"cityId", core::Value(kCity)}, {"attackAmt", core::Value(8)}, {"posamount", core::Value(10)}}}})},
      {}));
  ASSERT_TRUE(framesUntil([&] { return !entries.entered.empty(); }));
  EXPECT_EQ(entries.entered.back(), war::UIWarOutwardMain::kViewName);
  // The scene stack's hand-over: the new scene first, then the old one goes.
  core::Ref<app::ViewBase> v = app_->createView(war::UIWarOutwardMain::kViewName, core::Args(&city, 1));
  scene_->addChild(v);
  before->removeFromParent();
  before = nullptr;
  auto& siege = *dynamic_cast<war::UIWarOutwardMain*>(v.get());
  auto& war = *app_->manager<campaignmap::CampaignMapMgr>();
  ASSERT_TRUE(framesUntil([&] { return war.GetBattleScreenChangeId(2).has_value(); }));
  EXPECT_EQ(sent(server, tag::War_CityBattleEnter), 1) << "the watch held across the hand-over";
  EXPECT_EQ(sent(server, tag::War_SeeScreen), 2) << "eight attackers: the screen and the next";
  EXPECT_EQ(war.GetBattleScreenChangeId(1), std::optional<double>(1)) << "the next change id";
  frames(5);
  EXPECT_EQ(siege.teamViewMap().size(), 8u);
  EXPECT_EQ(siege.defTeamList().size(), 3u);
  if (made.context) {
    frames(120);  // the sprites have shown up, their skeletons loaded
    testsupport::settleLoads();
    frames(2);
    const engine::render::Image shot = testsupport::shootPicture(made, "citybattle_siege_loopback.png");
    EXPECT_TRUE(testsupport::drawnOver(shot, *siege.teamViewMap().at(1)));
  }

  // The auto raid, switched on the server.
  EXPECT_TRUE(bound(siege, "imgok")->isVisible()) << "no switch record yet";
  testsupport::tapMiddle(*bound(siege, "automateButton"));
  ASSERT_TRUE(loopback::pumpUntil([&] { return data().GetPlayerDataAmount("warcityIsAuto") == 1; }));
  frames(2);
  EXPECT_TRUE(bound(siege, "imgok")->isVisible()) << "on";
  testsupport::tapMiddle(*bound(siege, "automateButton"));
  ASSERT_TRUE(loopback::pumpUntil(
      [&] { return app::numberField(core::Value(data().GetPlayerData("warcityIsAuto", 1)), "isAuto") == 0; }));
  frames(2);
  EXPECT_FALSE(bound(siege, "imgok")->isVisible()) << "off";
  EXPECT_EQ(sent(server, tag::War_ReqAutoBattle), 2);

  // A won raid: the raider comes out of the queue, the wall takes the hit.
  toasts.shown.clear();
  raid(server, 8001, 1, 30);
  wall(server, 2300);
  ASSERT_TRUE(framesUntil([&] { return !toasts.shown.empty(); }));
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"贡献+30", true}));
  EXPECT_TRUE(framesUntil([&] { return siege.lastdurable() == std::optional<double>(2300); }))
      << "the wall's loss shows, held back while the raid plays";
  if (made.context) {
    // The leader steps aside for the raid and walks back home: the shot
    // waits for it, however soon the blast's skeleton came.
    ASSERT_TRUE(framesUntil([&] { return siege.defTeamList().at(0)->getNumberOfRunningActions() == 0; }));
    const engine::render::Image shot = testsupport::shootPicture(made, "citybattle_raid_loopback.png");
    EXPECT_TRUE(testsupport::drawnOver(shot, *siege.defTeamList().at(0)));
  }
  ASSERT_TRUE(framesUntil([&] { return !siege.playing(); }));
  EXPECT_EQ(music.played, std::vector<std::string>{war::UIWarOutwardMain::kCritSound}) << "the blast's sound";

  // The gate falls.
  wall(server, 0);
  const double st = static_cast<double>(data().m_tDataStruct.at("warcitygatebattle")->structtag);
  server.push(*native::playerdata::encodeSyncData({}, {{"warcitygatebattle", st, {kGate}}}));
  ASSERT_TRUE(framesUntil([&] { return toasts.shown.back().first == citybattle::kGateFallen; }));
  entries.entered.clear();
  frames(60);
  EXPECT_TRUE(entries.entered.empty()) << "not before 2 s";
  frames(70);
  EXPECT_EQ(entries.entered, std::vector<std::string>{"war.uiwarbattle"});
  scene_->removeAllChildren();
  scene_ = nullptr;
  testsupport::clearLog();
}

}  // namespace
