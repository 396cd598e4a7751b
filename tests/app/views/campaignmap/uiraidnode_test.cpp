// The raid castle marker over sample map 1 (the own castle at 10000101,
// the plain raid site 9001) and the raid option ring hosted by the test:
// name colours, the spy expiry on a stepped clock, the shield, the report
// the tap keeps, a reused marker's visibility, and the ring's grey states,
// refusals, spy and attack.

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/models/team/registration.hpp"
#include "app/views/campaignmap/hintraid.hpp"
#include "app/views/campaignmap/uiraidnode.hpp"
#include "app/views/campaignmap/uiraidnodeopt.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/campaignmap/warcity_fixture.hpp"
#include "tests/support/touches.hpp"

namespace warcitytest {
namespace {

using campaignmap::UIRaidNode;
using campaignmap::UIRaidNodeOpt;
namespace tag = native::MSG_TAG;

// A site number serves both as the id of the map record the marker is shown for and as
// targetPlayerSite in the target rows, which is how the two are matched.
constexpr double kOwnSite = 10000101;
constexpr double kSite = 9001;

// The spy report: opens itself over the parent it is given and keeps its site.
class ReportStandIn final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  // Static, because the marker creates the view by name and the test never holds the instance. The
  // fixture empties it before each test, or the counts would run on.
  static inline std::vector<double> made;
  std::string_view typeName() const override { return "ReportStandIn"; }

 protected:
  // Argument 0 is the parent and argument 1 the site. The site is noted first, so a report counts
  // as made even if it got no usable parent.
  void onCreate(core::Args a) override {
    made.push_back(core::arg(a, 1).numberOr(0));
    const Value parent = core::arg(a, 0);
    // Only a host value that is a node is accepted as parent; with anything else the view stays
    // unattached.
    if (auto* p = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr)
      p->addChild(core::Ref<engine::Node>(this));
  }
};

// Keeps the raid targets in targets_ and pushes the whole set on each change, so a test can add or
// alter one target without repeating the others.
class RaidMarkers : public WarCityMarkers {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarCityMarkers::registerMore(s);
    team::registerTeamModels();
    s.view<ReportStandIn>(UIRaidNode::kReportView);
  }
  void SetUp() override {
    ReportStandIn::made.clear();
    WarCityMarkers::SetUp();
    // Level 23 is the one the own castle's name line is expected to show.
    push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warGuide", Value(3)}, {"level", Value(23)}}}});
  }
  // Adds or replaces the target with this id and pushes them all. The site and endTime set here
  // win over the same fields in f. The end lies a day after noon, so targets don't run out while a
  // test steps the clock by seconds. The closing frame lets the change reach the markers.
  void target(double id, double site, Fields f) {
    f["targetPlayerSite"] = Value(site);
    f["endTime"] = Value(double(kNoon + 86400));
    targets_[id] = f;
    push("raidtarget", {targets_.begin(), targets_.end()});
    frame();
  }
  // Empties the fixture's own set as well as the model's rows; otherwise the next target() would
  // push the old ones again.
  void dropTargets() {
    targets_.clear();
    data().DeletePlayerDataAll("raidtarget");
    frame();
  }
  core::Ref<UIRaidNode> marker() { return make<UIRaidNode>(UIRaidNode::kViewName); }
  std::string nameOf(UIRaidNode& m) { return textOf(nodeOf(m, "lbName")); }
  engine::Color3B colourOf(UIRaidNode& m) {
    return dynamic_cast<engine::ui::Text*>(nodeOf(m, "lbName"))->getTextColor().rgb();
  }
  // The shield may sit on a child of ndProtect or on the node itself, so both places are searched
  // for its skeleton path.
  bool shielded(UIRaidNode& m) {
    for (const auto& c : nodeOf(m, "ndProtect")->getChildren())
      if (app::PortraitUtil::SkeletonPath(c.get()) == std::string(UIRaidNode::kProtectSkeleton)) return true;
    return app::PortraitUtil::SkeletonPath(nodeOf(m, "ndProtect")) == std::string(UIRaidNode::kProtectSkeleton);
  }
  std::map<double, Fields> targets_;
};

// The name colour expected when neither a spy report nor past raids decide it. It has to agree
// with the text colour in the marker's layout.
const engine::Color3B kLayoutColour{240, 236, 220};

TEST_F(RaidMarkers, TheOwnCastleIsBlueWhateverTheRecordsSay) {
  // A valid spy report and four raids are set on the own site on purpose of contrast: each would
  // recolour another castle, but here the own colour takes precedence.
  target(91, kOwnSite, {{"invValidTime", Value(double(kNoon + 60))}, {"targetPlayerRaidTimes", Value(4)}});
  auto m = marker();
  showAt(*m, kOwnSite);
  EXPECT_EQ(colourOf(*m), UIRaidNode::kOwnColour);
  EXPECT_EQ(nameOf(*m), "我的城堡 Lv.23");
  EXPECT_TRUE(m->isVisible());
}

TEST_F(RaidMarkers, TargetColourBySpyAndRaidsAndAnExpiringSpyRecoloursWithinASecond) {
  // validFor counts seconds from now. 5 runs out during the steps below; 0 ends exactly now, which
  // already counts as expired; -1 writes a plain 0 for a target never spied. A valid spy colour
  // hides the raid colour, which comes out again once the report expires.
  const struct {
    const char* name;
    double validFor, raids;
    engine::Color3B before, after;
  } cases[] = {
      {"spied, raided", 5, 2, UIRaidNode::kSpiedColour, UIRaidNode::kRaidedColour},
      {"spied, never raided", 5, 0, UIRaidNode::kSpiedColour, kLayoutColour},
      {"spy expired, raided", 0, 1, UIRaidNode::kRaidedColour, UIRaidNode::kRaidedColour},
      {"never spied", -1, 0, kLayoutColour, kLayoutColour},
  };
  for (const auto& c : cases) {
    // The end time is worked out inside the loop, because the clock has moved on by the six
    // seconds of each earlier case. Id 91 is used again, so each case replaces the last one.
    target(91, kSite,
           {{"targetPlayerName", Value("邻居")},
            {"targetPlayerLevel", Value(10)},
            {"invValidTime", Value(c.validFor < 0 ? 0.0 : double(now) + c.validFor)},
            {"targetPlayerRaidTimes", Value(c.raids)}});
    auto m = marker();
    showAt(*m, kSite);
    EXPECT_EQ(nameOf(*m), "邻居 Lv.10") << c.name;
    EXPECT_EQ(colourOf(*m), c.before) << c.name;
    // No push: the marker's own timer redraws it.
    for (int s = 0; s < 6; ++s) advance(1);
    EXPECT_EQ(colourOf(*m), c.after) << c.name;
    // Ends this marker's shown period, so it doesn't go on reacting to the pushes of the next
    // case.
    hide(*m);
  }
}

TEST_F(RaidMarkers, TheShieldPlaysWhileTheWallProtectionHoldsAndGoesAtItsEnd) {
  // Protection comes from two records: targetPlayerWPTime for another castle, and wallProtectTime
  // of the player's "raid" row for the own one. Both end three seconds after noon, and the four
  // steps below pass that end.
  target(91, kSite, {{"targetPlayerWPTime", Value(double(kNoon + 3))}});
  push("raid", {{1, {{"raidPlayerId", Value(kPlayer)}, {"wallProtectTime", Value(double(kNoon + 3))}}}});
  auto own = marker();
  showAt(*own, kOwnSite);
  auto other = marker();
  showAt(*other, kSite);
  EXPECT_TRUE(shielded(*own));
  EXPECT_TRUE(shielded(*other));
  for (int s = 0; s < 4; ++s) advance(1);
  EXPECT_FALSE(shielded(*own));
  EXPECT_FALSE(shielded(*other));
  // Without a "raid" record the own castle has no shield.
  data().DeletePlayerDataAll("raid");
  auto again = marker();
  showAt(*again, kOwnSite);
  EXPECT_FALSE(shielded(*again));
}

TEST_F(RaidMarkers, AReusedMarkerStillHidesWhenTheLastTargetGoes) {
  // A target with no more than its site and end time is enough to show the marker.
  target(91, kSite, {});
  auto m = marker();
  showAt(*m, kSite);
  EXPECT_TRUE(m->isVisible());
  hide(*m);
  // The second shown period, for another site, must listen to the targets again after hide() ended
  // the first. If it didn't, the marker would stay visible when they go.
  showAt(*m, kOwnSite);
  EXPECT_TRUE(m->isVisible());
  dropTargets();
  frames(2);
  EXPECT_FALSE(m->isVisible());
}

TEST_F(RaidMarkers, ATapOpensTheReportOnceUntilItIsCleanedAndNothingWithoutTargets) {
  auto m = marker();
  showAt(*m, kSite);
  m->onTouch();
  EXPECT_TRUE(ReportStandIn::made.empty());
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("需通过【北境之地】才可开启"), false));

  // With any target present the tap goes through to the report. The second tap finds uiinvView
  // still set and makes no other, so one site is recorded for two taps.
  target(91, kSite, {});
  m->onTouch();
  m->onTouch();
  EXPECT_EQ(ReportStandIn::made, std::vector<double>{kSite});
  ASSERT_TRUE(m->uiinvView);
  EXPECT_EQ(m->uiinvView->getParent(), engine::Director::instance().getRunningScene());
  // Removal with cleanup must also empty the marker's uiinvView; a reference left behind would
  // keep every later tap from opening a report.
  m->uiinvView->removeFromParent(true);
  EXPECT_FALSE(m->uiinvView);
  m->onTouch();
  EXPECT_EQ(ReportStandIn::made.size(), 2u);
  EXPECT_EQ(m->style, 0) << "no option ring: the marker never stays open";
}

// Sets up two pairings seen from both sides. At kSite the player is side A against player 777; at
// 9002 the player is side B against 900, whose type 1 leads to the robot messages. Each opponent
// also has a target row, and one idle team stands ready.
class RaidRing : public RaidMarkers {
 protected:
  void SetUp() override {
    RaidMarkers::SetUp();
    push("raidgroup", {{1,
                        {{"playerIdA", Value(kPlayer)},
                         {"playerSiteA", Value(kSite)},
                         {"playerIdB", Value(777)},
                         {"playerSiteB", Value(5)}}},
                       {2,
                        {{"playerIdA", Value(900)},
                         {"playerTypeA", Value(1)},
                         {"playerIdB", Value(kPlayer)},
                         {"playerSiteB", Value(9002)}}}});
    // The row ids 91 and 92 are what the dispatch view receives later, not the site and not the
    // opponent's id.
    target(91, kSite, {{"targetPlayerId", Value(777)}});
    target(92, 9002, {{"targetPlayerId", Value(900)}, {"targetPlayerType", Value(1)}});
    teams({0});
    // Attack looks at whether a spy result is kept. Starting from nil makes it spy first, unless a
    // test puts a table here.
    data().tRaidRes = Value();
  }
  // Gives one team per status, with positions from 1; status 0 is idle. The old rows are deleted
  // first, or a shorter list would leave teams of the longer one behind.
  void teams(const std::vector<double>& statuses) {
    std::vector<std::pair<double, Fields>> rows;
    for (std::size_t i = 0; i < statuses.size(); ++i)
      rows.push_back({double(i + 1), {{"pos", Value(double(i + 1))}, {"status", Value(statuses[i])}}});
    data().DeletePlayerDataAll("team");
    push("team", rows);
    frame();
  }
  // Hosts the ring in the map's ui layer without a marker, places it on the screen and waits 40
  // frames, so that it has opened before a test taps it. The returned Ref keeps the ring alive
  // after it closes.
  core::Ref<UIRaidNodeOpt> ring(double site) {
    const Value a(site);
    auto v = app_->createView(UIRaidNodeOpt::kViewName, core::Args(&a, 1));
    auto r = core::Ref<UIRaidNodeOpt>(dynamic_cast<UIRaidNodeOpt*>(v.get()));
    host_->ui->addChild(v);
    r->setPosition({560, 330});
    frames(40);
    return r;
  }
  engine::Node* spyButton(UIRaidNodeOpt& r) { return app::nodebits::bound(r, "btOpt", 1); }
  engine::Node* attackButton(UIRaidNodeOpt& r) { return app::nodebits::bound(r, "btOpt", 2); }
  // Server time 02:00, inside the truce window.
  void truce() { wire.serverClockAt(kNoon - 10 * 3600); }
  // Writes a spy reply in the order it is read: level, number of pairs, then each type with its
  // amount. Level 3 with {1, 500} and {4, 20} goes out as 3, 2, 1, 500, 4, 20. The message number
  // chooses the player's or the robot's reply.
  void spyReply(int number, double level, std::vector<std::pair<double, double>> pairs) {
    auto m = native::QelNetMsg::create();
    m->WriteType(number);
    m->WriteNumber(level);
    m->WriteNumber(double(pairs.size()));
    for (auto [t, a] : pairs) {
      m->WriteNumber(t);
      m->WriteNumber(a);
    }
    wire.serverSends(m);
    frames(1);
  }
  std::vector<std::string> opened() const { return openedViews(); }
};

TEST_F(RaidRing, ButtonsStandInPlaceAndGreyByTruceAndIdleTeams) {
  // The truce greys both buttons even with an idle team. Outside it spying needs no team, while
  // attack needs at least one idle: {0, 3} is enough, {3, 2} is not.
  const struct {
    const char* name;
    bool truce;
    std::vector<double> teams;
    bool spyGrey, attackGrey;
  } cases[] = {
      {"raid time, idle team", false, {0, 3}, false, false},
      {"raid time, no idle team", false, {3, 2}, false, true},
      {"truce, idle team", true, {0}, true, true},
  };
  for (const auto& c : cases) {
    // Each case starts from raid time again, since truce() moves the server clock and nothing else
    // sets it back.
    wire.serverClockAt(now);
    if (c.truce) truce();
    teams(c.teams);
    auto r = ring(kSite);
    EXPECT_EQ(spyButton(*r)->getPosition(), engine::Vec2(-60, -52)) << c.name;
    EXPECT_EQ(attackButton(*r)->getPosition(), engine::Vec2(60, -52)) << c.name;
    EXPECT_EQ(app::ColorUtil::isGray(*spyButton(*r)), c.spyGrey) << c.name;
    EXPECT_EQ(app::ColorUtil::isGray(*attackButton(*r)), c.attackGrey) << c.name;
    r->removeFromParent(true);
  }
  // Worked out again on "team" only.
  wire.serverClockAt(now);
  teams({3});
  auto r = ring(kSite);
  EXPECT_TRUE(app::ColorUtil::isGray(*attackButton(*r)));
  // The ring is already open, so the change of colour comes from its reaction to the "team" push.
  teams({0});
  EXPECT_FALSE(app::ColorUtil::isGray(*attackButton(*r)));
  truce();
  frames(2);
  EXPECT_FALSE(app::ColorUtil::isGray(*spyButton(*r))) << "the truce alone redraws nothing";
}

TEST_F(RaidRing, GreyButtonsStillTakeTapsAndRefuseWithAToast) {
  // The fixture's idle team is still there, so both refusals come from the truce alone.
  truce();
  auto r = ring(kSite);
  testsupport::tapMiddle(*spyButton(*r));
  testsupport::tapMiddle(*attackButton(*r));
  ASSERT_EQ(toasts.shown.size(), 2u);
  EXPECT_EQ(toasts.shown[0].first, "已进入休战期，无法作战");
  EXPECT_EQ(toasts.shown[1].first, "已进入休战期，无法作战");
  // Back in raid time with only a busy team, so the attack now fails on the team check. Neither
  // refusal may send a message.
  wire.serverClockAt(now);
  teams({3});
  testsupport::tapMiddle(*attackButton(*r));
  EXPECT_EQ(toasts.shown.back().first, "没有空闲的队伍");
  EXPECT_TRUE(wire.sent(tag::Raid_Investigate).empty());
  EXPECT_TRUE(wire.sent(tag::Raid_PrepareDispatch).empty());
}

TEST_F(RaidRing, SpyKeepsTheResultAndOpensTheReportOfTheSite) {
  auto r = ring(kSite);
  testsupport::tapMiddle(*spyButton(*r));
  // 777 is the opponent's id, taken from side B of the pairing.
  EXPECT_EQ(wire.sent(tag::Raid_Investigate), std::vector<std::string>{"501[501,777]"});
  spyReply(tag::Raid_Investigate, 3, {{1, 500}, {4, 20}});
  EXPECT_EQ(opened(), std::vector<std::string>{UIRaidNodeOpt::kReportView});
  EXPECT_EQ(views.opened.back().args.at(0).numberOr(0), kSite);
  // The pairs are kept as a table from type to amount, so key 1 holds 500 and key 4 holds 20.
  ASSERT_TRUE(data().tRaidRes.isTable());
  EXPECT_EQ(data().tRaidRes.asTable().get(Value(1)).numberOr(0), 500);
  // A short reply is refused and leaves the kept result as it was.
  testsupport::tapMiddle(*spyButton(*r));
  // Announces five pairs and carries none. The reply must be checked before the kept table is
  // touched, which is why key 4 still holds 20 and no second report opens.
  auto bad = native::QelNetMsg::create();
  bad->WriteType(tag::Raid_Investigate);
  bad->WriteNumber(3);
  bad->WriteNumber(5);
  wire.serverSends(bad);
  EXPECT_EQ(data().tRaidRes.asTable().get(Value(4)).numberOr(0), 20);
  EXPECT_EQ(opened().size(), 1u);
  testsupport::takeErrors();
}

TEST_F(RaidRing, AttackWithAKeptResultOpensTheDispatchWithoutSpyingAlsoForAnotherSite) {
  // An empty table counts as a kept result: attack asks only whether there is one, not what it
  // holds or which site it came from.
  data().tRaidRes = Value(core::Table::make());
  auto r = ring(9002);
  testsupport::tapMiddle(*attackButton(*r));
  // The opponent's id and type: 900 is of type 1. For a player such as 777 the last number is 0.
  EXPECT_EQ(wire.sent(tag::Raid_PrepareDispatch), std::vector<std::string>{"503[501,900,1]"});
  wire.serverSends(tag::Raid_PrepareDispatch, "");
  frames(1);
  EXPECT_TRUE(wire.sent(tag::Raid_InvestigateRobot).empty());
  EXPECT_EQ(opened(), std::vector<std::string>{UIRaidNodeOpt::kDispatchView});
  EXPECT_EQ(views.opened.back().args.at(0).numberOr(0), 92);
}

TEST_F(RaidRing, AttackWithoutAKeptResultSpiesFirstAndARefusalStaysAToast) {
  // Here the dispatch needs two answers in turn: first to the prepare message, then to the spy
  // message. A refusal of the first ends the attack with its text as a toast, and the ring can be
  // tapped again.
  auto r = ring(kSite);
  testsupport::tapMiddle(*attackButton(*r));
  wire.serverSends(tag::Raid_PrepareDispatch, "行动力不足");
  frames(1);
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("行动力不足"), false));
  EXPECT_TRUE(opened().empty());

  testsupport::tapMiddle(*attackButton(*r));
  wire.serverSends(tag::Raid_PrepareDispatch, "");
  frames(1);
  EXPECT_EQ(wire.sent(tag::Raid_Investigate), std::vector<std::string>{"501[501,777]"});
  EXPECT_TRUE(opened().empty()) << "waits for the spy";
  // A reply without pairs is valid; it leaves an empty table as the kept result and lets the
  // waiting dispatch open.
  spyReply(tag::Raid_Investigate, 2, {});
  EXPECT_EQ(opened(), std::vector<std::string>{UIRaidNodeOpt::kDispatchView});
  EXPECT_EQ(views.opened.back().args.at(0).numberOr(0), 91);
  EXPECT_TRUE(data().tRaidRes.isTable());
}

TEST_F(RaidRing, APairingWithoutATargetOpensNoDispatchAndNoPairingLeavesTheRingInert) {
  // Site 9003 has a pairing but no target row, so there is no target id to hand to the dispatch
  // view.
  push("raidgroup", {{3, {{"playerIdA", Value(kPlayer)}, {"playerSiteA", Value(9003)}, {"playerIdB", Value(55)}}}});
  // A kept result removes the spy step, so the missing target is the one thing that can stop the
  // dispatch.
  data().tRaidRes = Value(core::Table::make());
  auto r = ring(9003);
  testsupport::tapMiddle(*attackButton(*r));
  wire.serverSends(tag::Raid_PrepareDispatch, "");
  frames(1);
  EXPECT_TRUE(opened().empty());

  // Site 9999 has no pairing at all: the ring logs it and shows no buttons. With none to close,
  // doClose takes it off its parent at once.
  auto inert = ring(9999);
  EXPECT_TRUE(inert->shown.empty());
  EXPECT_TRUE(errorsContain("can't find raid group data for site:9999"));
  inert->doClose();
  EXPECT_FALSE(inert->getParent());
}

TEST_F(RaidRing, ARingClosedBeforeTheReplyDropsIt) {
  auto r = ring(kSite);
  testsupport::tapMiddle(*spyButton(*r));
  // Closes while the spy request is still unanswered. The test's Ref keeps the ring object alive,
  // so the late reply must be dropped because the ring has closed, not because it is gone; it may
  // neither open a report nor fill tRaidRes.
  r->doClose();
  frames(30);
  EXPECT_FALSE(r->getParent());
  spyReply(tag::Raid_Investigate, 3, {{1, 5}});
  EXPECT_TRUE(opened().empty());
  EXPECT_TRUE(data().tRaidRes.isNil());
}

}  // namespace
}  // namespace warcitytest

namespace warcitytest {
namespace {

using campaignmap::HintRaid;

// Uses the ring's pairings, targets and teams for the site hint, which offers the same spying and
// marching.
class RaidHint : public RaidRing {
 protected:
  core::Ref<HintRaid> hint(double site) {
    const Value a(site);
    auto v = app_->createView(HintRaid::kViewName, core::Args(&a, 1));
    auto h = core::Ref<HintRaid>(dynamic_cast<HintRaid*>(v.get()));
    if (h) h->ShowHint({400, 320}, app::HintBase::RIGHT);
    frames(2);
    return h;
  }
  engine::Node* at(HintRaid& h, const char* name) { return app::nodebits::bound(h, name); }
};

TEST_F(RaidHint, SeenFromSideBItShowsSideAWithAllianceAndRecord) {
  // Pushes pairing 2 again with names, alliance and record. The player is on side B, so the hint
  // must read the fields ending in A.
  push("raidgroup", {{2,
                      {{"playerIdA", Value(900)},
                       {"playerTypeA", Value(1)},
                       {"playerNameA", Value("铁壁")},
                       {"playerLevelA", Value(7)},
                       {"guildIdA", Value(4)},
                       {"guildTinyNameA", Value("狼")},
                       {"guildNameA", Value("北狼")},
                       {"playerRaidTimesA", Value(3)},
                       {"playerWinTimesA", Value(1)},
                       {"playerIdB", Value(kPlayer)},
                       {"playerSiteB", Value(9002)}}}});
  auto h = hint(9002);
  ASSERT_TRUE(h->pairing);
  // The side kept in the pairing is the opponent's, not the player's own.
  EXPECT_EQ(h->pairing->side, "A");
  EXPECT_EQ(textOf(at(*h, "labelName")), "铁壁 Lv.7");
  EXPECT_TRUE(at(*h, "labelAlliance")->isVisible());
  EXPECT_EQ(textOf(at(*h, "labelAlliance")), "[狼]北狼");
  EXPECT_TRUE(at(*h, "nodeRecord")->isVisible());
  EXPECT_EQ(textOf(at(*h, "labelRaid")), "3");
  EXPECT_EQ(textOf(at(*h, "labelWin")), "1");
  EXPECT_FALSE(at(*h, "btnPlayerInfo")->isVisible());
}

TEST_F(RaidHint, NoAllianceAndNoRaidsHideTheirLines) {
  // Side B has no alliance and no raid count. The record line depends on the raids, so five wins
  // alone don't bring it up.
  push("raidgroup", {{1,
                      {{"playerIdA", Value(kPlayer)},
                       {"playerSiteA", Value(kSite)},
                       {"playerIdB", Value(777)},
                       {"playerNameB", Value("邻居")},
                       {"playerWinTimesB", Value(5)}}}});
  auto h = hint(kSite);
  EXPECT_FALSE(at(*h, "labelAlliance")->isVisible());
  EXPECT_FALSE(at(*h, "nodeRecord")->isVisible()) << "wins alone show no record";
}

TEST_F(RaidHint, SpyOpensTheReportAndHidesTheHint) {
  // The opponent at 9002 is of type 1, so the spy request goes out as the robot message and its
  // reply must carry that number too.
  auto h = hint(9002);
  testsupport::tapMiddle(*at(*h, "btnInvestigate"));
  EXPECT_EQ(wire.sent(tag::Raid_InvestigateRobot), std::vector<std::string>{"502[501,900]"});
  EXPECT_TRUE(wire.sent(tag::Raid_Investigate).empty());
  spyReply(tag::Raid_InvestigateRobot, 1, {{2, 10}});
  EXPECT_EQ(opened(), std::vector<std::string>{HintRaid::kReportView});
  EXPECT_EQ(views.opened.back().args.at(0).numberOr(0), 9002);
  frames(30);
  // The hint may be detached or just invisible; either counts as hidden.
  EXPECT_FALSE(h->getParent() && h->isVisible());
}

TEST_F(RaidHint, MarchNeedsAnIdleTeamAndOpensTheDispatchOnlyOnSuccess) {
  teams({3});
  auto h = hint(kSite);
  testsupport::tapMiddle(*at(*h, "btnDispatch"));
  EXPECT_EQ(toasts.shown.back().first, "没有空闲的队伍");
  EXPECT_TRUE(wire.sent(tag::Raid_PrepareDispatch).empty());

  // The same open hint is tapped again, so the team check is made at each tap and not once at
  // creation.
  teams({0});
  testsupport::tapMiddle(*at(*h, "btnDispatch"));
  EXPECT_EQ(wire.sent(tag::Raid_PrepareDispatch), std::vector<std::string>{"503[501,777,0]"});
  wire.serverSends(tag::Raid_PrepareDispatch, "目标已被保护");
  frames(1);
  EXPECT_EQ(toasts.shown.back().first, "目标已被保护");
  EXPECT_TRUE(opened().empty());
  // A refused march leaves the hint up, which lets the next tap try again.
  EXPECT_TRUE(h->isVisible());

  testsupport::tapMiddle(*at(*h, "btnDispatch"));
  wire.serverSends(tag::Raid_PrepareDispatch, "");
  frames(1);
  EXPECT_EQ(opened(), std::vector<std::string>{HintRaid::kDispatchView});
  EXPECT_EQ(views.opened.back().args.at(0).numberOr(0), 91);
}

TEST_F(RaidHint, WithoutAPairingItLogsAndStaysInert) {
  // The fixture has an idle team and the clock is outside the truce, so the silent button below is
  // due to the missing pairing.
  auto h = hint(4242);
  EXPECT_TRUE(errorsContain("can't find raid group data for site:4242"));
  testsupport::tapMiddle(*at(*h, "btnDispatch"));
  EXPECT_TRUE(wire.sent(tag::Raid_PrepareDispatch).empty());
}

}  // namespace
}  // namespace warcitytest
