// The stack tiles: amount texts, the star row, the two views' counts,
// stars, grey, fill, marks, talent badge and the not-full pulse.

#include <gtest/gtest.h>

#include "app/models/city/citymgr.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "app/views/team/uiteamsoldier.hpp"
#include "engine/render/sprite.hpp"
#include "tests/app/views/team/troops_fixture.hpp"

namespace {

using soldier::amountText;
using soldier::SoldierStar;

// Checks how a soldier stack is drawn, from the text of an amount up to whole tiles. amountText
// and SoldierStar run on plain values and bare nodes; the StackTiles tests put the soldier and the
// team version of UITeamSoldier in a scene, feed them through Update and read their named child
// nodes. The two versions share a class name but take stars, marks and arrows from different
// places, so several tests run them side by side. Tests that update one tile repeatedly depend on
// the order, since an Update can leave earlier drawing in place.
TEST(AmountText, StrictBoundsAndOneDecimal) {
  // 1000 and 1000000 still belong to the lower step; the change comes one above. 1050 gives 1.1K
  // but 1950 gives 1.9K because, as doubles, 1.05 lies just above the halfway point and 1.95 just
  // below it.
  const std::pair<double, const char*> cases[] = {
      {0, "0"},       {999, "999"},        {1000, "1000"},       {1001, "1.0K"},    {1050, "1.1K"},    {1500, "1.5K"},
      {1950, "1.9K"}, {999999, "1000.0K"}, {1000000, "1000.0K"}, {1000001, "1.0M"}, {2500000, "2.5M"},
  };
  for (const auto& [count, text] : cases) EXPECT_EQ(amountText(count), text) << count;
}

// The sprites start 20 apart from x = 60, so a row of five has its middle at 100. For n = 7 the
// first star belongs at 100 - 3 * 20 = 40, and the five sprites there are fill 40 to 120. An empty
// row must simply do nothing.
TEST(SoldierStarRow, CentresTheShownStarsOnTheRowsMiddle) {
  struct Case {
    int sprites, n;
    std::vector<float> shownX;  // x of each shown sprite, in order
  } cases[] = {
      {5, 3, {80, 100, 120}},  // middle 100, spacing 20
      {5, 0, {}},              // all hidden
      {5, 5, {60, 80, 100, 120, 140}},
      {5, 7, {40, 60, 80, 100, 120}},  // all shown, the row shifted left by 20
      {1, 1, {60}},
      {0, 2, {}},
  };
  for (const auto& c : cases) {
    // Owns the nodes; row holds plain pointers to them, so keep has to live as long as the stars
    // are used.
    std::vector<core::Ref<engine::Node>> keep;
    std::vector<engine::Node*> row;
    for (int i = 0; i < c.sprites; ++i) {
      keep.push_back(engine::Node::create());
      keep.back()->setPosition({60.0f + 20.0f * static_cast<float>(i), 7});
      row.push_back(keep.back().get());
    }
    SoldierStar stars = SoldierStar::create(row);
    stars.setStar(c.n);
    std::vector<float> xs;
    for (auto* s : row)
      if (s->isVisible()) xs.push_back(s->getPosition().x);
    EXPECT_EQ(xs, c.shownX) << c.sprites << " sprites, n " << c.n;
  }
}

// Each call of stackView or teamView makes a new tile. A test about what an earlier Update left
// behind has to keep the reference.
class StackTiles : public troopstest::TroopsFixture {
 protected:
  soldier::UITeamSoldier& stackView() {
    auto& v = make<soldier::UITeamSoldier>(soldier::UITeamSoldier::kViewName);
    scene_->addChild(core::Ref<engine::Node>(&v));
    return v;
  }
  team::UITeamSoldier& teamView() {
    auto& v = make<team::UITeamSoldier>(team::UITeamSoldier::kViewName);
    scene_->addChild(core::Ref<engine::Node>(&v));
    return v;
  }
  static int starsShown(engine::Node& v) {
    int n = 0;
    // Takes every child of nodeStar for a star and counts the visible ones.
    for (auto& c : at(v, "nodeStar")->getChildren()) n += c->isVisible() ? 1 : 0;
    return n;
  }
};

TEST_F(StackTiles, TheStackViewCountsTheLivingAndGreysAtNone) {
  auto& v = stackView();
  // All 500 are dead, so the text and the bar are at zero and the tile turns grey.
  v.Update(stack(1101, 1, 500, 500), 500, false, {}, {});
  EXPECT_EQ(textOf(at(v, "labelAmount")), "0");
  EXPECT_EQ(percentOf(at(v, "loadingBar")), 0);
  EXPECT_FALSE(visible(at(v, "sprMax")));
  EXPECT_TRUE(grey(v.GetTouchNode()));
  EXPECT_TRUE(grey(at(v, "labelAmount")));
  // 500 less 200 dead leaves 300, which is 60 percent of the cap. The same tile is used, so the
  // grey also has to be taken off again.
  v.Update(stack(1101, 1, 500, 200), 500, false, {}, {});
  EXPECT_EQ(textOf(at(v, "labelAmount")), "300");
  EXPECT_EQ(percentOf(at(v, "loadingBar")), 60);
  EXPECT_FALSE(grey(v.GetTouchNode()));
}

// The bar stops at 100, as with 800 of 500. A cap of 0 needs care because of the division: 0 of 0
// is empty and not full, 10 of 0 is full.
TEST_F(StackTiles, FillAgainstTheCap) {
  struct Case {
    double amount, max;
    float percent;
    bool full;
  } cases[] = {
      {250, 500, 50, false}, {500, 500, 100, true}, {800, 500, 100, true}, {0, 0, 0, false}, {10, 0, 100, true},
  };
  auto& v = teamView();
  for (const auto& c : cases) {
    v.Update(stack(1101, 1, c.amount), c.max, false, {});
    EXPECT_EQ(percentOf(at(v, "loadingBar")), c.percent) << c.amount << " of " << c.max;
    EXPECT_EQ(visible(at(v, "sprMax")), c.full) << c.amount << " of " << c.max;
    EXPECT_FALSE(grey(v.GetTouchNode()));
  }
}

TEST_F(StackTiles, StarsAndChurchMarkComeFromDifferentPlaces) {
  // The city model's church level, then levels above it.
  const double church = city::CityMgr::GetChurchSoldierLv();
  // The levels are built from the church level, so they lie above it whatever the city model
  // returns. The record has 3 stars, a number neither the stacks nor the fallbacks use.
  ownRow(1, 1101, church + 2, 3);
  auto& sv = stackView();
  sv.Update(stack(1101, church + 1, 10, 0, 2), 100, false, core::Value(5), {});
  EXPECT_EQ(starsShown(sv), 2);                 // the stack's own star
  EXPECT_TRUE(visible(at(sv, "exclamation")));  // the church below the stack's level
  // This stack brings no star of its own, so the fallback 4 is drawn, not the record's 3.
  sv.Update(stack(1101, 1, 10), 100, false, core::Value(4), {});
  EXPECT_EQ(starsShown(sv), 4);  // the fallback
  EXPECT_FALSE(visible(at(sv, "exclamation")));

  auto& tv = teamView();
  // The reverse of the stack view: the stack's own star 1 is ignored, and the mark appears
  // although the stack is only at level 1.
  tv.Update(stack(1101, 1, 10, 0, 1), 100, false, {});
  EXPECT_EQ(starsShown(tv), 3);                 // the player's record of the kind
  EXPECT_TRUE(visible(at(tv, "exclamation")));  // the church below the record's level
  // The same stack with the third argument true: only the hidden warning can account for the
  // missing mark.
  tv.Update(stack(1101, 1, 10), 100, true, {});
  EXPECT_FALSE(visible(at(tv, "exclamation")));
  // Without a record of the kind there are no stars and no mark, even for a stack at level 9.
  tv.Update(stack(2101, 9, 10), 100, false, {});  // a kind not owned
  EXPECT_EQ(starsShown(tv), 0);
  EXPECT_FALSE(visible(at(tv, "exclamation")));
}

TEST_F(StackTiles, TheLevelUpArrowOfEachView) {
  // The player has the kind at level 4, so stacks at level 2 can be raised and stacks at level 4
  // cannot.
  ownRow(1, 1101, 4);
  auto& sv = stackView();
  // With the warning hidden the stack view does not touch the arrow, so it stays off here although
  // level 2 is behind. The order of these three updates matters for that reason.
  sv.Update(stack(1101, 2, 10), 100, true, {}, {});
  EXPECT_FALSE(visible(at(sv, "nodeLvUp")));  // never handled with the warning hidden
  sv.Update(stack(1101, 2, 10), 100, false, {}, {});
  EXPECT_TRUE(visible(at(sv, "nodeLvUp")));
  sv.Update(stack(1101, 4, 10), 100, true, {}, {});
  EXPECT_TRUE(visible(at(sv, "nodeLvUp")));  // left as it was

  auto& tv = teamView();
  // The team view decides on the arrow even with the warning hidden: on at level 2, off again at
  // level 4.
  tv.Update(stack(1101, 2, 10), 100, true, {});
  EXPECT_TRUE(visible(at(tv, "nodeLvUp")));
  tv.Update(stack(1101, 4, 10), 100, true, {});
  EXPECT_FALSE(visible(at(tv, "nodeLvUp")));
}

TEST_F(StackTiles, NoStackKeepsTheDrawingButStoresTheCap) {
  auto& tv = teamView();
  tv.Update(stack(1101, 1, 120), 500, false, {});
  // An empty stack ends the drawing early, so the 120 stay on the tile, but the new cap is stored
  // first.
  tv.Update({}, 900, false, {});
  EXPECT_EQ(textOf(at(tv, "labelAmount")), "120");
  EXPECT_EQ(tv.maxSoldier(), 900);
  auto& fresh = teamView();
  // A tile that was never given a stack has nothing to hold against a cap and must answer false.
  EXPECT_FALSE(fresh.CheckNotFullAnimation());
  EXPECT_FALSE(fresh.isPulsing());
}

TEST_F(StackTiles, ThePulseOnlyForAStackBelowItsCap) {
  auto& v = stackView();
  // Only 100 of these are alive, yet the check sets the whole 600 against the cap of 500, unlike
  // the amount text, which leaves out the dead.
  v.Update(stack(1101, 1, 600, 500), 500, false, {}, {});
  EXPECT_FALSE(v.CheckNotFullAnimation());  // 600 with the dead counted is full
  EXPECT_FALSE(v.isPulsing());
  // One short of the cap is enough to start the pulse.
  v.Update(stack(1101, 1, 499), 500, false, {}, {});
  EXPECT_TRUE(v.CheckNotFullAnimation());
  frames(20);
  EXPECT_TRUE(v.isPulsing());
  v.StopAnimation();
  EXPECT_FALSE(v.isPulsing());
}

TEST_F(StackTiles, TheTalentBadgeFollowsTheHero) {
  // The skill's soldierMatch accepts race 5 only, which 5101 passes and 1101 does not.
  files_["config/skills/9005"] =
      "{id = 9005, type = 1, param = 0, school = 4, name = \"骑士之心\", desc = \"\", icon = 9005, quality = 3, "
      "priority = 1, useprob = 10000, hitdelay = 0, hitanimate = \"attack\", anilength = 0, useeffect = 0, "
      "fieldeffect = 0, range = 1, prereq = {type = 1, params = {}}, usage = {type = 1, params = {}}, "
      "target = {type = 1, params = {}}, bufflist = {20010}, "
      "soldierMatch = function(soldier, level, star) return soldier.race == 5 end}";
  picture("icon/skill/9005b.png", 24, {200, 60, 200, 255});
  // Template 33 carries the skill itself. Template 34 has none, and its hero gets the skill
  // through the herotalent row, so both ways to a badge are covered.
  heroTemplate(33, 500, "{{skill = 9005}}");
  heroTemplate(34, 500);
  heroRow(7, 33);
  heroRow(8, 34);
  sync("herotalent", {{1, {core::Value(8), core::Value(1), core::Value(9005)}}});
  const core::Value byTemplate(data().GetPlayerData("hero", 7));
  const core::Value byLearned(data().GetPlayerData("hero", 8));
  struct Case {
    core::Value hero;
    double tmplId;
    bool badge;
  } cases[] = {
      {byTemplate, 5101, true},
      {byTemplate, 1101, false},
      {byLearned, 5101, true},
      {{}, 5101, false},
  };
  auto& tv = teamView();
  auto& sv = stackView();
  // Both tiles are reused for all cases, so the badge has to go away again as well as appear.
  for (const auto& c : cases) {
    tv.Update(stack(c.tmplId, 1, 10), 100, false, c.hero);
    sv.Update(stack(c.tmplId, 1, 10), 100, false, {}, c.hero);
    EXPECT_EQ(visible(at(tv, "imgSkillMatch")), c.badge) << c.tmplId;
    EXPECT_EQ(visible(at(sv, "imgSkillMatch")), c.badge) << c.tmplId;
  }
  settle();
}

TEST_F(StackTiles, TheTeamViewRedrawsOnAStackChange) {
  ownRow(1, 1101, 1, 1);
  auto& tv = teamView();
  tv.Update(stack(1101, 1, 10), 100, true, {});
  EXPECT_EQ(starsShown(tv), 1);
  // Update is not called again after this. The second star can only come from the tile redrawing
  // itself when the stack row below arrives.
  ownRow(1, 1101, 1, 2);
  stackRow(1, 1, 1, 1101, 1, 10);
  frames(2);
  EXPECT_EQ(starsShown(tv), 2);
}

}  // namespace
