// The city battle's result dialog, contribution rankings and the wall's
// durability float over the war models on the sample season map (city 201
// is a big city): the pages by taking part and winner, the rewards in their
// slots, the ranking's rows with the player's highlighted, the float's
// restart, and their pictures.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/controls/component/nodebits.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/uiwarbattledurable.hpp"
#include "app/views/war/uiwarbattlerank.hpp"
#include "app/views/war/uiwarresult.hpp"
#include "core/callable.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/war/war_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using namespace wartest;

// Drives the result dialog, the rankings, the reward table and the durability float from records
// set up through the fixture. A test first sets the battle, joiner or city state, then creates the
// view, runs frames and reads the bound nodes or the rows the view exposes. That order matters,
// because the views take their content from the state present when they open. The ranking test
// also draws pictures and is skipped when no GL context can be made.
class WarResult : public WarViews {};

TEST_F(WarResult, ThePageFollowsTakingPartAndTheWinner) {
  // An empty rank means the player is not on the ranking. The rankText is compared just when
  // rankShown is true, so the last case can leave it blank.
  struct Case {
    const char* name;
    double owner;
    std::optional<double> rank;
    bool joined;
    bool rankShown;
    std::string rankText;
    bool closeCentred;
    std::size_t rewards;
  };
  // The owner is compared with the player's country, 2. Winning adds a tier reward to the base
  // one, so two slots show; under owner 3 one slot is left, even though the rank is 2.
  const std::vector<Case> cases = {
      {"won by the own country, ranked second: its tier merged in", 2, 2.0, true, true, "贡献排名：第2", false, 2},
      {"won by the own country, unranked: the last tier", 2, std::nullopt, true, true, "贡献排名：未上榜", false, 2},
      {"held by another country", 3, 2.0, true, false, "", true, 1},
  };
  for (const Case& c : cases) {
    fought(c.owner, c.rank);
    war::UIWarResult& r = open();
    engine::Node* page = r.statusView();
    ASSERT_TRUE(page) << c.name;
    EXPECT_EQ(text(bound(r, "lbCityName")), "白虎城之战") << c.name;
    EXPECT_EQ(text(bound(*page, "lbSelfWin")), "胜利场次：4") << c.name;
    EXPECT_EQ(shown(bound(*page, "lbDevoteRank")), c.rankShown) << c.name;
    if (c.rankShown) {
      EXPECT_EQ(text(bound(*page, "lbDevoteRank")), c.rankText) << c.name;
    }
    EXPECT_EQ(shown(bound(r, "btDevoteRank")), c.rankShown) << c.name;
    // The close button sits at x 0 when the rank button beside it is hidden, so closeCentred is
    // the opposite of rankShown in these cases.
    EXPECT_EQ(bound(r, "btClose")->getPosition().x == 0, c.closeCentred) << c.name;
    std::size_t slots = 0;
    // A visible slot adds 1 and a hidden one 0, so the sum is the number of rewards on show.
    for (engine::Node* s : app::nodebits::boundList(*page, "lyRwd")) slots += shown(s);
    EXPECT_EQ(slots, c.rewards) << c.name;
    r.removeFromParent();
    app::SecondaryView::CloseSecondaryView(scene_.get(), &r);
    frames(30);
    testsupport::clearLog();
  }
}

TEST_F(WarResult, APlayerWhoDidNotTakePartSeesTheShortPage) {
  // A joiner record alone does not count as taking part: with no battle set up through fought,
  // joinPage stays false.
  push("warjoiner", {{1, {{"warPlayerId", Value(kPlayer)}, {"countryId", Value(2)}}}});
  cities({{kCity, 2, 0}});
  war::UIWarResult& r = open();
  ASSERT_TRUE(r.statusView());
  EXPECT_FALSE(r.page().joinPage);
  EXPECT_TRUE(shown(bound(*r.statusView(), "lbDevoteRank"))) << "the own country holds the city";
  // The rank label follows the city's owner, while the rank button also needs the player to have
  // taken part. This is the one setup here where the two differ.
  EXPECT_FALSE(shown(bound(r, "btDevoteRank")));
  EXPECT_EQ(bound(r, "btClose")->getPosition().x, 0);
  testsupport::tapMiddle(*bound(r, "btClose"));
  frames(2);
  EXPECT_EQ(closed, 1) << "close calls the callback only";
}

// Nothing is pushed before opening, so the dialog has to fall back to a default winner and the
// short page rather than fail.
TEST_F(WarResult, WithoutJoinerOrCityTheWinnerIsNobody) {
  war::UIWarResult& r = open();
  EXPECT_EQ(text(bound(r, "lbWinCountryName")), "黑暗军团");
  EXPECT_FALSE(r.page().joinPage);
  EXPECT_FALSE(shown(bound(*r.statusView(), "lbDevoteRank")));
}

TEST_F(WarResult, TheRankButtonOpensTheRankingWithTheOwnRowHighlighted) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  // Skipping leaves the test at once, so none of the checks below run on a machine without GL.
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  // With no rank for the player, the ranking adds a row for them after the ranked one. That makes
  // two rows, with the own row at index 1.
  fought(2, std::nullopt);
  war::UIWarResult& r = open();
  // Shot before the tap, while the ranking is not yet open over the result dialog.
  const engine::render::Image result = testsupport::shootPicture(made, "citybattle_result.png");
  EXPECT_TRUE(testsupport::drawnOver(result, r));
  testsupport::tapMiddle(*bound(r, "btDevoteRank"));
  frames(30);
  war::UIWarBattleRank* rank = nullptr;
  for (const auto& child : scene_->getChildren())
    if (auto* v = dynamic_cast<war::UIWarBattleRank*>(child.get())) rank = v;
  ASSERT_TRUE(rank);
  ASSERT_EQ(rank->rows().size(), 2u);
  EXPECT_EQ(rank->rows()[1].rankText, "未上榜");
  EXPECT_TRUE(rank->rows()[1].own);
  const engine::render::Image ranking = testsupport::shootPicture(made, "citybattle_ranking.png");
  EXPECT_TRUE(testsupport::drawnOver(ranking, *rank));
  // The own row at the end is tinted yellow, the ranked row keeps the layout's colour.
  std::vector<engine::Color3B> colours;
  // The colours are gathered from the background nodes in the list, so the check covers what is
  // displayed and not just the own flag in rows().
  rank->list()->visit([&](engine::Node& n, const engine::AffineTransform&) {
    if (n.getName() == "#imgBg") colours.push_back(n.getColor());
  });
  bool yellow = false, plain = false;
  for (const auto& c : colours) {
    yellow = yellow || (c.r == 0xF7 && c.g == 0xF7 && c.b == 0x67);
    plain = plain || (c.r == 255 && c.g == 255 && c.b == 255);
  }
  EXPECT_TRUE(yellow);
  EXPECT_TRUE(plain);
}

TEST_F(WarResult, TheCapitalRankingAndTheRewardTableShowTheTotalTiers) {
  // Ranked second, the player already has a row among the two, so the count stays 2 where the
  // unranked case needed an added one.
  fought(2, 2.0);
  const Value args[] = {Value(core::Ref<core::HostObject>(scene_)), Value(kBattle)};
  core::Ref<app::ViewBase> die = app_->createView(war::UIRankingDie::kViewName, core::Args(args, 2));
  frames(30);
  auto* ranking = dynamic_cast<war::UIRankingDie*>(die.get());
  ASSERT_TRUE(ranking);
  ASSERT_EQ(ranking->rows().size(), 2u);
  EXPECT_TRUE(ranking->rows()[1].own) << "ranked second, highlighted, no extra row";
  // Counts the visible first reward slots by node name; two rows with one reward each give 2.
  int shownSlots = 0;
  ranking->list()->visit([&](engine::Node& n, const engine::AffineTransform&) {
    shownSlots += n.getName() == "#lyRwd_1" && n.isVisible();
  });
  EXPECT_EQ(shownSlots, 2) << "each row's tier reward";
  // The same array serves both views: the reward table takes just the scene, so the count passed
  // is 1 and the battle id is left out.
  core::Ref<app::ViewBase> table = app_->createView(war::UIRankingCity::kViewName, core::Args(args, 1));
  frames(30);
  auto* rewards = dynamic_cast<war::UIRankingCity*>(table.get());
  ASSERT_TRUE(rewards);
  ASSERT_FALSE(rewards->shownTiers().empty());
  std::vector<std::string> labels;
  rewards->list()->visit([&](engine::Node& n, const engine::AffineTransform&) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(&n); t && n.getName() == "#lbRank") labels.push_back(t->getString());
  });
  // The expected label is built from the view's own tier count, so it follows the map's data. With
  // 5 tiers the last row would read 第4+名.
  const int count = static_cast<int>(rewards->shownTiers().size());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "第" + std::to_string(count - 1) + "+名"), labels.end())
      << "the last row reads T - 1 and +";
}

TEST_F(WarResult, TheDurabilityFloatShowsTheLatestLossAndStartsAgain) {
  core::Ref<app::ViewBase> v = app_->createView(war::UIWarbattleDurable::kViewName, {});
  auto* f = dynamic_cast<war::UIWarbattleDurable*>(v.get());
  ASSERT_TRUE(f && f->timeline());
  scene_->addChild(v);
  engine::Node* floatNode = bound(*f, "ndFloat");
  ASSERT_TRUE(floatNode);
  EXPECT_FALSE(floatNode->isVisible()) << "nothing before a loss";
  f->Show(120, 15);
  frames(30);
  // Has to be read before the second Show, as it is the mark the restarted animation must fall
  // below two frames later.
  const int halfway = f->timeline()->getCurrentFrame();
  f->Show(80, 15);
  frames(2);
  // The second loss replaces the first: 120 then 80 reads -80, not -200.
  EXPECT_EQ(text(bound(*f, "lbdurtext")), "-80");
  EXPECT_EQ(text(bound(*f, "lbdevotetext")), "+15");
  EXPECT_LT(f->timeline()->getCurrentFrame(), halfway) << "the second loss starts the animation again";
  EXPECT_TRUE(floatNode->isVisible());
  frames(70);
  EXPECT_FALSE(floatNode->isVisible()) << "gone at the animation's end";
}

}  // namespace
