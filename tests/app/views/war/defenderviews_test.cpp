// The garrison views no scene creates, driven in a host: the pre-battle
// team sprite drawn from an enemy team record (its hero stand-in, the
// mirroring of a defender, nothing of star, tag or colours, the player
// team hint at the left edge), the gate's template and battle team
// defenders (fallback hero, mirroring, colours, the empty defender, the
// reward and marker, the click switch, the steady report) and their page
// (the hidden attacker, a second fill stacking views, the clean-up).

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/models/combatteam/registration.hpp"
#include "app/models/cost/registration.hpp"
#include "app/views/war/uiwarbattleteambefore.hpp"
#include "app/views/war/uiwaroutwarddefnode.hpp"
#include "core/callable.hpp"
#include "tests/app/views/war/war_fixture.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace wartest;
namespace portrait = app::PortraitUtil;

// "campaignmap.hintplayerteam" (built elsewhere): what it was made with and
// where it was shown.
struct TeamHintStandIn final : app::ViewBase {
  // Copies the arguments, because core::Args is just a pointer and a count over the caller's
  // array.
  TeamHintStandIn(app::MyApp& app, std::string name, core::Args args)
      : ViewBase(app, std::move(name), args), made(args.begin(), args.end()) {}
  std::string_view typeName() const override { return "TeamHintStandIn"; }
  // Takes ShowHint itself and leaves every other call to the base class.
  core::Value call(std::string_view m, core::Args a) override {
    if (m != "ShowHint") return ViewBase::call(m, a);
    shown.push_back({made, core::arg(a, 0)});
    return {};
  }
  std::vector<core::Value> made;
  struct Shown {
    std::vector<core::Value> args;
    core::Value at;
  };
  // Static, so tests can read it without holding the hint view. It outlives each test and is
  // therefore emptied in registerMore(), and by hand between the rounds of a loop.
  static inline std::vector<Shown> shown;
};

// Fixture that puts garrison views straight into a scene. sprite() and make() create a view, add
// it to the scene and run two frames before returning a reference. That reference lasts as long as
// the scene holds the view, so nothing may use it after removeFromParent().
class DefenderViews : public WarViews {
 protected:
  void registerMore(testsupport::StandIns& s) override {
    WarViews::registerMore(s);
    combatteam::registerCombatTeamModels();
    cost::registerCostModels();
    s.view<TeamHintStandIn>(war::UIWarBattleTeamBefore::kHintView);
    s.view<TeamHintStandIn>(war::UIWaroutwardDefNodeIdle::kHintView);
    TeamHintStandIn::shown.clear();
  }
  war::UIWarBattleTeamBefore& sprite(double side, double tmplId) {
    const Value args[] = {Value(side), Value(tmplId), Value(), Value()};
    core::Ref<app::ViewBase> v = app_->createView(war::UIWarBattleTeamBefore::kViewName, core::Args(args, 4));
    scene_->addChild(v);
    v->setPosition({568, 320});
    frames(2);
    return *dynamic_cast<war::UIWarBattleTeamBefore*>(v.get());
  }
  // A callback counting the positions it is given.
  Value counter(int& n) {
    // The counter is captured by reference and must outlive the view that calls it. Where it is
    // declared inside a loop, the view is removed before the round ends.
    return Value(core::function([&n](core::Args) {
      ++n;
      return Value();
    }));
  }
  template <class V>
  V& make(const char* name, std::vector<Value> args) {
    core::Ref<app::ViewBase> v = app_->createView(name, core::Args(args.data(), args.size()));
    scene_->addChild(v);
    v->setPosition({568, 320});
    frames(2);
    return *dynamic_cast<V*>(v.get());
  }
  // A page entry of a "warbattleteam" row of the defending side.
  Value entry(double id, double player, double country, double heroTmpl, std::optional<double> defDataId,
              double dropkey = 0) {
    // The team id is derived from the row id, so row 121 holds team 21; this keeps the two apart
    // when a view's ids are checked.
    push("warbattleteam", {{id,
                            {{"teamId", Value(id - 100)},
                             {"heroTmplId", Value(heroTmpl)},
                             {"name", Value("守")},
                             {"level", Value(9)},
                             {"countryId", Value(country)},
                             {"armyPlayerId", Value(player)},
                             {"dropkeyId", Value(dropkey)}}}});
    auto e = core::Table::make();
    // The row is read back from the player data, so the entry carries the stored record and not
    // the literal above.
    e->set("battleTeams", Value(data().GetPlayerData("warbattleteam", id)));
    // No value and 0 are different cases: 0 still writes a battle position and brings up the
    // weapon marker, while without a value the entry has no position and shows no marker.
    if (defDataId) e->set("battlepos", Value(core::Table::map({{Value("defDataId"), Value(*defDataId)}})));
    return Value(e);
  }
  static std::string colourOf(engine::Node* n) {
    const auto c = dynamic_cast<engine::ui::Text*>(n)->getTextColor();
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  }
};

TEST_F(DefenderViews, ThePreBattleSpriteByItsSide) {
  for (const double side : {1.0, -1.0}) {
    war::UIWarBattleTeamBefore& s = sprite(side, 120011);
    EXPECT_EQ(s.heroSkPath, "skeleton/hero/0") << "the template's hero has no skeleton of its own";
    // Facing is done by a negative horizontal scale, for the hero here and for each soldier slot
    // below.
    EXPECT_EQ(bound(s, "ndIcon")->getScaleX() < 0, side < 0) << side;
    for (engine::Node* slot : app::nodebits::boundList(s, "ndSoldier")) {
      // Slots without a skeleton are skipped, so the check after the loop makes sure that at least
      // the first slot was filled.
      if (slot && portrait::SkeletonPath(slot)) {
        EXPECT_EQ(slot->getScaleX() < 0, side < 0) << side;
      }
    }
    EXPECT_EQ(portrait::SkeletonPath(bound(s, "ndSoldier", 1)).has_value(), true) << "stacks stand by position";
    EXPECT_EQ(text(bound(s, "lbHeroName")), "卡珊");
    for (const char* n : {"imgStar", "lbStar", "lbcityName", "bgHpBar"}) EXPECT_FALSE(shown(bound(s, n))) << n;
    EXPECT_EQ(s.defaultAnima(), "idle");
    EXPECT_EQ(portrait::SkeletonName(bound(s, "ndIcon")), "idle");
    s.removeFromParent();
  }
  testsupport::clearLog();
}

TEST_F(DefenderViews, ThePreBattleSpritesHintAtTheLeftEdge) {
  war::UIWarBattleTeamBefore& s = sprite(-1, 120011);
  s.setDefaultAnima("attack");
  // Plays the default animation again, which has just been changed from idle to attack.
  s.turnToDefault();
  EXPECT_EQ(portrait::SkeletonName(bound(s, "ndIcon")), "attack");
  engine::Node* bg = bound(s, "lyBg");
  testsupport::tapMiddle(*bg);
  ASSERT_EQ(TeamHintStandIn::shown.size(), 1u);
  const auto& hint = TeamHintStandIn::shown[0];
  // The hint gets the hero's record, the list of teams and the kind of team, in that order.
  ASSERT_EQ(hint.args.size(), 3u);
  EXPECT_EQ(app::textField(hint.args[0], "name"), "卡珊");
  EXPECT_EQ(app::numberField(hint.args[0], "level"), 4);
  EXPECT_EQ(app::numberField(hint.args[0], "countryId"), 0);
  EXPECT_EQ(core::toDisplayText(hint.args[2]), "npc");
  // Lua-style tables: the first team and the third soldier stack have the keys 1 and 3.
  const Value first = hint.args[1].asTable().get(Value(1));
  EXPECT_EQ(app::numberField(first, "heroTmplId"), 321);
  const Value third = app::recordField(first, "npcteamsoldier").asTable().get(Value(3));
  EXPECT_EQ(app::numberField(third, "amount"), 15);
  EXPECT_EQ(app::numberField(third, "pos"), 3);
  // The middle of the background's left side, turned into world coordinates, because the hint is
  // placed outside the sprite.
  const engine::Vec2 edge = bg->convertToWorldSpace({0, bg->getContentSize().height / 2});
  EXPECT_EQ(app::numberField(hint.at, "x"), edge.x);
  EXPECT_EQ(app::numberField(hint.at, "y"), edge.y);
  testsupport::clearLog();
}

TEST_F(DefenderViews, TheTemplateDefenderAndItsClickSwitch) {
  int reports = 0;
  for (const double facing : {1.0, -1.0}) {
    // The arguments are the facing, the team template, two empty values and the callback for the
    // steady report.
    auto& d = make<war::UIWaroutwardDefNode>(war::UIWaroutwardDefNode::kViewName,
                                             {Value(facing), Value(120011), Value(), Value(), counter(reports)});
    EXPECT_EQ(portrait::SkeletonPath(bound(d, "ndIcon")), "skeleton/hero/0") << "the hero's stand-in";
    EXPECT_EQ(bound(d, "ndIcon")->getScaleX() < 0, facing < 0);
    EXPECT_EQ(text(bound(d, "lbcityName")), "[黑]") << "no country: the name of a missing id";
    EXPECT_EQ(colourOf(bound(d, "lbHeroName")), "255,255,255") << "a template team is no friend";
    EXPECT_EQ(bound(d, "lbHeroName")->getPosition().x, 40);
    EXPECT_FALSE(shown(bound(d, "tiredImage")));
    // The delay lies between 55 and 70 frames at 60 frames a second, about 0.92 to 1.17 seconds.
    // It is not a fixed number, so the tests below calculate with reportDelay().
    EXPECT_GE(d.reportDelay(), 55.0f / 60);
    EXPECT_LE(d.reportDelay(), 70.0f / 60);
    // The result is mirrored for both facings: a hero already facing that way is not turned back.
    d.rotateHero();
    EXPECT_LT(bound(d, "ndIcon")->getScaleX(), 0);
    // The tap, with the switch on and off.
    d.updateIsClick(false);
    testsupport::tapMiddle(*bound(d, "lyBg"));
    EXPECT_TRUE(TeamHintStandIn::shown.empty()) << "switched off: no hint";
    d.updateIsClick(true);
    testsupport::tapMiddle(*bound(d, "lyBg"));
    ASSERT_EQ(TeamHintStandIn::shown.size(), 1u);
    EXPECT_EQ(app::numberField(TeamHintStandIn::shown[0].args[0], "countryId"), 0);
    EXPECT_EQ(core::toDisplayText(TeamHintStandIn::shown[0].args[2]), "npc");
    // The list is static, and the next round expects it empty while the switch is off.
    TeamHintStandIn::shown.clear();
    d.removeFromParent();
  }
  // A template without a team keeps its bare layout.
  auto& bare = make<war::UIWaroutwardDefNode>(war::UIWaroutwardDefNode::kViewName, {Value(1), Value(987654)});
  EXPECT_FALSE(portrait::SkeletonPath(bound(bare, "ndIcon")));
  EXPECT_EQ(bare.reportDelay(), 0) << "no callback, no report";
  // About once a second, steadily.
  reports = 0;
  auto& d = make<war::UIWaroutwardDefNode>(war::UIWaroutwardDefNode::kViewName,
                                           {Value(1), Value(120011), Value(), Value(), counter(reports)});
  // Creating the view already ran two frames, so the count starts again from here.
  reports = 0;
  frames(60 * 5);
  // 300 frames are 5 seconds, and the division is cut to whole reports: a delay of 1 second gives
  // 5, one of 1.15 seconds gives 4.
  EXPECT_EQ(reports, static_cast<int>(5 / d.reportDelay())) << "every " << d.reportDelay() << " s";
  testsupport::clearLog();
}

TEST_F(DefenderViews, TheBattleTeamDefender) {
  // The player fights for country 2, which makes the second case a friend although another player
  // owns the team.
  push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}}}});
  struct Case {
    const char* name;
    double player, country;
    std::optional<double> defDataId;
    double dropkey;
    bool watch, weapon, reward;
    std::string nameColour, tagColour;
  };
  // A team counts as friendly by its owner or by its country: the first case has country 1 but is
  // the player's own. Position 7 shows the watch marker and 0 the weapon. Drop key 11 has a
  // reward, while 0 and 99 have none.
  for (const Case& c : std::vector<Case>{
           {"the player's own, watched", kPlayer, 1, 7, 0, true, false, false, "40,238,40", "30,144,255"},
           {"of the player's country, weapon, a reward", 9, 2, 0, 11, false, true, true, "40,238,40", "30,144,255"},
           {"an enemy without a marker", 9, 1, std::nullopt, 99, false, false, false, "255,255,255", "255,255,255"},
       }) {
    int reports = 0;
    auto& d = make<war::UIWaroutwardDefNodeIdle>(
        war::UIWaroutwardDefNodeIdle::kViewName,
        {Value(-1), entry(121, c.player, c.country, 101, c.defDataId, c.dropkey), Value(), Value(), counter(reports)});
    // The view keeps both ids, the team's own and that of the row it came from.
    EXPECT_EQ(d.teamId, 21) << c.name;
    EXPECT_EQ(d.dataId, 121) << c.name;
    EXPECT_EQ(shown(bound(d, "watchImage")), c.watch) << c.name;
    EXPECT_EQ(shown(bound(d, "weaponImage")), c.weapon) << c.name;
    EXPECT_EQ(shown(bound(d, "reward")), c.reward) << c.name;
    if (c.reward) {
      EXPECT_EQ(text(bound(d, "asamount")), "x100") << c.name;
    }
    EXPECT_EQ(colourOf(bound(d, "lbHeroName")), c.nameColour) << c.name;
    EXPECT_EQ(colourOf(bound(d, "lbcityName")), c.tagColour) << c.name;
    EXPECT_LT(bound(d, "ndIcon")->getScaleX(), 0) << c.name;
    testsupport::tapMiddle(*bound(d, "lyBg"));
    ASSERT_EQ(TeamHintStandIn::shown.size(), 1u) << c.name;
    // The kind tells the hint that this is a real battle team, where template defenders pass npc.
    EXPECT_EQ(core::toDisplayText(TeamHintStandIn::shown[0].args[2]), "warbattle") << c.name;
    TeamHintStandIn::shown.clear();
    d.removeFromParent();
  }

  // A row without its ids stays empty and silent; a missing hero template
  // stops after the markers and the reward.
  int reports = 0;
  auto bareRow = core::Table::make();
  // The row has an id of 5 but none of the team fields, so the view does not take over even that
  // id and keeps 0.
  bareRow->set("dataId", Value(5));
  auto bareEntry = core::Table::make();
  bareEntry->set("battleTeams", Value(bareRow));
  auto& empty = make<war::UIWaroutwardDefNodeIdle>(war::UIWaroutwardDefNodeIdle::kViewName,
                                                   {Value(1), Value(bareEntry), Value(), Value(), counter(reports)});
  EXPECT_EQ(empty.dataId, 0);
  EXPECT_TRUE(empty.getChildren().empty() || !bound(empty, "lyBg"));
  auto& noHero = make<war::UIWaroutwardDefNodeIdle>(
      war::UIWaroutwardDefNodeIdle::kViewName,
      {Value(1), entry(122, 9, 1, 999999, 0, 11), Value(), Value(), counter(reports)});
  EXPECT_TRUE(shown(bound(noHero, "weaponImage")));
  EXPECT_TRUE(shown(bound(noHero, "reward")));
  EXPECT_FALSE(portrait::SkeletonPath(bound(noHero, "ndIcon")));
  testsupport::tapMiddle(*bound(noHero, "lyBg"));
  EXPECT_TRUE(TeamHintStandIn::shown.empty()) << "no tap without a hero";
  // Two seconds, longer than the 70 frames allowed for a template defender's delay, so a running
  // report would show up.
  frames(120);
  EXPECT_EQ(reports, 0) << "neither reports";
  testsupport::clearLog();
}

TEST_F(DefenderViews, ThePageHidesTheAttackersDefenderAndStacksASecondFill) {
  int reports = 0;
  auto& page =
      make<war::UIWaroutwardDefNodeList>(war::UIWaroutwardDefNodeList::kViewName, {Value(2), counter(reports)});
  auto list = core::Table::make();
  list->set(1.0, entry(131, 9, 1, 101, 0));
  list->set(2.0, entry(132, 9, 1, 101, 0));
  // Fills page 3 from a list with two entries. The last argument is the row id of the defender
  // under attack, here the second.
  page.updateTimeAry(Value(list), 3, 132);
  ASSERT_EQ(page.defenders().size(), 2u);
  EXPECT_EQ(page.page(), 3);
  EXPECT_TRUE(page.defenders()[0]->isVisible());
  EXPECT_FALSE(page.defenders()[1]->isVisible()) << "the attacking team's defender";
  EXPECT_TRUE(bound(page, "ndPosAtk", 3)->getChildren().empty()) << "no entry, no defender";
  // Reports made while the page was being built are dropped, so that exactly three seconds are
  // measured.
  reports = 0;
  frames(60 * 3);
  const float d = page.defenders()[0]->reportDelay();
  // Were the hidden defender reporting too, the count would be about twice as high, for example 6
  // instead of 3 at a delay of one second.
  EXPECT_EQ(reports, static_cast<int>(3 / d)) << "only the shown defender reports";
  // With 0 no defender is hidden. Filling does not empty the positions first, so the first one now
  // holds the old view and the new one.
  page.updateTimeAry(Value(list), 3, 0);
  EXPECT_EQ(bound(page, "ndPosAtk", 1)->getChildren().size(), 2u) << "a second fill stacks";
  // Removes the stacked views from all three positions, hides the page and sets its number to -1
  // for no page.
  page.cleanUpTimeAry();
  EXPECT_EQ(page.page(), -1);
  EXPECT_FALSE(page.isVisible());
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(bound(page, "ndPosAtk", i)->getChildren().empty());
  testsupport::clearLog();
}

}  // namespace
