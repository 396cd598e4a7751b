// The page bar: three tabs left to right, the chosen page shown below and
// made afresh on every choice, the current tab light; a record page's name
// is recorded without a page.

#include "app/views/editor/pagetab.hpp"

#include "app/views/editor/mainscene.hpp"
#include "core/errortrace.hpp"
#include "tests/app/views/editor/editor_fixture.hpp"
#include "tests/support/errors.hpp"

namespace {

using editor::PageTab;
using editortest::StandInPage;

class PageBar : public editortest::EditorViews {
 protected:
  PageTab& bar() {
    // Later calls return the same bar; making a second one would create another start page and
    // spoil the counts.
    if (!bar_) {
      bar_ = app_->createView(PageTab::kViewName);
      scene_->addChild(bar_);
    }
    return *dynamic_cast<PageTab*>(bar_.get());
  }
  std::vector<std::string> lightTabs() {
    std::vector<std::string> out;
    for (auto& [name, tab] : bar().m_tTab)
      if (tab->isLight()) out.push_back(name);
    return out;
  }
  core::Ref<app::ViewBase> bar_;
};

TEST_F(PageBar, StartsOnTheSimulatorWithThreeTabs) {
  PageTab& b = bar();
  ASSERT_EQ(b.m_tTab.size(), 3u);
  const std::pair<const char*, float> tabs[] = {{"simulator", 0}, {"map edit", 100}, {"other tools", 200}};
  for (const auto& [name, x] : tabs) {
    // Stops the test before at() can throw on a missing name.
    ASSERT_TRUE(b.m_tTab.count(name)) << name;
    EXPECT_FLOAT_EQ(b.m_tTab.at(name)->getPosition().x, x) << name;
    // Above the pages, inside the 640-high window, the top edge on its top.
    const editor::TabNode& tab = *b.m_tTab.at(name);
    // 568.9 plus a tab height of about 71.1 reaches the window's top edge at 640.
    EXPECT_NEAR(tab.getPosition().y, 568.9f, 0.1f) << name;
    EXPECT_NEAR(tab.getPosition().y + tab.getContentSize().height, 640, 0.01f) << name;
    EXPECT_FLOAT_EQ(tab.button->getContentSize().height, tab.getContentSize().height) << "the tap fills the tab";
  }
  EXPECT_EQ(b.m_sCurPage, "simulator");
  ASSERT_NE(b.m_curPage, nullptr);
  EXPECT_EQ(b.m_curPage->getName(), "editor.simulator.simulatorview");
  EXPECT_EQ(lightTabs(), std::vector<std::string>{"simulator"});
  // No record page is on the bar.
  EXPECT_EQ(b.m_tViews.size(), 3u);
}

TEST_F(PageBar, ATapSwapsThePageAndTheColoursDroppingTheOldPage) {
  PageTab& b = bar();
  // The counter is static and the bar has already made its start page, so only the difference is
  // compared.
  const int made = StandInPage::made;
  testsupport::tapMiddle(*b.m_tTab.at("map edit")->button);
  EXPECT_EQ(StandInPage::made, made + 1);
  ASSERT_NE(b.m_curPage, nullptr);
  EXPECT_EQ(b.m_curPage->getName(), "editor.map.mapeditview");
  EXPECT_EQ(lightTabs(), std::vector<std::string>{"map edit"});
  EXPECT_TRUE(testsupport::loggedInfo("sel button clicked"));
  // Only the shown page still listens.
  StandInPage::heard = 0;
  app::NotifyDispatch::DispatchNotification(editortest::kTag);
  // Exactly one: two would mean that the replaced page still listens, none that the new one was
  // not hooked up.
  EXPECT_EQ(StandInPage::heard, 1);
}

TEST_F(PageBar, TheShownTabMakesANewPage) {
  PageTab& b = bar();
  const int made = StandInPage::made;
  testsupport::tapMiddle(*b.m_tTab.at("simulator")->button);
  // Choosing the current tab is not skipped; the page is built again and its state starts afresh.
  EXPECT_EQ(StandInPage::made, made + 1);
  EXPECT_EQ(b.m_curPage->getName(), "editor.simulator.simulatorview");
  StandInPage::heard = 0;
  app::NotifyDispatch::DispatchNotification(editortest::kTag);
  EXPECT_EQ(StandInPage::heard, 1);
}

TEST_F(PageBar, ARecordPageNameKeepsThePageAndPaintsAllDark) {
  PageTab& b = bar();
  app::ViewBase* shown = b.m_curPage;
  // The name has no view on the bar, so the page stays. No tab carries that name either, hence
  // none is light.
  b.SelTab("hero edit");
  EXPECT_EQ(b.m_sCurPage, "hero edit");
  EXPECT_EQ(b.m_curPage, shown);
  EXPECT_TRUE(lightTabs().empty());
}

TEST_F(PageBar, AMissingPageIsAnErrorOfItsOwnAndTheBarStays) {
  app::ModuleCatalog::instance().clear();
  editor::registerEditorViews();
  std::vector<std::string> reported;
  core::setErrorHook([&](const std::string& m) { reported.push_back(m); });
  PageTab& b = bar();
  // The hook writes to a local vector and must not outlive it.
  core::setErrorHook({});
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("not found view \"editor.simulator.simulatorview\""), std::string::npos) << reported[0];
  EXPECT_EQ(b.m_curPage, nullptr);
  // The tab is lit although its page failed, so the user can still choose another one.
  EXPECT_EQ(lightTabs(), std::vector<std::string>{"simulator"});
}

TEST_F(PageBar, TheMainSceneRegistersTheResourcesAndShowsTheBar) {
  // The scene reads this file while it is being created, so it has to be written first.
  write("resource.json", R"({"resources": [{"name": "x", "type": "image", "url": "x.png"}], "groups": []})");
  core::Ref<app::ViewBase> main = app_->createView(editor::MainScene::kViewName);
  ASSERT_EQ(main->getChildren().size(), 1u);
  auto* pagebar = dynamic_cast<PageTab*>(main->getChildren()[0].get());
  ASSERT_NE(pagebar, nullptr);
  EXPECT_EQ(pagebar->getPosition(), engine::Vec2(0, 0));
  EXPECT_TRUE(testsupport::loggedInfo("parse resource x url x.png"));
}

TEST_F(PageBar, AStartPageIsShownInPlaceOfTheBar) {
  write("resource.json", R"({"resources": [], "groups": []})");
  app::registerView<editortest::StandInPage>("editor.buff.buffeditview");
  editor::MainScene::startPage = "buff edit";
  core::Ref<app::ViewBase> main = app_->createView(editor::MainScene::kViewName);
  // The start page is static; left set, it would replace the bar in every later test that makes a
  // main scene.
  editor::MainScene::startPage.clear();
  ASSERT_EQ(main->getChildren().size(), 1u);
  EXPECT_NE(dynamic_cast<editortest::StandInPage*>(main->getChildren()[0].get()), nullptr);
  EXPECT_EQ(editortest::StandInPage::made, 1);
}

TEST_F(PageBar, AMalformedResourceFileStopsTheScene) {
  write("resource.json", "{not json");
  // Turns a printed error into a raised one that errorOf can catch. It is switched off again
  // straight after, as the setting is global.
  core::setPrintErrorRaises(true);
  const std::string error = testsupport::errorOf([&] { app_->createView(editor::MainScene::kViewName); });
  core::setPrintErrorRaises(false);
  EXPECT_FALSE(error.empty());
  testsupport::takeErrors();
}

}  // namespace
