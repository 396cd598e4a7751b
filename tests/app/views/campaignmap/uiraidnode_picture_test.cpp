// Raid castle markers drawn at the design size: the own castle with its
// shield, a spied target, a raided target and a plain one, with the option
// ring hosted under the plain one and the site hint beside it.

#include "app/models/team/registration.hpp"
#include "app/views/campaignmap/hintraid.hpp"
#include "app/views/campaignmap/uiraidnode.hpp"
#include "app/views/campaignmap/uiraidnodeopt.hpp"
#include "tests/app/views/campaignmap/warcity_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace warcitytest {
namespace {

// Adds the team models to the marker fixture, since the option ring reads the "team" rows to
// decide whether its attack button is grey.
class RaidMarkerPictures : public WarCityMarkers {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarCityMarkers::registerMore(s);
    team::registerTeamModels();
  }
};

TEST_F(RaidMarkerPictures, PictureOfTheCastleStates) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  const double t = double(now);
  push("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"warGuide", Value(3)}, {"level", Value(23)}}}});
  push("raid", {{1, {{"raidPlayerId", Value(kPlayer)}, {"wallProtectTime", Value(t + 600)}}}});
  // One target for each name colour: 9001 has a spy report still valid for 600 seconds, 9002 was
  // raided twice and never spied, and 9003 is neither, so it keeps the layout's colour. Its wall
  // protection is still running, so the plain one has a shield as well.
  push("raidtarget", {{91,
                       {{"targetPlayerSite", Value(9001)},
                        {"targetPlayerName", Value("邻居")},
                        {"targetPlayerLevel", Value(10)},
                        {"invValidTime", Value(t + 600)}}},
                      {92,
                       {{"targetPlayerSite", Value(9002)},
                        {"targetPlayerName", Value("强盗")},
                        {"targetPlayerLevel", Value(14)},
                        {"targetPlayerRaidTimes", Value(2)}}},
                      {93,
                       {{"targetPlayerSite", Value(9003)},
                        {"targetPlayerName", Value("路人")},
                        {"targetPlayerLevel", Value(8)},
                        {"targetPlayerWPTime", Value(t + 600)}}}});
  // The ring and the hint find their opponent through this pairing. The player is side A at site
  // 9003, so the hint shows the fields ending in B.
  push("raidgroup", {{1,
                      {{"playerIdA", Value(kPlayer)},
                       {"playerSiteA", Value(9003)},
                       {"playerIdB", Value(779)},
                       {"playerNameB", Value("路人")},
                       {"playerLevelB", Value(8)},
                       {"guildIdB", Value(3)},
                       {"guildTinyNameB", Value("狼")},
                       {"guildNameB", Value("北狼")},
                       {"playerRaidTimesB", Value(4)},
                       {"playerWinTimesB", Value(1)}}}});
  // Status 0 is an idle team, which keeps the attack button in colour.
  push("team", {{1, {{"pos", Value(1)}, {"status", Value(0)}}}});
  frame();
  // The record of the plain site serves as the pattern for all four markers, the own castle
  // included; only the id and the position differ.
  const core::Value raidConfig = war().GetCityConfig(9001);
  const std::pair<double, engine::Vec2> at[] = {
      {10000101, {180, 420}}, {9001, {480, 420}}, {9002, {780, 420}}, {9003, {260, 200}}};
  std::vector<core::Ref<campaignmap::UIRaidNode>> shown;
  for (const auto& [id, p] : at) {
    auto config = core::Table::make();
    // Copies the fields into a new table, because writing to the shared record would change it for
    // every marker. The copy is shallow, so the position gets a table of its own below. Both
    // overrides must follow the copy, or it would put the old values back.
    raidConfig.asTable().forEach([&](const Value& k, const Value& v) { config->set(k, v); });
    config->set("tmplid", Value(id));
    auto pos = core::Table::make();
    pos->set("x", Value(p.x));
    pos->set("y", Value(p.y));
    config->set("pos", Value(pos));
    auto m = make<campaignmap::UIRaidNode>(campaignmap::UIRaidNode::kViewName);
    m->beforeSetVisible(true);
    host_->markers->addChild(core::Ref<engine::Node>(m));
    m->onUpdate(Value(config));
    // Set after the update, so the marker stands at the spot chosen here whatever the update did
    // with its position.
    m->setPosition(p);
    m->UpdateScale(1.0);
    shown.push_back(m);
  }
  // The ring and the hint take the same single argument, the site.
  const Value site(9003.0);
  auto ring = app_->createView(campaignmap::UIRaidNodeOpt::kViewName, core::Args(&site, 1));
  host_->ui->addChild(ring);
  ring->setPosition({260, 160});
  auto hint = app_->createView(campaignmap::HintRaid::kViewName, core::Args(&site, 1));
  dynamic_cast<app::HintBase&>(*hint).ShowHint({620, 200}, app::HintBase::RIGHT);
  // The shot is taken well after the ring and the hint were opened, not in the middle of their
  // appearing.
  frames(40);
  const engine::render::Image shot = testsupport::shootPicture(made, "raid_markers.png");
  // The x coordinate in the message tells which marker is missing: 180 own, 480 spied, 780 raided,
  // 260 plain. The hint appears in the picture but has no check of its own.
  for (const auto& m : shown) EXPECT_TRUE(testsupport::drawnOver(shot, *m)) << m->getPosition().x;
  EXPECT_TRUE(testsupport::drawnOver(shot, *ring));
}

}  // namespace
}  // namespace warcitytest
