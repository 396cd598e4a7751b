// What the battle model drives on the HUD: floating texts, passive icons
// and their tooltips, skill-use effects and missile start points.

#include "app/controls/component/portraitutil.hpp"
#include "app/views/combat/hud/hintskill.hpp"
#include "core/callable.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/combat/hud/hud_fixture.hpp"

namespace hudtest {
namespace {

using combatview::SkillInfo;
using combatview::UICombat;

// Calls the HUD's display functions directly on a prepared battle that is not started, then reads
// the outcome from the node tree or the HUD's counters. Most of the setup goes through shown(); a
// test that needs its own skill template builds the battle by hand. Time only moves through
// frames(), so a duration is checked as a number of 1/60 s steps. Tooltips are reached by tapping
// a slot, running one frame and looking for the hint in the running scene. Positions without a
// node in the layout are called as well and must do nothing.
class DisplaysTest : public HudFixture {
 protected:
  // The attacker has two stacks; the match counting test relies on this, since soldierMatch is
  // called once for each of them.
  UICombat& shown() {
    battle({teamInfo({{.count = 10, .initpos = 1}, {.count = 8, .initpos = 2}}, hero())}, {team()});
    return hud();
  }
  // The description carries a level formula: at level 2, ${lv*10} makes the tooltip read 攻击+20.
  static core::Value icon(double id, double quality = 2) {
    return core::Table::map({{core::Value("icon"), core::Value(id)},
                             {core::Value("quality"), core::Value(quality)},
                             {core::Value("name"), core::Value("光环")},
                             {core::Value("desc"), core::Value("攻击+${lv*10}")}});
  }
  // Looks at direct children only, so a skeleton nested deeper is not counted.
  std::vector<engine::skeleton::SkeletonNode*> skeletonsUnder(engine::Node* n) {
    std::vector<engine::skeleton::SkeletonNode*> out;
    for (const auto& c : n->getChildren())
      if (auto* s = dynamic_cast<engine::skeleton::SkeletonNode*>(c.get())) out.push_back(s);
    return out;
  }
};

TEST_F(DisplaysTest, SevenFloatsLeaveSixHoldersStackedBy25) {
  UICombat& h = shown();
  engine::Node* anchor = node("ndAtkHeroMsg");
  for (int i = 0; i < 7; ++i) h.FloatHeroMsg("暴击", false);
  ASSERT_EQ(anchor->getChildrenCount(), 6u);
  std::vector<float> heights;
  for (const auto& c : anchor->getChildren()) heights.push_back(c->getPosition().y);
  // The newest holder is last and stands at 0, with the older ones 25 apart above it. The seventh
  // text leaves no holder at 150.
  EXPECT_EQ(heights, (std::vector<float>{125, 100, 75, 50, 25, 0}));
  // The labels go after 0.97 s; their holders stay.
  frames(62);
  EXPECT_EQ(anchor->getChildrenCount(), 6u);
  EXPECT_EQ(anchor->getChildren().back()->getChildrenCount(), 0u);
  // Defender's anchor, and a weapon anchor; a position without a node: nothing.
  h.FloatHeroMsg("暴击", true);
  EXPECT_EQ(node("ndDefHeroMsg")->getChildrenCount(), 1u);
  h.FloatWeaponMsg("连击", false, 2);
  EXPECT_EQ(app::ViewUtil::BoundNode(*node("ndAtkWeapon", 2), "ndMsg")->getChildrenCount(), 1u);
  h.FloatWeaponMsg("连击", false, 9);
}

TEST_F(DisplaysTest, SlotsPastTheRowsAreDroppedAndNotCounted) {
  UICombat& h = shown();
  // Nine pushes for eight places: the ninth is dropped, and the count must stay at 8 instead of
  // running on to 9.
  for (int i = 0; i < 9; ++i) h.PushCombatEffect(SkillInfo{icon(7)}, false);
  EXPECT_EQ(h.effectCompCount(false), 8);
  // The third field, 1, sends the icon to the special row, which holds two. Its slots continue the
  // lyEffect numbering after the eight ordinary ones, so slot 10 is the second special icon.
  for (int i = 0; i < 3; ++i) h.PushCombatEffect(SkillInfo{icon(7), 1, 1}, false);
  EXPECT_EQ(h.speEffectCompCount(false), 2);
  EXPECT_TRUE(node("heroInfo", 1) && app::ViewUtil::BoundNode(*node("heroInfo", 1), "lyEffect", 10)->isVisible());
  EXPECT_EQ(h.effectCompCount(true), 0);
  // A full refresh empties both rows.
  h.Update();
  EXPECT_EQ(h.effectCompCount(false), 0);
  EXPECT_EQ(h.speEffectCompCount(false), 0);
  EXPECT_FALSE(app::ViewUtil::BoundNode(*node("heroInfo", 1), "lyEffect", 1)->isVisible());
}

TEST_F(DisplaysTest, AllActiveCountsMatchesAgainstTheLimit) {
  struct Case {
    const char* name;
    core::Value most;  // a number, or a function of the level
    double level;
    bool active;
  } cases[] = {
      {"true and 2 reach 3", core::Value(3), 1, true},
      {"true and 2 miss 4", core::Value(4), 1, false},
      {"a limit by level: 2 x 1",
       core::Value(core::function([](core::Args a) { return core::Value(2 * core::arg(a, 0).numberOr(0)); })), 1, true},
      {"a limit by level: 2 x 2",
       core::Value(core::function([](core::Args a) { return core::Value(2 * core::arg(a, 0).numberOr(0)); })), 2,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UICombat& h = shown();
    int calls = 0;
    core::Value tmpl = icon(7);
    // The first stack answers true, which counts as 1, and the second answers 2, so the total is
    // 3. The icon is active once the total reaches the limit: 3 reaches 3 but not 4. A limit of 2
    // x level is 2 at level 1, which is reached, and 4 at level 2, which is not.
    tmpl.asTable().set("soldierMatch", core::Value(core::function([&calls](core::Args) {
                         return ++calls == 1 ? core::Value(true) : core::Value(2);
                       })));
    tmpl.asTable().set("soldierMatchMax", c.most);
    h.PushCombatEffect(SkillInfo{tmpl, c.level}, false);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(h.slotActive(false, 1), c.active);
    engine::Node* slot = app::ViewUtil::BoundNode(*node("heroInfo", 1), "lyEffect", 1);
    engine::Node* ndIcon = app::ViewUtil::BoundNode(*slot, "ndIcon");
    frames(3);
    EXPECT_EQ(app::PortraitUtil::SkeletonPath(ndIcon), "skeleton/effect/buffblink");
    // The blink comes first in both cases; by now an active icon has moved on to its active
    // effect, while an inactive one keeps the blink path.
    frames(40);
    EXPECT_EQ(app::PortraitUtil::SkeletonPath(ndIcon),
              c.active ? "skeleton/ui/combatbuffactive" : "skeleton/effect/buffblink");
    testsupport::tapMiddle(*slot);
    frames(1);
    app::ViewBase* hint = openHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(app::ViewUtil::BoundNode(*hint, "lbActive")->isVisible(), c.active);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*hint, "labelSkillDesc"))->getString(),
              "攻击+" + core::formatNumber(10 * c.level));
    // The hint hangs in the scene and not in the HUD, so it is closed separately. The HUD must go
    // before the next pass, where shown() replaces the battle whose field it reads.
    app::HintBase::CloseHint();
    frames(30);
    hud_->removeFromParent();
    hud_ = nullptr;
  }
}

TEST_F(DisplaysTest, AFatigueIconRunsItsClickAndOpensNothing) {
  UICombat& h = shown();
  int clicked = 0;
  // Quality 0 marks the fatigue icon, and the fourth field is the callback that a tap runs in
  // place of opening a tooltip.
  h.PushCombatEffect(SkillInfo{icon(7, 0), 1, 0, [&] { ++clicked; }}, true);
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*node("heroInfo", 2), "lyEffect", 1));
  frames(1);
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(openHint(), nullptr);
}

TEST_F(DisplaysTest, SkillRowTooltipShowsLevelOneWithoutTheMarker) {
  Battle& b = *(battle_ = std::make_unique<Battle>(true));
  // The template has to exist before the hero's skill entry is made from it, so battle(), which
  // creates its own Battle, cannot be used here.
  const auto skill = b.templates->addSkill(
      320,
      "{id = 320, type = 0, useprob = 10000, anilength = 700, icon = 7, quality = 4, name = \"火球\","
      " desc = \"伤害${lv*10+magicNum}\", target = {type = 1}}");
  b.armies({teamInfo({{.count = 10, .initpos = 1}}, hero(3, 2, "将军", {skillEntry(skill, 3)}))}, {team()});
  b.field.PrepareCombat();
  // The empty deleter leaves the field owned by battle_; the host only borrows it.
  host_->shown = std::shared_ptr<CombatField>(&b.field, [](CombatField*) {});
  hud();
  engine::Node* row = node("heroInfo", 1);
  ASSERT_TRUE(app::ViewUtil::BoundNode(*row, "nodeSkill", 1)->isVisible());
  EXPECT_FALSE(app::ViewUtil::BoundNode(*row, "nodeSkill", 2)->isVisible());
  testsupport::tapMiddle(*app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(*row, "nodeSkill", 1), "touchPanel"));
  frames(1);
  app::ViewBase* hint = openHint();
  ASSERT_NE(hint, nullptr);
  // The hero has the skill at level 3, yet the row's tooltip uses level 1: 1 x 10 with magicNum
  // adding nothing gives 10, where level 3 would give 30.
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*hint, "labelSkillDesc"))->getString(), "伤害10");
  EXPECT_EQ(dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*hint, "labelSkillName"))->getString(), "火球");
  EXPECT_FALSE(app::ViewUtil::BoundNode(*hint, "lbActive")->isVisible());
}

TEST_F(DisplaysTest, SkillUseEffectsFallBackTo100AndGoAfterTheirAnimation) {
  UICombat& h = shown();
  engine::Node* skill = app::ViewUtil::BoundNode(*node("heroInfo", 1), "nodeSkill", 1);
  h.PlayHeroSkillUseEffect(0, false, 1);
  ASSERT_EQ(skeletonsUnder(skill).size(), 1u);
  // 20 frames are about 0.33 s, still within the animation; 50 in all are about 0.83 s, past its
  // end.
  frames(20);
  EXPECT_EQ(skeletonsUnder(skill).size(), 1u);
  frames(30);
  EXPECT_TRUE(skeletonsUnder(skill).empty());
  h.PlayWeaponSkillUseEffect(0, "attack", false, 1);
  EXPECT_EQ(skeletonsUnder(node("ndAtkWeapon", 1)).size(), 1u);
  // Past the layout's skill and weapon nodes: nothing.
  h.PlayHeroSkillUseEffect(0, false, 9);
  h.PlayWeaponSkillUseEffect(0, "attack", true, 9);
  h.PlayWeaponSkeleton(true, 9, "attack");
  EXPECT_FALSE(h.GetWeaponSkillInitPos(false, 9).has_value());
}

TEST_F(DisplaysTest, HeroMissilesStartAtOnePointWhateverTheSkill) {
  UICombat& h = shown();
  for (bool d : {false, true}) {
    // The point (30, 60) lies in the hero node's own space, so the expected start follows the node
    // wherever the layout puts it.
    const engine::Vec2 expect = node(d ? "ndDefHero" : "ndAtkHero")->convertToWorldSpace({30, 60});
    for (int index : {1, 2, 4, 7}) {
      auto p = h.GetHeroSkillInitPos(d, index);
      ASSERT_TRUE(p);
      EXPECT_EQ(p->x, expect.x);
      EXPECT_EQ(p->y, expect.y);
    }
  }
  const engine::Vec2 w = node("ndDefWeapon", 2)->convertToWorldSpace({0, 0});
  EXPECT_EQ(h.GetWeaponSkillInitPos(true, 2)->x, w.x);
}

}  // namespace
}  // namespace hudtest
