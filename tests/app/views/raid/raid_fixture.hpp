#pragma once
// The spy report's app: the war models on the sample season map with the
// city, hero, soldier, team and cost models, the report with the hero head,
// soldier tile, flag and empty views it builds on, an alert stand-in that
// keeps its buttons' callbacks, a stand-in for the lack-of-money popup, and
// the player of country 1 (own castle at 10000101) with a target at 9001.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/nodebits.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/raid/uiinvestigate.hpp"
#include "core/callable.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/models/campaignmap/campaignmap_fixture.hpp"
#include "tests/support/raid_modules.hpp"
#include "tests/support/settle_loads.hpp"

namespace raidtest {

using campaignmaptest::Fields;
using campaignmaptest::kNoon;
using campaignmaptest::kPlayer;
using core::Value;
using raidview::UIInvestigate;

inline constexpr double kOwnSite = 10000101;
inline constexpr double kSite = 9001;
inline constexpr double kTarget = 91;

class QuietView final : public app::ViewBase {
 public:
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "QuietView"; }
};

class RaidReport : public campaignmaptest::CampaignMapFixture {
 protected:
  bool withArt() const override { return true; }
  void registerMore(testsupport::StandIns& s) override {
    cost::registerCostModels();
    testsupport::registerRaidReportModules();
    s.service<app::Alerts>(alerts);
    s.view<QuietView>("base.view.uialertlackofmoney");
    s.service<app::SceneViews>(views);
  }
  void SetUp() override {
    CampaignMapFixture::SetUp();
    seasonOne(3, 1);
    push("player",
         {{kPlayer,
           {{"playerId", Value(kPlayer)}, {"warGuide", Value(3)}, {"level", Value(23)}, {"gold", Value(1000)}}}});
    push("warcountry", {{1, {{"countryId", Value(1)}, {"homeCity", Value(101)}}}});
    push("team", {{1, {{"pos", Value(1)}, {"status", Value(0)}}}});
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    frames(1);
  }
  void TearDown() override {
    if (scene_) scene_->removeAllChildren();
    scene_ = nullptr;
    CampaignMapFixture::TearDown();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      testsupport::settleLoads();
      engine::Director::instance().step(1.0f / 60);
    }
  }
  void advance(std::int64_t seconds) {
    now += seconds;
    wire.serverClockAt(now);
    frames(2);
  }
  // The raid target at 9001 with these fields over a plain one.
  void target(Fields f) {
    Fields base = {{"targetPlayerSite", Value(kSite)},        {"targetPlayerId", Value(777)},
                   {"targetPlayerName", Value("邻居")},       {"targetPlayerLevel", Value(10)},
                   {"endTime", Value(double(kNoon + 86400))}, {"invCountryId", Value(2)}};
    for (auto& [k, v] : f) base[k] = v;
    push("raidtarget", {{kTarget, base}});
    frame();
  }
  // A valid spy result made `age` seconds ago.
  Fields spied(double age) {
    return {{"invValidTime", Value(double(now) - age + team::LogicGlobalDef::Raid_InvestigateValidTime)}};
  }
  // Defence teams of army 40 at the positions given, each with one stack.
  void defence(double army, const std::vector<double>& positions) {
    push("dsArmy", {{army, {}}});
    std::vector<std::pair<double, Fields>> teams, stacks;
    for (double pos : positions) {
      const double id = army * 100 + pos;
      teams.push_back({id,
                       {{"armyId", Value(army)},
                        {"teamId", Value(pos)},
                        {"pos", Value(pos)},
                        {"heroTmplId", Value(312)},
                        {"heroLevel", Value(3)},
                        {"soldiers", Value(50)}}});
      stacks.push_back({id,
                        {{"teamId", Value(id)},
                         {"pos", Value(1)},
                         {"tmplId", Value(1101)},
                         {"level", Value(1)},
                         {"amount", Value(40)}}});
    }
    push("dsArmyteam", teams);
    push("dsArmyteamsoldier", stacks);
    frame();
  }
  core::Ref<UIInvestigate> open(double site) {
    const Value a[] = {Value(core::Ref<engine::Node>(scene_)), Value(site)};
    auto v = app_->createView(UIInvestigate::kViewName, core::Args(a, 2));
    frames(30);
    return core::Ref<UIInvestigate>(dynamic_cast<UIInvestigate*>(v.get()));
  }
  engine::Node* at(engine::Node& v, const char* name) { return app::nodebits::bound(v, name); }
  bool shown(engine::Node& v, const char* name) {
    engine::Node* n = at(v, name);
    return n && n->isVisible();
  }
  std::string textOf(engine::Node* n) {
    auto* t = dynamic_cast<engine::ui::Text*>(n);
    return t ? t->getString() : "";
  }
  // The numbers the defender list shows: "T" for a turret team, the
  // defence position otherwise.
  std::vector<std::string> lineUp(UIInvestigate& v) {
    std::vector<std::string> out;
    for (const auto& d : v.defenders())
      out.push_back(d.team ? std::to_string(int(d.team->member("pos").numberOr(0))) : "T");
    return out;
  }
  std::vector<std::string> opened() const {
    std::vector<std::string> out;
    for (const auto& o : views.opened) out.push_back(o.name);
    return out;
  }

  testsupport::RecordingSceneViews views;
  testsupport::RecordingAlerts alerts;
  core::Ref<engine::Node> scene_;
};

}  // namespace raidtest
