// The city-gate siege on a stepped director: the opening (garrison, scroll
// bounds, screens asked once, the stored change ids cleared), the header
// and buttons by owner and attackers, the own slots and their raid
// control, the queue sprites kept while scrolling, the wall that never
// rises, the raid playback (won, lost, held back, dropped, two in turn),
// the fall entering the battle inside the walls 2 s later, the result of a
// wall that held, the volley's wall shake, and a picture.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/music.hpp"
#include "app/controls/common/services/sceneentry.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/views/war/uiwaroutwardmain.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "engine/clock.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/war/war_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace wartest;
using Scene = war::UIWarOutwardMain;
namespace portrait = app::PortraitUtil;

constexpr double kGate = 7001;

// "war.lostcity.uiwarlostcity" (built elsewhere): counts its openings.
struct LostCityStandIn final : app::ViewBase {
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "LostCityStandIn"; }
  static inline int made = 0;
  void onCreate(core::Args) override { ++made; }
};

class RecordingMusic final : public app::Music {
 public:
  void playEffect(const std::string& path) override { played.push_back(path); }
  void enableBgm(bool) override {}
  void enableSound(bool) override {}
  std::vector<std::string> played;
};

class Siege : public WarViews {
 protected:
  // The scene's art, as a player sees it.
  bool withArt() const override { return true; }
  void registerMore(testsupport::StandIns& s) override {
    WarViews::registerMore(s);
    s.service<app::SceneEntry>(entries);
    s.service<app::Music>(music);
    s.view<LostCityStandIn>(Scene::kLostCityView);
    LostCityStandIn::made = 0;
    combatteam::registerCombatTeamModels();
  }
  void SetUp() override {
    WarViews::SetUp();
    // The scene that entered this one holds the watch: records stay.
    war().WatchCityBattle(kCity, true);
    push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}}}});
    city(1, 0b10, 3000);
  }
  void city(double owner, double attack, double durable) {
    push("warcity", {{kCity,
                      {{"cityId", Value(kCity)},
                       {"countryId", Value(owner)},
                       {"attackCountry", Value(attack)},
                       {"durable", Value(durable)},
                       {"status", Value(1)}}}});
  }
  void gate(double attackAmt = 4, double posamount = 10, double atkDataId = 0) {
    push("warcitygatebattle", {{kGate,
                                {{"cityId", Value(kCity)},
                                 {"attackAmt", Value(attackAmt)},
                                 {"posamount", Value(posamount)},
                                 {"atkDataId", Value(atkDataId)}}}});
  }
  // An attacking team in the queue at showPos (kept for pushes that change
  // several in one go).
  void queued(double id, double showPos, double player = 9) {
    battleTeams_[id] = {{"heroTmplId", Value(101)},
                        {"isDefence", Value(0)},
                        {"cityId", Value(kCity)},
                        {"showPos", Value(showPos)},
                        {"countryId", Value(2)},
                        {"armyPlayerId", Value(player)},
                        {"teamId", Value(player == kPlayer ? id - 100 : 0)},
                        {"name", Value("攻")}};
    push("warbattleteam", {battleTeams_.begin(), battleTeams_.end()});
  }
  // The player's team at pos with its army record.
  void ownTeam(double teamId, double pos, campaignmaptest::Fields army) {
    heroes_[teamId + 50] = {{"tmplId", Value(101)}};
    teams_[teamId] = {{"heroId", Value(teamId + 50)}, {"pos", Value(pos)}};
    army["armyPlayerId"] = Value(kPlayer);
    army["teamId"] = Value(teamId);
    armies_[teamId + 300] = army;
    push("hero", {heroes_.begin(), heroes_.end()});
    push("team", {teams_.begin(), teams_.end()});
    push("wararmy", {armies_.begin(), armies_.end()});
  }
  Scene& open() {
    const Value id(kCity);
    core::Ref<app::ViewBase> v = app_->createView(Scene::kViewName, core::Args(&id, 1));
    scene_->addChild(v);
    frames(2);
    return *dynamic_cast<Scene*>(v.get());
  }
  // The server reports the raid of a battle team.
  void raidResult(double team, double result, double devote) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::War_PushBattleResult);
    m->fields() = {kGate, team, result, devote};
    war().OnPushBattleResult(*m);
  }
  // The server tells the change id of a screen.
  void screenChanged(double screen, double change) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::War_SeeScreen);
    m->fields() = {screen, change};
    war().onSeeScreen(*m);
  }
  // Frames until the playback step is over (at most 10 s).
  void settle(Scene& s) {
    for (int i = 0; i < 600 && s.playing(); ++i) frames(1);
  }
  // Frames until a raid sprite stands (a queue sprite fades out first).
  void raidStands(Scene& s) {
    for (int i = 0; i < 120 && !s.raidSprite(); ++i) frames(1);
  }
  // The scene open with team 1001 of place 1 raiding the gate, its result
  // awaited.
  Scene& raiding() {
    gate(4, 10, 1001);
    queued(1001, 1);
    frame();
    Scene& s = open();
    raidStands(s);
    settle(s);
    return s;
  }
  std::string label(Scene& s, const char* name) { return text(bound(s, name)); }
  testsupport::RecordingSceneEntry entries;
  RecordingMusic music;
  std::map<double, campaignmaptest::Fields> battleTeams_, heroes_, teams_, armies_;
};

TEST_F(Siege, TheOpeningDrawsTheGarrisonTheScrollAndTheFirstScreens) {
  file("config/war/warcityarmy/3", "{\n  {amount = 2, teamId = 120011},\n  {amount = 2, teamId = 1003},\n}\n");
  screenChanged(1, 44);  // left from an earlier visit
  gate(4, 4);
  frame();
  Scene& s = open();
  ASSERT_EQ(s.defTeamList().size(), 3u) << "two of the first entry, one of the second";
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(s.defTeamList()[k]->getPosition(), bound(s, "ndPosDef", k + 1)->getPosition());
    EXPECT_EQ(s.defTeamList()[k]->soldierScaleX, -1);
    EXPECT_EQ(app::numberField(s.defTeamList()[k]->team, "countryId"), 1) << "the city owner's";
  }
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_SeeScreen), std::vector<std::string>{"420[1,0]"})
      << "one screen, the stored change id cleared";
  EXPECT_EQ(s.scroller()->leftWidth, 705) << "posamount 4: two columns";
  EXPECT_EQ(s.scroller()->rightWidth, 600);
  EXPECT_EQ(core::toDisplayText(s.member("BGM")), Scene::kMusic);
  gate(4, 10);
  frame();
  EXPECT_EQ(s.scroller()->leftWidth, 1175) << "posamount 10: four columns";
  testsupport::clearLog();
}

TEST_F(Siege, AScreenIsAskedOnlyWhenItEntersTheWantedSet) {
  gate(8, 10);  // more attackers than one screen holds
  frame();
  Scene& s = open();
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_SeeScreen), (std::vector<std::string>{"420[1,0]", "420[2,0]"}));
  wire.trace.clear();
  screenChanged(3, 17);
  s.UpdateViewPort();
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_SeeScreen).empty()) << "still wanted: not asked again";
  // One column left of the gate's: screens 2 and 3, only 3 new.
  bound(s, "ndBg")->setPosition({bound(s, "ndBg")->getPosition().x + 235, 320});
  s.UpdateViewPort();
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_SeeScreen), std::vector<std::string>{"420[3,17]"});
  testsupport::clearLog();
}

TEST_F(Siege, TheHeaderAndButtonsByOwnerAndAttackers) {
  file("config/place/pkplace",
       "{\n  [1] = {name = \"青龙国\"},\n  [2] = {name = \"白虎国\"},\n  [3] = {name = "
       "\"朱雀国\"},\n  [4] = {name = \"玄武国\"},\n}\n");
  struct Case {
    const char* name;
    double owner, attack;
    std::string atkName, defName;
    bool own;
  };
  for (const Case& c : std::vector<Case>{
           {"a monster siege", 1, 0, "怪物攻城", "青龙国", false},
           {"attacked by country 3", 1, 4, "朱雀国", "青龙国", false},
           {"attacked by country 4", 0, 8, "玄武国", "黑暗守军", false},
           {"the player's own city", 2, 1, "青龙国", "白虎国", true},
       }) {
    city(c.owner, c.attack, 3000);
    gate();
    frame();
    Scene& s = open();
    EXPECT_EQ(label(s, "lbCountryNameAtk"), c.atkName) << c.name;
    EXPECT_EQ(label(s, "lbCountryNameDef"), c.defName) << c.name;
    EXPECT_EQ(shown(bound(s, "btDef")), c.own) << c.name;
    EXPECT_EQ(shown(bound(s, "btAtk")), !c.own) << c.name;
    EXPECT_EQ(shown(bound(s, "ndAuto")), !c.own) << c.name;
    EXPECT_EQ(bound(s, c.own ? "btDef" : "btAtk")->getPosition().x, 0) << c.name;
    EXPECT_EQ(label(s, "lbArmyAmtAtk"), "攻方部队：4") << c.name;
    s.removeFromParent();
  }
  testsupport::clearLog();
}

// The send-troops buttons, with the opened views recorded.
class SiegeSendsArmies : public Siege {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    Siege::registerMore(s);
    s.service<app::SceneViews>(views);
  }
  // What a tap or the operation did: its toasts and opened views.
  std::string outcome() {
    std::string out;
    for (const auto& [text, good] : toasts.shown) out += "toast " + text + ";";
    for (const auto& v : views.opened) {
      out += "open " + v.name;
      for (const Value& a : v.args) out += " " + std::to_string(a.numberOr(-1));
      out += ";";
    }
    toasts.shown.clear();
    views.opened.clear();
    return out;
  }
  testsupport::RecordingSceneViews views;
};

TEST_F(SiegeSendsArmies, TheShownButtonRunsTheMoveArmyOperationForThisCity) {
  using Opt = campaignmap::CampaignMapMgr::CityOpt;
  for (const bool own : {true, false}) {
    city(own ? 2 : 1, 0b10, 3000);
    gate();
    frame();
    Scene& s = open();
    outcome();
    testsupport::tapMiddle(*bound(s, own ? "btDef" : "btAtk"));
    frames(1);
    const std::string tapped = outcome();
    war().triggerWarCityOpt(Opt::MOVEARMY, kCity);
    EXPECT_EQ(tapped, outcome()) << own;
    EXPECT_FALSE(tapped.empty()) << own;
    if (own) {
      EXPECT_EQ(tapped, "open war.uiwardispatchteam 201.000000 2.000000;");
    }
    s.removeFromParent();
  }
}

TEST_F(Siege, TheOwnSlotsStatusAndRaidControl) {
  const double t0 = static_cast<double>(campaignmaptest::kNoon);
  gate();
  queued(111, 1, kPlayer);  // team 11 fights at the front
  queued(112, 5, kPlayer);  // team 12 waits
  ownTeam(11, 1, {{"cityId", Value(kCity)}, {"dataId", Value(311)}});
  ownTeam(12, 2, {{"cityId", Value(kCity)}, {"dataId", Value(312)}, {"gateColdTime", Value(t0 + 30)}});
  ownTeam(13, 3, {{"cityId", Value(kCity)}, {"dataId", Value(313)}});
  ownTeam(14, 4, {{"cityId", Value(7)}, {"moveEndTime", Value(t0 + 60)}, {"pathKey", Value((7 << 12) | 201)}});
  ownTeam(15, 5, {{"cityId", Value(7)}});
  frame();
  Scene& s = open();
  const auto slot = [&](int i) { return bound(s, "team", i); };
  const std::vector<std::pair<int, std::string>> statuses = {
      {1, "战斗中"}, {2, "等待战斗中"}, {3, "队列中"}, {4, "行军中"}};
  for (const auto& [i, status] : statuses) {
    EXPECT_EQ(text(bound(*slot(i), "lbStatus")), status) << i;
    EXPECT_TRUE(shown(bound(*slot(i), "bgTired"))) << i;
  }
  EXPECT_TRUE(shown(bound(*slot(4), "lyTime"))) << "the march counts down";
  EXPECT_FALSE(shown(bound(*slot(5), "lbStatus"))) << "an army elsewhere: no team";

  struct Case {
    const char* name;
    std::optional<double> isAuto;
    bool front, cooling, tick;
  };
  for (const Case& c : std::vector<Case>{{"no auto record", std::nullopt, true, true, true},
                                         {"auto raid off", 0, true, true, false},
                                         {"auto raid on", 1, false, true, true}}) {
    if (c.isAuto)
      push("warcityIsAuto",
           {{1, {{"battleId", Value(kGate)}, {"joinPlayerId", Value(kPlayer)}, {"isAuto", Value(*c.isAuto)}}}});
    frame();
    s.UpdateTeamAry();
    EXPECT_EQ(shown(bound(*slot(1), "attackNode")), c.front) << c.name;
    EXPECT_EQ(shown(bound(*slot(2), "attackNode")), c.cooling) << c.name << ": cooldown shows it whatever";
    EXPECT_TRUE(shown(bound(*slot(2), "cdTime"))) << c.name;
    EXPECT_FALSE(shown(bound(*slot(3), "attackNode"))) << c.name << ": not in the siege";
    EXPECT_EQ(shown(bound(s, "imgok")), c.tick) << c.name;
  }
  data().DeletePlayerData("warcityIsAuto", 1);
  frame();
  s.UpdateTeamAry();
  wire.trace.clear();
  // The cooling slot's button is inert; the front one asks for the raid list.
  testsupport::tapMiddle(*bound(*slot(2), "attackBtn"));
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_ReqInBattleList).empty());
  testsupport::tapMiddle(*bound(*slot(1), "attackBtn"));
  EXPECT_EQ(wire.sent(native::MSG_TAG::War_ReqInBattleList), std::vector<std::string>{"425[501,201,311]"});
  ownTeam(11, 1, {{"cityId", Value(kCity)}, {"dataId", Value(311)}, {"isInQueue", Value(1)}});
  frame();
  EXPECT_FALSE(shown(bound(*slot(1), "attackNode"))) << "queued: hidden";
  // At the end of the cooldown the slots are rebuilt.
  for (int i = 0; i < 32; ++i) {
    now += 1;
    engine::Director::instance().step(1.0f);
  }
  EXPECT_FALSE(shown(bound(*slot(2), "cdTime")));
  EXPECT_TRUE(shown(bound(*slot(2), "attackText")));
  testsupport::clearLog();
}

TEST_F(Siege, QueueSpritesOnlyForShownColumnsAndNeverRebuilt) {
  gate(30, 30);
  for (int p = 1; p <= 30; ++p) queued(1000 + p, p);
  frame();
  Scene& s = open();
  ASSERT_EQ(s.teamViewMap().size(), 12u) << "the four columns in sight and half a column's margin";
  const core::Ref<war::UIWarOutWardNode> first = s.teamViewMap().at(1);
  EXPECT_EQ(first->getPosition(), bound(s, "ndPosAtk", 1)->getPosition());
  EXPECT_EQ(s.teamViewMap().at(5)->getPosition().x, bound(s, "ndPosAtk", 1)->getPosition().x - 235);
  EXPECT_EQ(s.teamViewMap().at(5)->getPosition().y, bound(s, "ndPosAtk", 2)->getPosition().y);
  engine::Node* field = bound(s, "ndBg");
  const engine::Vec2 rest = field->getPosition();
  field->setPosition({rest.x + 600, rest.y});
  s.UpdateViewPort();
  EXPECT_EQ(s.teamViewMap().size(), 18u) << "scrolling out makes the new columns";
  field->setPosition(rest);
  s.UpdateViewPort();
  frames(40);
  EXPECT_EQ(s.teamViewMap().size(), 18u) << "columns out of sight are left alone";
  EXPECT_EQ(s.teamViewMap().at(1), first) << "scrolling back rebuilds nothing";
  EXPECT_EQ(first->getOpacity(), 255);
  // In one change: the team at place 1 moves out of sight and the one at 3
  // takes its place; 2 leaves. Place 1 keeps its sprite, 2 and 3 lose theirs.
  battleTeams_[1001]["showPos"] = Value(40);
  battleTeams_[1003]["showPos"] = Value(1);
  battleTeams_.erase(1002);
  data().DeletePlayerData("warbattleteam", 1002);
  push("warbattleteam", {battleTeams_.begin(), battleTeams_.end()});
  frame();
  EXPECT_FALSE(s.teamViewMap().count(2));
  EXPECT_FALSE(s.teamViewMap().count(3));
  EXPECT_EQ(s.teamViewMap().at(1), first);
  testsupport::clearLog();
}

TEST_F(Siege, TheShownDurabilityNeverRises) {
  gate();
  frame();
  Scene& s = open();
  EXPECT_EQ(label(s, "lastingText"), "城墙耐久：3000/3000");
  city(1, 0b10, 2500);
  frame();
  EXPECT_EQ(s.lastdurable(), std::optional<double>(2500));
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(s, "lastingBar"));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->getPercent(), 84);
  city(1, 0b10, 2900);  // the wall recovers
  frame();
  EXPECT_EQ(label(s, "lastingText"), "城墙耐久：2500/3000");
  city(1, 0b10, 1200);
  frame();
  EXPECT_EQ(portrait::SkeletonPath(bound(s, "wallAnimationNode")), "skeleton/ui/warbadblast") << "half gone";
  EXPECT_EQ(portrait::SkeletonPath(bound(s, "flagAnimationNode")), std::nullopt) << "the flag falls";
  testsupport::clearLog();
}

// The raids: a won one, a lost one and one the manager dropped for a team
// never queued, played in turn.
TEST_F(Siege, RaidsPlayOneAtATime) {
  gate(4, 10, 1001);
  queued(1001, 1);
  queued(1002, 2);
  frame();
  Scene& s = open();
  raidStands(s);
  war::UIWarOutWardNode* leader = s.defTeamList().at(0).get();
  const core::Ref<war::UIWarOutWardNode> first(s.raidSprite());
  ASSERT_TRUE(first) << "the gate's raiding team came out of its queue place";
  EXPECT_EQ(first->getPosition(), bound(s, "attackNode")->getPosition());
  EXPECT_EQ(first->stance(), "attack");
  EXPECT_FALSE(s.teamViewMap().count(1));
  settle(s);
  EXPECT_EQ(leader->getPosition(), bound(s, "defNode")->getPosition());
  EXPECT_EQ(leader->stance(), "attack");
  // The wall's loss is held back while the raid plays.
  city(1, 0b10, 2900);
  frame();
  EXPECT_EQ(s.lastdurable(), std::optional<double>(3000));

  // A second raid queued while the first waits for its result.
  gate(4, 10, 1002);
  frame();
  ASSERT_EQ(war().assasinResults().size(), 2u);
  raidResult(1001, 1, 30);
  frames(2);
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"贡献+30", true}));
  EXPECT_EQ(war().AssasinBattleTeamFront()->battleTeamId, 1002) << "the won raid left the queue";
  for (int i = 0; i < 600 && s.lastdurable() != std::optional<double>(2900); ++i) frames(1);
  EXPECT_EQ(s.lastdurable(), std::optional<double>(2900)) << "shown once the crit has played";
  EXPECT_EQ(music.played, std::vector<std::string>{Scene::kCritSound});
  // The second starts only once the first raider has gone: until then its
  // queue sprite stands.
  bool waited = true;
  for (int i = 0; i < 600 && first->getParent(); ++i) {
    waited = waited && s.teamViewMap().count(2) == 1;
    frames(1);
  }
  EXPECT_TRUE(waited);
  EXPECT_FALSE(first->getParent()) << "the won raider vanished after the blast";
  EXPECT_EQ(leader->getPosition(), bound(s, "ndPosDef", 1)->getPosition()) << "walked back";
  // The second raid starts only now; it is lost.
  raidStands(s);
  ASSERT_TRUE(s.raidSprite());
  settle(s);
  const core::Ref<war::UIWarOutWardNode> lost(s.raidSprite());
  raidResult(1002, 0, 0);
  gate(4, 10, 0);  // the server's record moves on
  frames(1);
  settle(s);
  frames(30);
  EXPECT_FALSE(lost && lost->getParent()) << "the lost raider vanished";
  EXPECT_EQ(leader->stance(), "idle");

  // A third raid waits; a result for a team never queued drops it, and it
  // plays as lost without a pop, then the reported one plays.
  queued(1003, 3);
  gate(4, 10, 1003);
  frame();
  raidStands(s);
  settle(s);
  ASSERT_TRUE(s.raidSprite());
  raidResult(1009, 1, 5);
  gate(4, 10, 0);
  queued(1009, 9);
  const core::Ref<war::UIWarOutWardNode> dropped(s.raidSprite());
  frames(2);
  EXPECT_FALSE(s.raidSprite()) << "the dropped raid plays as lost";
  ASSERT_EQ(war().assasinResults().size(), 1u);
  EXPECT_EQ(war().AssasinBattleTeamFront()->battleTeamId, 1009) << "the dropped one popped nothing";
  for (int i = 0; i < 900 && !war().assasinResults().empty(); ++i) frames(1);
  settle(s);
  EXPECT_FALSE(dropped->getParent());
  EXPECT_TRUE(war().assasinResults().empty());
  EXPECT_EQ(toasts.shown.back().first, "贡献+5");
  EXPECT_FALSE(s.playing()) << "a second won raid plays its effects to the end";
  EXPECT_FALSE(s.raidSprite());
  // The stand-in hero has no victory of its own (said once a run): the
  // sprite moves on all the same.
  testsupport::clearLog();
}

TEST_F(Siege, ALostRaidsHeldBackLossShowsAtTheNextUpdate) {
  Scene& s = raiding();
  city(1, 0b10, 2900);
  frame();
  raidResult(1001, 0, 0);
  gate(4, 10, 0);
  frames(1);
  settle(s);
  EXPECT_EQ(s.lastdurable(), std::optional<double>(3000)) << "a lost raid shows nothing of its own";
  city(1, 0b10, 2900);  // the next update, the same durability
  frame();
  EXPECT_EQ(s.lastdurable(), std::optional<double>(2900));
  testsupport::clearLog();
}

TEST_F(Siege, TheLostCityPanel) {
  gate();
  frame();
  Scene& s = open();
  EXPECT_FALSE(shown(bound(s, "shengyou")));
  push("lostcity", {{1, {{"cityId", Value(kCity)}}}});
  push("lostdevote", {{1, {{"warPlayerId", Value(kPlayer)}, {"devote", Value(75)}}}});
  frame();
  EXPECT_TRUE(shown(bound(s, "shengyou")));
  EXPECT_EQ(label(s, "contribution"), "贡献：75");
  testsupport::tapMiddle(*bound(s, "rankinfo"));
  EXPECT_EQ(LostCityStandIn::made, 1) << "the lost-city window on the running scene";
  testsupport::clearLog();
}

TEST_F(Siege, AMissingRaidTeamWaitsAndIsLoggedOnce) {
  gate(4, 10, 1005);
  frame();
  Scene& s = open();
  frames(30);
  EXPECT_FALSE(s.raidSprite());
  int said = 0;
  for (const std::string& l : testsupport::infoLines())
    said += l.find("can't find assasin battle team 1005") != std::string::npos;
  EXPECT_EQ(said, 1);
  queued(1005, 4);
  frame();
  raidStands(s);
  EXPECT_TRUE(s.raidSprite()) << "retried until the record came";
  testsupport::clearLog();
}

TEST_F(Siege, TheGateFallsDuringARaidAndTheInnerBattleFollows) {
  city(1, 0b10, 100);
  Scene& s = raiding();
  city(1, 0b10, 0);
  data().DeletePlayerData("warcitygatebattle", kGate);
  frame();
  EXPECT_TRUE(toasts.shown.empty()) << "the raid still holds the wall up";
  raidResult(1001, 1, 30);
  for (int i = 0; i < 600 && s.lastdurable() != std::optional<double>(0); ++i) frames(1);
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{citybattle::kGateFallen, true}));
  frames(60);
  EXPECT_TRUE(entries.entered.empty()) << "not before 2 s";
  frames(65);
  EXPECT_EQ(entries.entered, std::vector<std::string>{Scene::kInnerView});
  testsupport::clearLog();
}

TEST_F(Siege, AWallThatHeldOpensTheResult) {
  gate();
  frame();
  Scene& s = open();
  data().DeletePlayerData("warcitygatebattle", kGate);
  frame();
  int results = 0;
  for (const auto& c : scene_->getChildren()) results += dynamic_cast<war::UIWarResult*>(c.get()) != nullptr;
  EXPECT_EQ(results, 1);
  EXPECT_TRUE(entries.entered.empty());
  (void)s;
  testsupport::clearLog();
}

// The volley nothing schedules, driven here: hits add up to the shakes.
TEST_F(Siege, TheVolleyShakesTheWallInAHost) {
  gate();
  frame();
  Scene& s = open();
  engine::Node* wall = bound(s, "wallAnimationNode");
  for (int i = 0; i < 6; ++i) s.playWallRock(1);
  EXPECT_EQ(portrait::SkeletonName(wall), "effect1") << "the first hit shakes at once";
  s.playWallRock(6);
  EXPECT_EQ(portrait::SkeletonName(wall), "effect2");
  s.playWallRock(1);
  EXPECT_EQ(portrait::SkeletonName(wall), "effect2") << "effect1 never cuts in";
  for (int i = 0; i < 300 && portrait::SkeletonName(wall) != std::optional<std::string>("animation"); ++i) frames(1);
  EXPECT_EQ(portrait::SkeletonName(wall), "animation") << "after the shakes, the default once at a time";
  testsupport::clearLog();
}

// The volley's driver, which nothing schedules, run by a host each frame:
// shown teams gather and throw, teams out of sight throw, each stone hits
// the wall line and shakes the wall.
TEST_F(Siege, TheVolleyDriverInAHost) {
  double clock = 100;
  engine::setProcessClock([&clock] { return clock; });
  gate(30, 30);
  for (int p = 1; p <= 6; ++p) queued(1000 + p, p);
  frame();
  Scene& s = open();
  frames(40);
  const auto line = app::nodebits::boundList(s, "blast");
  ASSERT_GE(line.size(), 2u);
  EXPECT_EQ(s.wallPoint(line[0]->getPosition().y + 5), line[0]->getPosition()) << "above the line: its first point";
  const engine::Vec2 mid = s.wallPoint((line[0]->getPosition().y + line[1]->getPosition().y) / 2);
  EXPECT_EQ(mid.x, (line[0]->getPosition().x + line[1]->getPosition().x) / 2) << "half-way along the first segment";
  int stones = 0, gathers = 0;
  for (int i = 0; i < 240; ++i) {
    clock += 1.0 / 60;
    s.ScheduleUpdatePlayGather();
    gathers = std::max(gathers, static_cast<int>(bound(s, "gatherNode")->getChildren().size()));
    stones = std::max(stones, static_cast<int>(bound(s, "trajectoryNode")->getChildren().size()));
    frames(1);
  }
  EXPECT_GT(gathers, 0);
  EXPECT_LE(gathers, 18) << "at most three a frame";
  EXPECT_GT(stones, 0);
  EXPECT_NE(std::find(music.played.begin(), music.played.end(), Scene::kBlastSound), music.played.end())
      << "a stone hit the wall";
  frames(480);  // the stones from out of sight have landed, the last blast played
  const auto shake = portrait::SkeletonName(bound(s, "wallAnimationNode"));
  EXPECT_TRUE(shake == std::optional<std::string>("effect1") || shake == std::optional<std::string>("effect2") ||
              shake == std::optional<std::string>("animation"))
      << shake.value_or("none");
  engine::setProcessClock({});
  testsupport::clearLog();
}

TEST_F(Siege, APictureOfTheSiege) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  const double t0 = static_cast<double>(campaignmaptest::kNoon);
  push("holycity", {{1, {{"cityId", Value(kCity)}, {"rwdParam", Value(2)}, {"rwdAmount", Value(500)}}}});
  gate(14, 14, 1001);
  for (int p = 1; p <= 14; ++p) queued(1000 + p, p, p == 2 ? kPlayer : 9);
  ownTeam(11, 1, {{"cityId", Value(kCity)}, {"dataId", Value(311)}});
  ownTeam(12, 2, {{"cityId", Value(7)}, {"moveEndTime", Value(t0 + 60)}, {"pathKey", Value((7 << 12) | 201)}});
  city(1, 0b10, 2600);
  frame();
  Scene& s = open();
  frames(60);
  const engine::render::Image shot = testsupport::shootPicture(made, "citybattle_siege.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *s.defTeamList().at(0)));
  ASSERT_TRUE(s.raidSprite());
  EXPECT_TRUE(testsupport::drawnOver(shot, *s.raidSprite()));
  testsupport::clearLog();
}

TEST_F(Siege, OfTheStatusMarksOnlyTheOneNumberedByTheCitysStatusShows) {
  gate();
  for (const double status : {1, 2, 3}) {
    push("warcity", {{kCity,
                      {{"cityId", Value(kCity)},
                       {"countryId", Value(1)},
                       {"attackCountry", Value(0b10)},
                       {"durable", Value(3000)},
                       {"status", Value(status)}}}});
    frame();
    Scene& s = open();
    for (double k = 1; k <= 3; ++k)
      EXPECT_EQ(bound(s, "ndCityStatus", k)->isVisible(), k == status) << status << ": " << k;
    s.removeFromParent();
  }
  engine::setProcessClock({});
  testsupport::clearLog();
}

}  // namespace
