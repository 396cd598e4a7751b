// The roadblock hint over sample map 1's roadblock 1103-1500: the garrison's
// level and teams, the reward slots, a missing monster template, and the
// attack button's checks, each after the tooltip is hidden.

#include "app/controls/common/recordfields.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/item/registration.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/war/uihintwarpathbreak.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/war/war_fixture.hpp"
#include "tests/support/touches.hpp"

namespace wartest {
namespace {

using war::UIHintWarPathBreak;

// One end of the road sits above the low 12 bits and the other within them: 1103 * 4096 + 1500 =
// 4519388. The lower end has to stay under 4096 or it would run into the upper one.
constexpr double kRoad = (1103 << 12) + 1500;

// Puts a recorder in place of the scene's view opener, so a tap that opens the dispatch leaves an
// entry in views.opened that the tests can read.
class PathBreakHint : public WarViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarViews::registerMore(s);
    combatteam::registerCombatTeamModels();
    // The sample's rewards hold an item.
    item::registerItemModels();
    s.service<app::SceneViews>(views);
  }
  void SetUp() override {
    WarViews::SetUp();
    // A garrison with all three teams at 0, for the row that expects no team counted but still a
    // level.
    file("config/worldmap/monster/19998", "{id = 19998, level = 3, team1 = 0, team2 = 0, team3 = 0}");
  }
  // The sample's template with some fields replaced.
  Value tmpl(campaignmaptest::Fields changes = {}) {
    // Copied key by key into a new table, so the changes never reach the template that the manager
    // hands out. They are set after the copy and therefore win over the sample's fields.
    auto t = core::Table::make();
    war().GetWarPathBreakTmpl(kRoad).asTable().forEach([&](const Value& k, const Value& v) { t->set(k, v); });
    for (const auto& [k, v] : changes) t->set(k, v);
    return Value(t);
  }
  // Hands the whole template table to the view, not its key, which is what lets a test change
  // single fields. The local Ref ends with this call, so the returned reference counts on the
  // shown hint being held elsewhere.
  UIHintWarPathBreak& open(const Value& t) {
    core::Ref<app::ViewBase> v = app_->createView(UIHintWarPathBreak::kViewName, core::Args(&t, 1));
    auto* hint = dynamic_cast<UIHintWarPathBreak*>(v.get());
    hint->ShowHint({200, 320}, app::HintBase::RIGHT);
    frames(30);
    return *hint;
  }
  std::string textOf(engine::Node& v, const char* name) {
    auto* t = dynamic_cast<engine::ui::Text*>(bound(v, name));
    return t ? t->getString() : "<none>";
  }
  testsupport::RecordingSceneViews views;
};

// Builds n rewards whose third number is 100, 200, 300 and so on, so an amount on screen tells
// which entry it came from. drops(0) is an empty list.
Value drops(int n) {
  auto list = core::Table::make();
  for (int i = 1; i <= n; ++i) list->push(Value(core::Table::list({Value(1), Value(1), Value(100 * i)})));
  return Value(list);
}

TEST_F(PathBreakHint, GarrisonLevelTeamsNameDescriptionAndRewardSlots) {
  auto& soldiers = *app_->manager<soldier::SoldierManager>();
  struct Case {
    double monster;
    int teams;
    int rewards;
    std::vector<bool> slots;
  };
  const Case cases[] = {
      {19001, 2, 3, {true, true, true, false}},  // fewer rewards than slots
      {11003, 3, 5, {true, true, true, true}},   // more: only as many as slots
      {19998, 0, 0, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    auto& h = open(tmpl({{"monsterId", Value(c.monster)}, {"dropList", drops(c.rewards)}}));
    // Read from the same template the hint uses, so the expectation follows the configuration and
    // not a number written here.
    const double level =
        app::numberField(app_->manager<combatteam::CombatTeamMgr>()->GetMonsterTemplate(c.monster), "level");
    EXPECT_EQ(textOf(h, "labelEnemyLv"), "等级 " + soldiers.GetSoldierLevelTag(1101, level)) << c.monster;
    EXPECT_EQ(textOf(h, "labelEnemyNum"), "敌军 " + std::to_string(c.teams) + " 队") << c.monster;
    EXPECT_EQ(textOf(h, "lbName"), "黑暗要塞");
    EXPECT_EQ(textOf(h, "lbDesc"), "盘踞在要道上的黑暗军团，击败后道路畅通");
    // Slots are named from 1 while the vector counts from 0. Three rewards fill slots 1 to 3 and
    // leave 4 hidden; five still fill only the four.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(shown(bound(h, "ndDrop", i)), c.slots[i - 1]) << c.monster << " " << i;
    // With an empty list the first slot is hidden, so there is no amount to compare.
    if (c.rewards) {
      EXPECT_EQ(textOf(*bound(h, "ndDrop", 1), "lbAmt"), "100");
    }
    // The next row opens its own hint in the same scene, so this one is closed and given frames to
    // go.
    app::HintBase::CloseHint();
    frames(30);
  }
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

TEST_F(PathBreakHint, AMissingMonsterTemplateIsLoggedAndTheRestStillShows) {
  auto& h = open(tmpl({{"monsterId", Value(12345)}}));
  // The tables', not the client's fault: information, no error road.
  EXPECT_TRUE(testsupport::loggedInfo("can't find monster template 12345"));
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
  // The level has no source without the template, so its label is hidden, while the team count
  // falls back to 0.
  EXPECT_FALSE(shown(bound(h, "labelEnemyLv")));
  EXPECT_EQ(textOf(h, "labelEnemyNum"), "敌军 0 队");
  EXPECT_EQ(textOf(h, "lbName"), "黑暗要塞");
  EXPECT_TRUE(shown(bound(h, "ndDrop", 1)));
  EXPECT_TRUE(shown(bound(h, "btDispatch")));
}

TEST_F(PathBreakHint, AttackChecksAStandingFreeTeamAtEitherEndThenThatNoneAttacksIt) {
  constexpr const char* noTeam = UIHintWarPathBreak::kNoTeamText;
  const std::string busy = "黑暗要塞正在被其他部队进攻，无法再派出部队";
  // The team's whole situation in numbers: the city it stands in, the end of its march (0 for
  // none) and its status bits, then whether its record exists and whether another army is already
  // at the roadblock.
  struct Case {
    const char* what;
    double city, moveEnd, status;
    bool teamExists, underAttack;
    std::string toast;  // "" opens the dispatch
  };
  // Status 0x100 passes where 4 is refused, so a status other than zero is not enough to make a
  // team busy. The last row fails both checks and fixes their order: the team comes first, and one
  // toast is all that shows.
  const Case cases[] = {
      {"idle in cityA", 1103, 0, 0, true, false, ""},
      {"idle in cityB", 1500, 0, 0, true, false, ""},
      {"idle with the lock bit", 1103, 0, 0x100, true, false, ""},
      {"marching from an end", 1103, campaignmaptest::kNoon + 30, 0, true, false, noTeam},
      {"in another city", 1102, 0, 0, true, false, noTeam},
      {"attacking another roadblock", 1500, 0, 4, true, false, noTeam},
      {"its team record gone", 1103, 0, 0, false, false, noTeam},
      {"under attack", 1103, 0, 0, true, true, busy},
      {"both checks fail: the first toast only", 1102, 0, 0, true, true, noTeam},
  };
  for (const Case& c : cases) {
    // The list type is spelled out in both arms because a bare braced list cannot be an operand of
    // the conditional operator.
    push("team", c.teamExists ? std::vector<std::pair<double, campaignmaptest::Fields>>{{11,
                                                                                         {{"pos", Value(1)},
                                                                                          {"status", Value(c.status)}}}}
                              : std::vector<std::pair<double, campaignmaptest::Fields>>{});
    // Pushed in every row, even where team 11 has no record: an army alone must not count as a
    // free team.
    push("wararmy", {{21,
                      {{"teamId", Value(11)},
                       {"armyPlayerId", Value(kPlayer)},
                       {"cityId", Value(c.city)},
                       {"moveEndTime", Value(c.moveEnd)}}}});
    // The attacker is another army with team 99, tied to the roadblock by pathKey alone.
    push("warpathbreakarmy",
         c.underAttack ? std::vector<std::pair<double, campaignmaptest::Fields>>{{31,
                                                                                  {{"teamId", Value(99)},
                                                                                   {"pathKey", Value(kRoad)}}}}
                       : std::vector<std::pair<double, campaignmaptest::Fields>>{});
    frames(1);
    // Emptied after the pushes have had their frame, so the counts below belong to this row's
    // opening and tap.
    toasts.shown.clear();
    views.opened.clear();
    auto& h = open(tmpl());
    testsupport::tapMiddle(*bound(h, "btDispatch"));
    // Expected in the refused rows too: hiding does not depend on the outcome of the checks.
    EXPECT_NE(h.state(), app::HintBase::State::Shown) << c.what;
    if (c.toast.empty()) {
      EXPECT_TRUE(toasts.shown.empty()) << c.what;
      // An ASSERT, because the lines after it index the first entry.
      ASSERT_EQ(views.opened.size(), 1u) << c.what;
      EXPECT_EQ(views.opened[0].name, UIHintWarPathBreak::kDispatchView);
      EXPECT_EQ(app::numberField(views.opened[0].args.at(0), "tmplKey"), kRoad);
    } else {
      EXPECT_TRUE(views.opened.empty()) << c.what;
      ASSERT_EQ(toasts.shown.size(), 1u) << c.what;
      EXPECT_EQ(toasts.shown[0].first, c.toast) << c.what;
      EXPECT_FALSE(toasts.shown[0].second);
    }
    frames(30);
  }
}

}  // namespace
}  // namespace wartest
