// Tab groups: the order of callbacks on an accepted change, vetoes, pages
// made and dropped in automatic mode, and red dots from the page classes.

#include "app/controls/component/tab.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/viewbase.hpp"
#include "tests/app/controls/component/list_fixture.hpp"

namespace {

using app::Tab;

// Drives a tab group of four buttons and compares the order of its callbacks, page changes and
// change notices as lines in one log. The views are built through the registry by name and have no
// reference to the fixture, so they reach its log through this pointer, which is set in SetUp and
// cleared in TearDown. Pages 1 to 3 belong to positions 1 to 3, and position 4 has none. Pages
// appear only after startAutoTabView; without it a click runs just the callbacks and the change
// listener.
std::vector<std::string>* g_log = nullptr;

// A page that records when it comes and goes.
struct PageView : app::ViewBase {
  // Logging on the Exit event marks when the page leaves the stage, whoever may still hold a
  // reference to it. The null check covers pages that leave after TearDown has cleared the
  // pointer.
  PageView(app::MyApp& a, std::string n, core::Args args) : ViewBase(a, std::move(n), args) {
    if (g_log) g_log->push_back("page " + getName());
    addHandler(Event::Exit, [this] {
      if (g_log) g_log->push_back("removed " + getName());
    });
  }
};

struct ScreenView : app::ViewBase {
  using ViewBase::ViewBase;
};

class TabTest : public listtest::ListTest {
 protected:
  // The page names and page classes are registered before the screen is created and the group
  // starts, because the group looks its pages and dots up by the screen's name. Positions follow
  // the order of the AddTabButton calls, from 1.
  void SetUp() override {
    ListTest::SetUp();
    g_log = &log;
    for (const char* p : {"test.page1", "test.page2", "test.page3"}) app::registerView<PageView>(p);
    app::registerView<ScreenView>("test.screen");
    // Position 4 has no page; page 3's class has no dot function.
    Tab::initAutoTabView("test.screen", {"test.page1", "test.page2", "test.page3", ""});
    Tab::setPageClass("test.page1", {[this] { return dot1; }, [] { return std::vector<std::string>{"hero", "item"}; }});
    Tab::setPageClass("test.page2", {[this] { return dot2; }, [] { return std::vector<std::string>{"item"}; }});
    Tab::setPageClass("test.page3", {nullptr, [] { return std::vector<std::string>{"soldier"}; }});
    Tab::changeListener().push_back([this] { log.push_back("change " + std::to_string(tab->GetIdx())); });
    screen = app_->createView("test.screen");
    scene->addChild(screen);
    container = engine::Node::create();
    screen->addChild(container);
    tab = Tab::create();
    for (int i = 1; i <= 4; ++i) {
      auto bt = engine::ui::Button::create();
      if (i != 3) {  // button 3 has no dot
        auto dot = engine::Node::create();
        bt->addChild(dot);
        app::ViewUtil::SetBoundField(*bt, "imgDot", core::Value(dot));
        dots.push_back(dot.get());
      } else {
        // The null entry keeps dots in step with buttons, so dots[p - 1] belongs to position p.
        dots.push_back(nullptr);
      }
      screen->addChild(bt);
      buttons.push_back(bt);
      // The select callback also logs GetIdx, which shows that the group already reports the new
      // position while it asks. With veto at 0 no position matches and each selection is accepted.
      tab->AddTabButton(
          bt,
          [this](int p) {
            log.push_back("sel " + std::to_string(p) + " idx " + std::to_string(tab->GetIdx()));
            return p != veto;
          },
          [this](int p) { log.push_back("unsel " + std::to_string(p)); });
    }
  }
  // The pointer goes first, so pages removed while the scene is torn down write nothing.
  void TearDown() override {
    g_log = nullptr;
    tab = nullptr;
    ListTest::TearDown();
  }

  std::vector<std::string> log;
  core::Ref<app::ViewBase> screen;
  core::Ref<engine::Node> container;
  core::Ref<Tab> tab;
  std::vector<core::Ref<engine::ui::Button>> buttons;
  // Plain pointers: each dot is kept alive by its button, which buttons holds.
  std::vector<engine::Node*> dots;
  int veto = 0;
  bool dot1 = false;
  bool dot2 = false;
};

TEST_F(TabTest, SelectionsRunTheirCallbacksInOrderAndVetoesChangeNothing) {
  tab->startAutoTabView(*screen, container.get());
  struct Step {
    const char* what;
    int click;  // position clicked
    int veto;   // position whose select callback returns false
    std::vector<std::string> log;
    int idx;
  };
  // The steps run on one group and each builds on the one before. In the veto step the callback
  // sees index 3, but afterwards the index is 2 again and page 2 was never removed. In the last
  // step no removal is logged, as position 4 had no page.
  const Step steps[] = {
      {"the first selection has nothing to unselect", 1, 0, {"sel 1 idx 1", "page test.page1", "change 1"}, 1},
      {"the old page goes before the unselect callback",
       2,
       0,
       {"sel 2 idx 2", "removed test.page1", "unsel 1", "page test.page2", "change 2"},
       2},
      {"a click on the selected tab calls nothing", 2, 0, {}, 2},
      {"a veto leaves the old tab and its page", 3, 3, {"sel 3 idx 3"}, 2},
      {"a position without a page name shows none",
       4,
       0,
       {"sel 4 idx 4", "removed test.page2", "unsel 2", "change 4"},
       4},
      {"back to a left page makes it again", 1, 0, {"sel 1 idx 1", "unsel 4", "page test.page1", "change 1"}, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    log.clear();
    veto = s.veto;
    // Calling the group directly gets past the disabled state of the selected button, so the click
    // on the selected tab really reaches the group.
    tab->ClickTabButton(buttons[static_cast<std::size_t>(s.click) - 1].get());
    EXPECT_EQ(log, s.log);
    EXPECT_EQ(tab->GetIdx(), s.idx);
    for (int p = 1; p <= 4; ++p) {
      const auto& bt = buttons[static_cast<std::size_t>(p) - 1];
      // The selected button alone is disabled and dimmed; after a veto that is still the old one.
      EXPECT_EQ(bt->isEnabled(), p != s.idx) << p;
      EXPECT_EQ(bt->isBright(), p != s.idx) << p;
    }
    // Exactly one page at a time, the selected tab's.
    const std::size_t pages = s.idx == 4 ? 0 : 1;
    EXPECT_EQ(container->getChildrenCount(), pages);
    if (pages) {
      EXPECT_EQ(tab->tabView(), container->getChildren()[0].get());
      // The cast holds because the container's only child here is a page made from a registered
      // PageView.
      EXPECT_EQ(static_cast<app::ViewBase*>(tab->tabView())->getName(), "test.page" + std::to_string(s.idx));
    }
  }
}

TEST_F(TabTest, WithoutAutomaticModeNoPagesAreMadeAndHiddenButtonsStaySelectable) {
  buttons[1]->setVisible(false);
  tab->ClickTabButton(buttons[1].get());
  EXPECT_EQ(log, (std::vector<std::string>{"sel 2 idx 2", "change 2"}));
  EXPECT_EQ(container->getChildrenCount(), 0u);
  // A button not in the group is ignored.
  log.clear();
  auto stranger = engine::ui::Button::create();
  tab->ClickTabButton(stranger.get());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(tab->GetIdx(), 2);
}

TEST_F(TabTest, ARealClickSelectsAndTheGroupMayGoFirst) {
  buttons[0]->setContentSize(engine::Size(100, 40));
  buttons[0]->setPosition(200, 200);
  buttons[0]->setTouchEnabled(true);
  events().tap(engine::Vec2(200, 200));
  EXPECT_EQ(tab->GetIdx(), 1);
  // The button's listener outlives the group harmlessly.
  tab = nullptr;
  // Being selected disabled the button. It is enabled again so that the second tap gets to the
  // listener, now without a group behind it.
  buttons[0]->setEnabled(true);
  events().tap(engine::Vec2(200, 200));
}

TEST_F(TabTest, DotsFollowThePageClassesAndTheirTags) {
  // Set before the start, because starting the automatic mode is what first sets the dots.
  dot1 = true;
  tab->startAutoTabView(*screen, container.get());
  EXPECT_TRUE(dots[0]->isVisible());
  EXPECT_FALSE(dots[1]->isVisible());
  EXPECT_FALSE(dots[3]->isVisible());  // no page: no dot
  // The screen class answers for all its pages.
  ASSERT_NE(Tab::pageClass("test.screen"), nullptr);
  EXPECT_TRUE(Tab::pageClass("test.screen")->IsHaveDot());
  const Tab::TagMap map = Tab::ListenTagMap("test.screen");
  // The screen's tags are those of its pages in page order, with "item" listed once though pages 1
  // and 2 both name it. The map keeps both positions for that tag.
  EXPECT_EQ(map.tags, (std::vector<std::string>{"hero", "item", "soldier"}));
  EXPECT_EQ(map.pages.at("item"), (std::vector<int>{1, 2}));
  EXPECT_EQ(Tab::pageClass("test.screen")->ListenTag(), map.tags);

  // A tag two pages list refreshes both dots; one page's tag only its own.
  dot1 = false;
  dot2 = true;
  // By now dot2 is true, yet "hero" belongs to page 1 only, so the second dot stays hidden until
  // "item" is dispatched.
  app::ViewUtil::DispatchPlayerDataChangeImmediately("hero");
  EXPECT_FALSE(dots[0]->isVisible());
  EXPECT_FALSE(dots[1]->isVisible());
  app::ViewUtil::DispatchPlayerDataChangeImmediately("item");
  EXPECT_TRUE(dots[1]->isVisible());
  dot2 = false;
  // The screen asks its page classes on each call, so the answer changes without a dispatch; page
  // 3, having no dot function, adds nothing.
  EXPECT_FALSE(Tab::pageClass("test.screen")->IsHaveDot());
}

}  // namespace

namespace {

// From data a select callback that returns nothing accepts, false vetoes.
TEST_F(TabTest, DataSelectCallbacksVetoOnlyWithFalse) {
  core::Value group = Tab::module().asHost().call("create", {});
  // In button order: no value, false and the number 0. Zero accepts as well, so a numeric result
  // isn't taken for a veto.
  std::vector<core::Value> answers = {core::Value(), core::Value(false), core::Value(0.0)};
  auto b1 = engine::ui::Button::create();
  auto b2 = engine::ui::Button::create();
  auto b3 = engine::ui::Button::create();
  int i = 0;
  for (auto& b : {b1, b2, b3}) {
    const core::Value answer = answers[static_cast<std::size_t>(i++)];
    // The answer is captured by copy, as the group calls the function after this loop has ended.
    const core::Value args[] = {core::Value(b), core::Value(core::function([answer](core::Args) { return answer; }))};
    group.asHost().call("AddTabButton", core::Args(args, 2));
  }
  struct Case {
    core::Ref<engine::ui::Button> bt;
    double idx;
  };
  // The clicks run in this order on one group: the second is vetoed and leaves the index at 1, and
  // the third moves it straight to 3.
  const Case cases[] = {{b1, 1}, {b2, 1}, {b3, 3}};
  for (const Case& c : cases) {
    const core::Value arg[] = {core::Value(c.bt)};
    group.asHost().call("ClickTabButton", core::Args(arg, 1));
    EXPECT_EQ(group.asHost().call("GetIdx", {}).asNumber(), c.idx);
  }
}

}  // namespace
