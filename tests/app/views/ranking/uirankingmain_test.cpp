// The level ranking window: its rows in rank order with the player's own
// place, the colours of names and dots, and the page following the rows.

#include "app/views/ranking/uirankingmain.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/ranking/rankmanager.hpp"
#include "app/models/ranking/registration.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/ranking/registration.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/layout/layout.hpp"
#include "engine/render/image.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/dark_ground.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace {

using core::Value;
using ranking::UIRankingMain;
using ranking::UIRankingMainPersonal;
using ranking::UIRankingMainPersonalNode;

// This is 2^32 + 1, which a double holds exactly. Cut to 32 bits it would become 1, and the own
// row would no longer be found.
constexpr double kMe = 4294967297.0;

// One ranking record in short form. The numbers are doubles because they go into a Value as they
// are, and the name points to a literal that the row does not own.
struct Row {
  double id, rank, player;
  const char* name;
  double level, country;
};

// Each test fills the player data through rows(), opens the window with open() and reads the page
// back through the static helpers. Rows may be pushed before or after the opening, since the page
// listens to the data.
class RankingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    engine::layout::Layout::clearCache();
    engine::assets::setPlaceholderArt(true);
    app::ViewUtil::ResetCalls();
    playerdata::registerPlayerDataMgr();
    ranking::registerRankingModels();
    ranking::registerRankingViews();
    campaignmap::registerCampaignMapMgr();
    guide::registerGuideWarMgr();
    app_ = app::MyApp::create();
    // The player id is set through a manager that data() looks up on the app, so the app has to
    // exist by now.
    data().m_nPlayerID = Value(kMe);
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    step(0);
  }
  void TearDown() override {
    // The order matters: the references to the window and the scene are let go before the director
    // is reset, and the app is dropped last, after everything that was built with it.
    app::SecondaryView::Reset();
    window_ = nullptr;
    scene_ = nullptr;
    engine::Director::instance().reset();
    app::ViewUtil::ResetCalls();
    testsupport::dropApp(app_);
  }
  static void step(float seconds) {
    // Rounds to whole frames at 60 a second, so 0.5 gives 30. At least one frame runs, which is
    // why step(0) is of use in SetUp.
    const int frames = std::max(1, static_cast<int>(seconds * 60 + 0.5f));
    for (int i = 0; i < frames; ++i) engine::Director::instance().step(1.0f / 60);
  }
  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  // Pushes the rows as records of the level ranking, keyed by the record id. That id is
  // independent of the rank, so a test can mix the two orders.
  void rows(const std::vector<Row>& list) {
    std::vector<std::pair<double, std::map<std::string, Value>>> out;
    for (const Row& r : list)
      out.push_back({r.id,
                     {{"rank", Value(r.rank)},
                      {"rankPlayerId", Value(r.player)},
                      {"rankPlayerName", Value(r.name)},
                      {"rankPlayerLevel", Value(r.level)},
                      {"countryId", Value(r.country)}}});
    testsupport::syncRecords(data(), ranking::kRankLevel, out);
  }
  // Creates the window on the scene and gives it half a second to settle. The returned page
  // belongs to the window, so it stays valid only while window_ holds that window.
  UIRankingMainPersonal& open() {
    const Value parent{core::Ref<engine::Node>(scene_)};
    window_ = app_->createView(UIRankingMain::kViewName, core::Args(&parent, 1));
    step(0.5f);
    auto* page = dynamic_cast<UIRankingMain&>(*window_).page();
    EXPECT_NE(page, nullptr);
    return *page;
  }
  static std::string text(engine::Node& view, const char* name) {
    auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(view, name));
    // A node that is missing or is no text gives a marker of its own, so it cannot be mistaken for
    // an empty label.
    return t ? t->getString() : "<none>";
  }
  // Gives null when the list has no cell for the index or the cell holds another kind of view, so
  // callers check before use.
  static UIRankingMainPersonalNode* rowView(UIRankingMainPersonal& page, std::size_t i) {
    auto* cell = dynamic_cast<app::ListCell*>(page.list()->cellAtIndex(i));
    return cell ? dynamic_cast<UIRankingMainPersonalNode*>(cell->cellView()) : nullptr;
  }
  // Reads the list's data and not its cells, so rows scrolled out of sight are counted too.
  std::vector<std::string> names(UIRankingMainPersonal& page) {
    std::vector<std::string> out;
    for (const Value& row : page.list()->cellDataAry)
      out.emplace_back(row.asHost().member("rankPlayerName").textOr("?"));
    return out;
  }

  core::Ref<app::MyApp> app_;
  core::Ref<engine::Node> scene_;
  core::Ref<app::ViewBase> window_;
};

// The player id is set but no player record is pushed. The level then reads 0, and the place reads
// as not ranked.
TEST_F(RankingWindow, NoRowsAnEmptyListAndNoPlace) {
  UIRankingMainPersonal& page = open();
  EXPECT_EQ(window_->getParent(), scene_.get());
  EXPECT_TRUE(page.list()->cellDataAry.empty());
  EXPECT_EQ(text(page, "labelrank"), "我的排名:未上榜");
  EXPECT_EQ(text(page, "lblevel"), "我的等级：0") << "no player record";
}

// The rows arrive with ranks 3, 1, 4, 2 under ids that follow yet another order, so only sorting
// by rank gives the expected names. The own row is found by its player id, which also yields the
// place 3.
TEST_F(RankingWindow, RowsInAnyOrderAreListedByRankAndTheOwnNameIsYellow) {
  testsupport::syncRecords(data(), "player", {{kMe, {{"level", Value(12)}}}});
  rows({{7, 3, kMe, "开发者", 12, 1},
        {2, 1, 501, "铁壁", 30, 2},
        {9, 4, 503, "青禾", 9, 9},
        {4, 2, 502, "长风", 20, 0}});
  UIRankingMainPersonal& page = open();
  EXPECT_EQ(names(page), (std::vector<std::string>{"铁壁", "长风", "开发者", "青禾"}));
  EXPECT_EQ(text(page, "labelrank"), "我的排名：3");
  EXPECT_EQ(text(page, "lblevel"), "我的等级：12");
  // What one row must show, by its place in the sorted list. Countries 0 and 9 share the same name
  // but not the same dot, black for 0 and white for 9.
  struct Case {
    std::size_t at;
    const char* rank;
    engine::Color3B name;
    const char* country;
    const char* level;
    engine::Color3B dot;
  } cases[] = {
      {0, "1", {255, 165, 0}, "国家：白虎国", "Lv.30", {0, 255, 0}},
      {1, "2", {255, 165, 0}, "国家：黑暗军团", "Lv.20", {0, 0, 0}},
      {2, "3", {255, 255, 0}, "国家：青龙国", "Lv.12", {255, 0, 0}},
      {3, "4", {255, 165, 0}, "国家：黑暗军团", "Lv.9", {255, 255, 255}},
  };
  for (const Case& c : cases) {
    UIRankingMainPersonalNode* row = rowView(page, c.at);
    ASSERT_NE(row, nullptr) << c.at;
    EXPECT_EQ(text(*row, "labelRank"), c.rank);
    engine::Node* title = app::ViewUtil::BoundNode(*row, "lbTitle");
    auto* label = dynamic_cast<engine::ui::Text*>(title);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTextColor().r, c.name.r) << c.at;
    // Green is the channel that tells the own name from the others, 255 against 165, since red and
    // blue are equal in both colours.
    EXPECT_EQ(label->getTextColor().g, c.name.g) << c.at;
    EXPECT_EQ(label->getTextColor().b, c.name.b) << c.at;
    EXPECT_EQ(text(*row, "labelDevote"), c.country);
    EXPECT_EQ(text(*row, "maxfp"), c.level);
    engine::Node* dot = app::ViewUtil::BoundNode(*row, "ndDot");
    // The dot picture is the same for each row, and only the tint set on its sprite tells the
    // countries apart.
    EXPECT_EQ(app::PortraitUtil::PortraitName(dot), "icon/nation/nationtips.png");
    engine::render::SpriteNode* sprite = app::PortraitUtil::PortraitSprite(dot);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getColor(), c.dot) << c.at;
  }
  // Data redraws a row by name.
  const Value last = page.list()->cellDataAry.back();
  // Hands the data of the last row to the view of the first. The label changes to 4, so a row view
  // takes its content from the data it is given and not from its place in the list.
  rowView(page, 0)->call("onUpdate", core::Args(&last, 1));
  EXPECT_EQ(text(*rowView(page, 0), "labelRank"), "4");
}

// The window opens empty and the rows come afterwards. No frame is stepped between the push and
// the checks, so the page must rebuild its list as soon as the data changes.
TEST_F(RankingWindow, RowsPushedLaterShowAtOnceAndATouchBringsTheTopBack) {
  UIRankingMainPersonal& page = open();
  std::vector<Row> many;
  for (int i = 1; i <= 30; ++i)
    many.push_back({static_cast<double>(100 + i), static_cast<double>(31 - i), 600.0 + i, "玩家", 10, 1});
  rows(many);
  ASSERT_EQ(page.list()->cellDataAry.size(), 30u);
  // The ranks run backwards from 30 to 1, so the row at the front is the one pushed last.
  EXPECT_EQ(page.list()->cellDataAry.front().asHost().member("rank"), Value(1));
  // The top of the list is the smallest container offset, and the largest is its other end.
  EXPECT_EQ(page.list()->getContentOffset(), page.list()->minContainerOffset()) << "at the top";
  page.list()->setContentOffset(page.list()->maxContainerOffset());
  // Makes sure the list is long enough to scroll. Were the two offsets equal, the last check would
  // pass without the touch doing anything.
  ASSERT_NE(page.list()->getContentOffset(), page.list()->minContainerOffset());
  engine::ui::TableViewCell* cell = nullptr;
  for (const auto& c : page.list()->getCellsInSight()) cell = c.get();
  ASSERT_NE(cell, nullptr);
  // The touch goes straight to the list's delegate, so the result does not depend on where the
  // cell lies on screen. Which cell is touched makes no difference to the check.
  page.list()->getDelegate().tableCellTouched(*page.list(), *cell);
  EXPECT_EQ(page.list()->getContentOffset(), page.list()->minContainerOffset()) << "a touch refreshes the page";
}

// The row is pushed and the cache for this ranking cleared before the window opens. The list must
// then be empty, so the page may not bring back rows the manager has dropped.
TEST_F(RankingWindow, ASecondOpeningNeverShowsTheFirstsRows) {
  rows({{1, 1, 501, "铁壁", 30, 2}});
  app_->manager<ranking::RankManager>()->clearCache(ranking::kRankLevel);
  UIRankingMainPersonal& page = open();
  EXPECT_TRUE(page.list()->cellDataAry.empty());
}

TEST_F(RankingWindow, ThePicture) {
  engine::render::testing::PictureScreen screen = engine::render::testing::makePictureScreen();
  if (!screen.context) GTEST_SKIP() << "no GL context: " << screen.error;
  // Replaces the scene from SetUp and has to come before open(), which passes scene_ to the window
  // as its parent.
  scene_ = testsupport::runDarkScene();
  testsupport::syncRecords(data(), "player", {{kMe, {{"level", Value(12)}}}});
  rows({{7, 3, kMe, "开发者", 12, 1},
        {2, 1, 501, "铁壁", 30, 2},
        {9, 4, 503, "青禾", 9, 9},
        {4, 2, 502, "长风", 20, 0},
        {5, 5, 504, "远山", 8, 3}});
  UIRankingMainPersonal& page = open();
  // Another second of frames before the shot, on top of the half second in open(), so the picture
  // is taken of a settled window.
  step(1);
  const engine::render::Image shot = testsupport::shootPicture(screen, "ranking.png");
  // The list and the label are checked one by one, since a drawn list alone would not prove that
  // the label around it was drawn.
  EXPECT_TRUE(testsupport::drawnOver(shot, *page.list()));
  EXPECT_TRUE(testsupport::drawnOver(shot, *app::ViewUtil::BoundNode(page, "labelrank")));
}

}  // namespace
