// The map's test menu: the food bar, the scene buttons pushing the way back
// first, and the treasure hint tried out.

#include <gtest/gtest.h>

#include "app/controls/common/viewstack.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/worldmap/hint/mainmenu.hpp"
#include "engine/ui/radial_progress.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "tests/app/views/worldmap/hint/hint_fixture.hpp"
#include "tests/support/node_boxes.hpp"

namespace {

using worldmap::MainMenu;

// The treasure hint: its reward list (reward items, droptype and
// dropparam) and go action as given, on the plain tooltip's panel.
class TreasureHintStandIn final : public app::HintBase {
 public:
  // The resource is named without its res/ folder and .json ending. SetUp must have written
  // res/ui/base/hint_string.json before a view of this class is made.
  static inline const app::ViewClass<TreasureHintStandIn> kViewClass{{.RESOURCE_FILENAME = "ui/base/hint_string"}};
  static inline std::vector<std::string> made;
  TreasureHintStandIn(app::MyApp& app, std::string name, core::Args args) : HintBase(app, std::move(name), args) {
    const core::Value& list = core::arg(args, 0);
    const core::Value first = list.isTable() ? list.asTable().get(1) : core::Value();
    // Each hint made leaves one string: the first reward's droptype and dropparam, then whether an
    // action came with it. A first reward of 1 and 1 with an action gives "1,1,go"; with no reward
    // and no action it is "-1,-1,none". A field missing from the reward counts as 0.
    made.push_back(core::formatNumber(first.isTable() ? first.asTable().get("droptype").numberOr(0) : -1) + "," +
                   core::formatNumber(first.isTable() ? first.asTable().get("dropparam").numberOr(0) : -1) + "," +
                   (core::arg(args, 1).isCallable() ? "go" : "none"));
  }
};

class MapMenu : public hinttest::HintFixture {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    file("res/ui/mainmenu.json", hinttest::shippedText("ui/mainmenu.json"));
    for (const char* p : {"ui/city/btn_gold.png", "ui/skill/progress_ring.png", "ui/base/hint_arrow.png"})
      file(p, hinttest::shippedText(p));
    file("res/ui/base/hint_string.json", hinttest::shippedText("ui/base/hint_string.json"));
    // The list is static and outlives a test, so it is emptied before each one.
    TreasureHintStandIn::made.clear();
    app::registerView<TreasureHintStandIn>(MainMenu::kTreasureHint);
    // The size of the view stack is read at the moment of entry. A button that pushed the way back
    // only afterwards would log a count one too low, so the text proves the order as well as the
    // scene.
    app_->setSceneEntry([this](std::string_view name, core::Args) {
      log.push_back("enter " + std::string(name) + " (" + std::to_string(app::ViewStack::size()) + " back)");
      return core::Value();
    });
  }
  void TearDown() override {
    // A hint still popping is held by its own pop: let it end first.
    app::HintBase::CloseHint();
    for (int i = 0; i < 30; ++i) engine::Director::instance().step(1.0f / 30);
    // A test may stop before it makes a menu, hence the check. The menu leaves the scene before
    // the base class lets go of the root.
    if (menu_) menu_->removeFromParent();
    menu_ = nullptr;
    HintFixture::TearDown();
  }
  // Call this once per test: menu_ holds a single menu, and TearDown takes only that one off the
  // scene. The reference is good until then.
  MainMenu& make() {
    menu_ = app_->createView(MainMenu::kViewName);
    root_->addChild(menu_);
    return dynamic_cast<MainMenu&>(*menu_);
  }
  void food(double f) { push("map", {{1, {{"mapId", core::Value(1)}, {"food", core::Value(f)}}}}); }

  std::vector<std::string> log;
  core::Ref<app::ViewBase> menu_;
};

// The menu is made before any map record exists and is kept through the loop, so each pushed value
// has to reach a bar that is already there. 5000 of 10000 gives 50, while -5 and 25000 are held at
// 0 and 100.
TEST_F(MapMenu, FoodBarFullAtTenThousandAndFollowsChanges) {
  MainMenu& m = make();
  ASSERT_NE(m.foodBar(), nullptr);
  EXPECT_EQ(m.foodBar()->getPercentage(), 0) << "no map record";
  const struct {
    double food;
    float percent;
  } cases[] = {{-5, 0}, {0, 0}, {5000, 50}, {10000, 100}, {25000, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.food);
    food(c.food);
    engine::Director::instance().step(0.05f);
    EXPECT_EQ(m.foodBar()->getPercentage(), c.percent);
  }
}

TEST_F(MapMenu, SceneButtonsPushTheWayBackFirst) {
  MainMenu& m = make();
  const struct {
    const char* button;
    const char* scene;
  } cases[] = {{"m_btnHero", "hero.uihero"},
               {"btnskill", "academy.academyscene"},
               {"btnsoldier", "soldier.uisoldierlist"},
               {"btnteam", "team.uiteam"},
               {"btncity", "city.uicity"}};
  // Counts over all buttons, since nothing empties the stack between taps. Five buttons tapped
  // twice make 10, the count in the last entry.
  std::size_t pushed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    engine::Node* b = std::string(c.button) == "m_btnHero" ? m.boundNode("m_btnHero") : at(m, c.button);
    ASSERT_NE(b, nullptr);
    // The second tap shows that a button pushes again even when the same way back is already on
    // top.
    for (int twice = 0; twice < 2; ++twice) {
      log.clear();
      testsupport::tapMiddle(*b);
      ++pushed;
      EXPECT_EQ(log,
                std::vector<std::string>{"enter " + std::string(c.scene) + " (" + std::to_string(pushed) + " back)"});
    }
  }
  // Back from the screen: the map again.
  log.clear();
  // The entry is taken off the stack before its scene is entered, so after 10 pushes the log says
  // 9 back.
  app::ViewStack::openTop();
  EXPECT_EQ(log, std::vector<std::string>{"enter worldmap.mapscene (" + std::to_string(pushed - 1) + " back)"});
}

TEST_F(MapMenu, HomeTriesTheTreasureHint) {
  MainMenu& m = make();
  testsupport::tapMiddle(*m.boundNode("m_btnHome"));
  // One hint was made, with a reward of droptype 1 and dropparam 1 and an action that can be
  // called. The empty log below shows that no scene was entered.
  EXPECT_EQ(TreasureHintStandIn::made, std::vector<std::string>{"1,1,go"});
  EXPECT_TRUE(log.empty());
  // Shown at the middle of the screen, its panel wholly on it.
  auto* hint = dynamic_cast<app::HintBase*>(root_->getChildByTag(app::HintBase::kHintTag));
  ASSERT_NE(hint, nullptr);
  // The panel is measured only after a second of steps, when its pop-in no longer changes its box.
  for (int i = 0; i < 20; ++i) engine::Director::instance().step(0.05f);
  const engine::Size seen = engine::Director::instance().getVisibleSize();
  ASSERT_TRUE(hint->showPos);
  EXPECT_EQ(hint->showPos->x, seen.width / 2);
  EXPECT_EQ(hint->showPos->y, seen.height / 2);
  const engine::Rect panel = testsupport::worldBox(*hint->m_panelHint);
  EXPECT_GE(panel.minX(), 0);
  EXPECT_GE(panel.minY(), 0);
  EXPECT_LE(panel.maxX(), seen.width);
  EXPECT_LE(panel.maxY(), seen.height);
  EXPECT_LE(panel.minX(), seen.width / 2) << "the panel spans the middle";
  EXPECT_GE(panel.maxX(), seen.width / 2);
}

}  // namespace
