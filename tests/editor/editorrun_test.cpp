// The editor's start: the design rule by frame shape, every error shown as
// an important alert with its trace, error prints that raise, and the
// editor options switched on by IS_EDITOR.

#include "editor/editorrun.hpp"

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/combat/control/registration.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "app/models/editor/editor.hpp"
#include "app/models/editor/skill/skilleditor.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/views/base/alertutil.hpp"
#include "app/views/base/alertview.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/combat/combatscene.hpp"
#include "core/errortrace.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "tests/app/models/editor/editor_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/dark_ground.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/touches.hpp"

namespace {

using engine::ResolutionPolicy;

// The switch lies between a width-to-height ratio of 1.34 and 1.35: 1340x1000 keeps the design
// width, 1350x1000 the design height. 1024x768 is 1.33 and 1136x640 is 1.775.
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
  // Fixed width: 1136 stays and the height follows the frame, 1136 * 768 / 1024 = 852.
  EXPECT_EQ(d.getVisibleSize(), (engine::Size{1136, 852}));
  // The director is one shared instance, so later tests would inherit this frame and policy. The
  // reset also puts the policy back to fixed height, as the next line checks.
  d.reset();
  EXPECT_EQ(engine::resolutionPolicy(), ResolutionPolicy::FixedHeight);
}

// Runs each test with the editor's error handling on and a bare scene for the alerts to appear in.
class EditorErrors : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::registerBaseUtil();
    app::registerAlerts();
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    // Last, once the alerts are registered and a scene is running for them.
    editor::installErrorHandling();
  }
  void TearDown() override {
    // Some tests have already uninstalled by now, so a second uninstall in a row must do no harm.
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
  // Only the second error counts. The first was caught by this test itself and never reached a
  // boundary, where the alert is queued.
  ASSERT_EQ(app::AlertUtil::importantQueueSize(), 1u);
  const std::string trace = core::errorTrace();
  // rfind with position 0 can match at the very start only, so this means "begins with".
  EXPECT_EQ(trace.rfind("stack traceback:", 0), 0u) << trace;
  EXPECT_NE(trace.find("raised in"), std::string::npos) << trace;
  EXPECT_NE(trace.find("caught in"), std::string::npos) << trace;
  testsupport::takeErrors();
}

// The alert an error raises, with its trace, as the editor shows it: the
// text inside the dialog, its button below the text; a message past the
// screen scrolls in its area.
TEST_F(EditorErrors, PicturesOfAnErrorAlertWithItsTrace) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  testsupport::addDarkGround(*scene_);
  // Forty lines are more than the 640 high screen can show at once, which forces the scrolling
  // form of the alert.
  std::string lines;
  for (int i = 1; i <= 40; ++i) lines += "\nline " + std::to_string(i) + " of a script error";
  const struct {
    const char* picture;
    std::string message;
    bool scrolls;
  } cases[] = {
      {"editor_alert_trace.png",
       "can not save the buff effect record 4: its field \"group\" holds inf, a number that is not finite", false},
      {"editor_alert_long_trace.png", "a script error of many lines:" + lines, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    core::guarded([&] { core::raise(c.message); });
    testsupport::takeErrors();
    app::UIAlert* alert = nullptr;
    // The alert may appear only once frames are stepped. The search gives it up to 30 of them,
    // half a second.
    for (int i = 0; i < 30 && !alert; ++i) {
      engine::Director::instance().step(1.0f / 60);
      for (const auto& child : scene_->getChildren())
        if (auto* a = dynamic_cast<app::UIAlert*>(child.get())) alert = a;
    }
    ASSERT_NE(alert, nullptr);
    for (int i = 0; i < 20; ++i) engine::Director::instance().step(1.0f / 60);
    EXPECT_NE(alert->desc()->getString().find("stack traceback:"), std::string::npos);
    EXPECT_EQ(alert->textArea()->isTouchEnabled(), c.scrolls);
    const engine::render::Image shot = testsupport::shootPicture(made, c.picture);
    const engine::Rect dialog = testsupport::worldBox(*alert->findChild("bg"));
    // A scrolling text is taller than the part on show, so its area is measured; otherwise the
    // drawn text itself is.
    const engine::Rect text = c.scrolls ? testsupport::worldBox(*alert->textArea())
                                        : testsupport::drawnBox(*alert->desc()->getInnerRenderer());
    engine::Node& ok = *app::ViewUtil::BoundNode(*alert, "btAlertSure");
    const engine::Rect button = testsupport::worldBox(ok);
    EXPECT_TRUE(testsupport::insideWithMargin(dialog, {0, 0, 1136, 640}, app::UIAlert::kScreenMargin));
    EXPECT_TRUE(testsupport::insideWithMargin(text, dialog, 16));
    EXPECT_TRUE(testsupport::insideWithMargin(button, dialog, 16));
    // y grows upward, so the button's top edge under the text's bottom edge means it lies lower.
    EXPECT_LT(button.maxY(), text.minY()) << "the button below the text";
    // Strokes over the dialog's ground, and the button's own ground.
    constexpr engine::render::Rgba kDialog{38, 44, 58, 255};
    EXPECT_TRUE(testsupport::drawnOver(shot, text, 0.02, kDialog));
    EXPECT_TRUE(testsupport::drawnOver(shot, button, 0.8, kDialog));
    // Closes the alert, and the frames after it let it go. The next case searches the same scene
    // and must not pick up this one.
    testsupport::tapMiddle(ok);
    for (int i = 0; i < 30; ++i) engine::Director::instance().step(1.0f / 60);
  }
}

TEST_F(EditorErrors, TwoErrorsGiveTwoAlertsInTurn) {
  core::guarded([] { core::raise("first"); });
  core::guarded([] { core::raise("second"); });
  // No frame runs between the two, so both still wait; the second neither replaces nor joins the
  // first.
  EXPECT_EQ(app::AlertUtil::importantQueueSize(), 2u);
  testsupport::takeErrors();
}

TEST_F(EditorErrors, TheBattlesPrintErrorRaisesToo) {
  EXPECT_THROW(combat::printError("bad %s", "hex"), core::ScriptError);
  // The battle has its own printError, which follows the same switch: once the handling is off,
  // the same call logs and returns.
  editor::uninstallErrorHandling();
  EXPECT_NO_THROW(combat::printError("bad %s", "hex")) << "the game only logs";
  testsupport::takeErrors();
}

TEST_F(EditorErrors, IsEditorSwitchesTheBattleSceneToNoSyncing) {
  combat::registerCombatControlModels();
  combatview::registerCombatScene();
  // Must come before the view is made: isEditor is read straight after createView, with no frame
  // between.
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
  // The temporary root comes first, so its config/skills/5 is found ahead of one in the source
  // tree, which still serves the other files. The paths belong to a shared instance and are put
  // back at the end.
  engine::FileUtils::instance().setSearchPaths({root, GAME_SOURCE_DIR});
  editor::registerEditorOptions();
  // Empties the log, so the single error counted below is the reader's alone.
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
  // The fixture turned the editor's handling on; it must be off for the last check to see the
  // default hook.
  editor::uninstallErrorHandling();
  editor::registerEditorProgram();
  EXPECT_FALSE(app_->hasManager("login.loginmanager"));
  EXPECT_FALSE(app_->hasManager("guide.guidemgr"));
  EXPECT_TRUE(app_->hasManager("hero.heromanager"));
  EXPECT_TRUE(app_->hasManager(editor::Editor::kKey)) << "the editor's own models";
  EXPECT_TRUE(app_->hasManager(editor::skill::SkillEditor::kKey));
  // No report road: an error reaches the default hook, which only logs.
  core::guarded([] { core::raise("plain"); });
  // Exactly one entry with the bare text: no second line from a report and no trace.
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{"plain"});
}

}  // namespace
