// The editor's start: the design rule by frame shape, every error shown as
// an important alert with its trace, error prints that raise, and the
// editor options switched on by IS_EDITOR.

#include "editor/editorrun.hpp"

#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "app/models/editor/editor.hpp"
#include "app/models/editor/skill/skilleditor.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/views/base/alertutil.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/combat/combatscene.hpp"
#include "core/errortrace.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"

namespace {

using engine::ResolutionPolicy;

TEST(EditorDesignRule, NarrowFramesAreFixedWidth) {
  const struct {
    engine::Size frame;
    ResolutionPolicy want;
  } cases[] = {
      {{1024, 768}, ResolutionPolicy::FixedWidth},   {{1340, 1000}, ResolutionPolicy::FixedWidth},
      {{1350, 1000}, ResolutionPolicy::FixedHeight}, {{1136, 640}, ResolutionPolicy::FixedHeight},
      {{1280, 640}, ResolutionPolicy::FixedHeight},  {{600, 1000}, ResolutionPolicy::FixedWidth},
  };
  for (const auto& c : cases)
    EXPECT_EQ(editor::designPolicyFor(c.frame), c.want) << c.frame.width << "x" << c.frame.height;
}

TEST(EditorDesignRule, ThePolicyDecidesTheVisibleSize) {
  engine::Director& d = engine::Director::instance();
  d.setFrameSize({1280, 640});
  engine::setResolutionPolicy(editor::designPolicyFor({1280, 640}));
  EXPECT_EQ(d.getVisibleSize(), (engine::Size{1280, 640})) << "the record pages' 1280 all shown";
  d.setFrameSize({1024, 768});
  engine::setResolutionPolicy(editor::designPolicyFor({1024, 768}));
  EXPECT_EQ(d.getVisibleSize(), (engine::Size{1136, 852}));
  d.reset();
  EXPECT_EQ(engine::resolutionPolicy(), ResolutionPolicy::FixedHeight);
}

class EditorErrors : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::registerBaseUtil();
    app::registerAlerts();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    editor::installErrorHandling();
  }
  void TearDown() override {
    editor::uninstallErrorHandling();
    MvcTest::TearDown();
  }
  core::Ref<engine::Node> scene_;
};

TEST_F(EditorErrors, PrintErrorRaisesTheFormattedTextAndTheHookShowsIt) {
  try {
    core::printError("x %d", 5);
    ADD_FAILURE() << "printError returned";
  } catch (const core::ScriptError& e) {
    EXPECT_STREQ(e.what(), "x 5");
  }
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"x 5"}) << "logged before raising";

  // At a boundary: the operation stops there and the alert shows the trace.
  bool after = false;
  EXPECT_FALSE(core::guarded([&] {
    core::printError("x %d", 5);
    after = true;
  }));
  EXPECT_FALSE(after);
  ASSERT_EQ(app::AlertUtil::importantQueueSize(), 1u);
  const std::string trace = core::errorTrace();
  EXPECT_EQ(trace.rfind("stack traceback:", 0), 0u) << trace;
  EXPECT_NE(trace.find("raised in"), std::string::npos) << trace;
  EXPECT_NE(trace.find("caught in"), std::string::npos) << trace;
  testsupport::takeErrors();
}

TEST_F(EditorErrors, TwoErrorsGiveTwoAlertsInTurn) {
  core::guarded([] { core::raise("first"); });
  core::guarded([] { core::raise("second"); });
  EXPECT_EQ(app::AlertUtil::importantQueueSize(), 2u);
  testsupport::takeErrors();
}

TEST_F(EditorErrors, TheBattlesPrintErrorRaisesToo) {
  EXPECT_THROW(combat::printError("bad %s", "hex"), core::ScriptError);
  editor::uninstallErrorHandling();
  EXPECT_NO_THROW(combat::printError("bad %s", "hex")) << "the game only logs";
  testsupport::takeErrors();
}

TEST_F(EditorErrors, IsEditorSwitchesTheBattleSceneToNoSyncing) {
  combat::registerCombatControlModels();
  combatview::registerCombatScene();
  editor::registerEditorOptions();
  core::Ref<app::ViewBase> v = app_->createView(combatview::CombatScene::kViewName);
  auto* scene = dynamic_cast<combatview::CombatScene*>(v.get());
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->isEditor);
  testsupport::takeErrors();
}

// A skill written by the skill page has no range or usage: the editor's
// skill reader says so by the file's name and gives no template.
TEST_F(EditorErrors, TheEditorsSkillReaderRefusesASkillWithoutUsage) {
  const std::string root = testsupport::tempDir() + "/skillroot/";
  editortest::writeFile(root + "config/skills/5", "{id = 5, type = 0, name = \"new\"}");
  const std::vector<std::string> saved = engine::FileUtils::instance().searchPaths();
  engine::FileUtils::instance().setSearchPaths({root, GAME_SOURCE_DIR});
  editor::registerEditorOptions();
  testsupport::takeErrors();
  EXPECT_EQ(app_->manager<skill::SkillManager>()->GetSkillTmpl(5), nullptr);
  const std::vector<std::string> errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("config/skills/5"), std::string::npos) << errors[0];
  engine::FileUtils::instance().setSearchPaths(saved);
  testsupport::takeErrors();
}

}  // namespace

namespace {

TEST_F(EditorErrors, TheEditorRegistersNoLoginTutorialOrErrorReports) {
  editor::uninstallErrorHandling();
  editor::registerEditorProgram();
  EXPECT_FALSE(app_->hasManager("login.loginmanager"));
  EXPECT_FALSE(app_->hasManager("guide.guidemgr"));
  EXPECT_TRUE(app_->hasManager("hero.heromanager"));
  EXPECT_TRUE(app_->hasManager(editor::Editor::kKey)) << "the editor's own models";
  EXPECT_TRUE(app_->hasManager(editor::skill::SkillEditor::kKey));
  // No report road: an error reaches the default hook, which only logs.
  core::guarded([] { core::raise("plain"); });
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"plain"});
}

}  // namespace
