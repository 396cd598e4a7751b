// The soldier bar: the two sliding health bars, the count, the star row,
// the floating numbers' looks and pushes, the one-a-frame queue, and the
// units it cannot divide by.

#include <gtest/gtest.h>

#include "tests/app/views/combat/combatview_fixture.hpp"

namespace combatviewtest {
namespace {

using combatview::CostSprite;

TEST(CostSpriteLooks, NumberLooks) {
  using Look = CostSprite::NumberLook;
  struct Case {
    bool crit, isCount;
    double value;
    std::optional<Look> look;
  } cases[] = {
      {true, false, -35, Look{"-35", "font/combat_crit_dmg.fnt", 1.2f}},
      {true, true, -3, Look{"-3", "font/combat_crit_dmg.fnt", 1.2f}},
      {false, true, -2, Look{"*-2", "font/combat_norm_die.fnt", 1}},
      {false, false, -7, Look{"-7", "font/combat_norm_dmg.fnt", 1}},
      {false, true, 1, Look{"#1", "font/combat_norm_heal.fnt", 1}},
      {true, false, 12, Look{"12", "font/combat_norm_heal.fnt", 1}},
      {false, true, 0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CostSprite::numberLook(c.crit, c.isCount, c.value), c.look) << c.value;
}

class CostSpriteTest : public CombatViewFixture {
 protected:
  // Front and back percents after each frame.
  std::vector<std::pair<float, float>> run(CostSprite& bar, int n) {
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < n; ++i) {
      frames(1);
      out.emplace_back(bar.frontBar()->getPercent(), bar.backBar()->getPercent());
    }
    return out;
  }
};

TEST_F(CostSpriteTest, SlidesTowardsTheUnitsHealth) {
  combat::CombatSoldier& unit = stack(10);
  CostSprite& bar = *sprite(&unit).bar();
  ASSERT_TRUE(bar.bound());
  ASSERT_NE(bar.frontBar(), nullptr);
  run(bar, 1);

  // Two soldiers lost, the new front one at half health: the count shows
  // at once, the front bar stands at 50, the back slides down by 2.
  unit.count = 8;
  unit.hp = 50;
  auto steps = run(bar, 25);
  EXPECT_EQ(bar.countLabel()->getString(), "8");
  EXPECT_EQ(steps.front(), (std::pair<float, float>{50, 98}));
  EXPECT_EQ(steps[23], (std::pair<float, float>{50, 52}));
  EXPECT_EQ(steps.back(), (std::pair<float, float>{50, 50}));
  run(bar, 1);
  EXPECT_EQ(bar.step(), 0);

  // 40 % to 41 %: the back bar jumps, the front one arrives in a frame.
  unit.hp = 40;
  run(bar, 40);
  unit.hp = 41;
  EXPECT_EQ(run(bar, 1).back(), (std::pair<float, float>{41, 41}));

  // A rise during a downward slide lands the moving bar at once.
  run(bar, 1);
  unit.hp = 10;
  EXPECT_EQ(run(bar, 3).back(), (std::pair<float, float>{10, 35}));
  unit.hp = 90;
  run(bar, 1);
  EXPECT_EQ(bar.movingBar()->getPercent(), 90);

  // The last soldier gone: the panel hides once the slide reaches 0.
  unit.count = 0;
  unit.hp = 0;
  run(bar, 60);
  EXPECT_FALSE(bar.panel()->isVisible());
  EXPECT_EQ(bar.countLabel()->getString(), "0");
}

// No maximum health gives an empty bar and no step; an unbound bar (its
// stack gone) does nothing at all, queued texts included.
TEST_F(CostSpriteTest, NoMaximumHealthAndNoUnit) {
  combat::CombatSoldier& unit = stack(10);
  combatview::SoldierSprite& s = sprite(&unit);
  CostSprite& bar = *s.bar();
  unit.attributes = combat::fieldtest::parse("{hp = 0}");
  EXPECT_EQ(run(bar, 2).back(), (std::pair<float, float>{0, 0}));
  EXPECT_EQ(bar.step(), 0);
  unit.attributes = core::Value();
  EXPECT_EQ(run(bar, 1).back(), (std::pair<float, float>{0, 0}));

  unit.DetachView();
  bar.AddCost(false, true, -1);
  run(bar, 3);
  EXPECT_EQ(bar.queued(), 1u);
}

TEST_F(CostSpriteTest, ThreeNumbersInAFrameStartOnThreeFrames) {
  combat::CombatSoldier& unit = stack(10);
  CostSprite& bar = *sprite(&unit).bar();
  for (double v : {-1.0, -2.0, -3.0}) bar.AddCost(false, true, v);
  bar.AddCost(false, true, 0);
  std::vector<std::size_t> holders;
  for (int i = 0; i < 4; ++i) {
    frames(1);
    holders.push_back(bar.floats()->getChildrenCount());
  }
  EXPECT_EQ(holders, (std::vector<std::size_t>{1, 2, 3, 3}));  // the 0 adds and pushes nothing
  frames(12);                                                  // pushes take 0.1 s
  const auto& kids = bar.floats()->getChildren();
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(kids[0]->getPosition().y, 30);
  EXPECT_EQ(kids[1]->getPosition().y, 15);
  EXPECT_EQ(kids[2]->getPosition().y, 0);
  frames(60);  // each holder goes 1 s after it came
  EXPECT_EQ(bar.floats()->getChildrenCount(), 0u);
}

// A floating text rises and fades for 0.97 s of real time whatever the
// battle speed; the number sits in its holder at the table's scale.
TEST_F(CostSpriteTest, FloatingTexts) {
  combat::CombatSoldier& unit = stack(10);
  combatview::SoldierSprite& s = sprite(&unit);
  s.SetTimeScale(4);
  CostSprite& bar = *s.bar();
  bar.PlayString(std::string("连击"));
  frames(1);
  ASSERT_EQ(bar.floats()->getChildrenCount(), 1u);
  engine::Node* text = bar.floats()->getChildren()[0].get();
  EXPECT_LT(text->getOpacity(), 255);  // fading in from a fifth
  frames(8);                           // 0.13 s: risen to 15, fully shown
  EXPECT_EQ(text->getPosition().y, 15);
  EXPECT_EQ(text->getOpacity(), 255);
  frames(49);
  EXPECT_EQ(bar.floats()->getChildrenCount(), 1u);
  frames(2);  // past 0.97 s
  EXPECT_EQ(bar.floats()->getChildrenCount(), 0u);

  // By name, as data reaches it.
  static_cast<core::HostObject&>(bar).invoke("PlayCost", combat::fieldtest::parse("{true, false, -35}"));
  ASSERT_EQ(bar.floats()->getChildrenCount(), 1u);  // at once, past the queue
  engine::Node* holder = bar.floats()->getChildren()[0].get();
  ASSERT_EQ(holder->getChildrenCount(), 1u);
  auto* label = dynamic_cast<engine::text::Label*>(holder->getChildren()[0].get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), "-35");
  EXPECT_FLOAT_EQ(label->getScale(), 1.2f);
}

TEST_F(CostSpriteTest, StarRowAndSides) {
  struct Case {
    double stars;
    bool defending;
    std::vector<bool> shown;
  } cases[] = {{0, false, {}}, {2, true, {true, true, false, false, false}}};
  float textAt[2] = {0, 0};
  for (std::size_t k = 0; k < 2; ++k) {
    const Case& c = cases[k];
    combat::CombatSoldier& unit = stack(10, c.stars, c.defending);
    CostSprite& bar = *sprite(&unit).bar();
    EXPECT_EQ(bar.starPanel()->isVisible(), c.stars > 0);
    EXPECT_EQ(bar.panel()->getName(), c.defending ? "lyDef" : "lyAtk");
    textAt[k] = bar.textPanel()->getPosition().y;
    if (c.shown.empty()) continue;
    engine::Node* row = bar.starPanel()->findChild("ndStar");
    std::vector<bool> shown;
    for (int i = 1; i <= 5; ++i) shown.push_back(row->findChild("imgStar_" + std::to_string(i))->isVisible());
    EXPECT_EQ(shown, c.shown);
    const float x1 = row->findChild("imgStar_1")->getPosition().x, x2 = row->findChild("imgStar_2")->getPosition().x;
    EXPECT_FLOAT_EQ(row->getPosition().x, -((x2 - x1) / 2 + x1));
  }
  EXPECT_GT(textAt[1], textAt[0]);  // raised by the star panel's height
}

// Reset on a bar whose sprite still shows its head icon leaves it hidden.
TEST_F(CostSpriteTest, ResetKeepsAnIconsBarHidden) {
  combat::CombatSoldier& unit = stack(10);
  combatview::SoldierSprite& s = sprite(&unit);
  s.bar()->Reset();
  EXPECT_FALSE(s.bar()->isVisible());
  s.ShowSkeleton(false);
  s.bar()->setVisible(false);
  s.bar()->Reset();
  EXPECT_TRUE(s.bar()->isVisible());
}

}  // namespace
}  // namespace combatviewtest
