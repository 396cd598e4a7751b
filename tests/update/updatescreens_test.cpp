// The update screen and alert built from their layouts: music by the saved
// setting, the splash, the marker on the bar, tips, and the alert's one or
// two buttons.

#include "update/updatescreens.hpp"

#include "engine/audio/audio_engine.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "tests/update/update_fixture.hpp"

namespace updatetest {
namespace {

// The update itself is never run here: the tests create the screen and the alert directly and use
// the base fixture for its folders, paths and frame stepping.
class UpdateScreensTest : public UpdateFixture {
 protected:
  void SetUp() override {
    UpdateFixture::SetUp();
    // Loads the texts through the search paths, so it has to come after the base SetUp.
    update::UpdateUtil::Init();
    audio().setRecording(true);
    audio().clearEvents();
  }
  void TearDown() override {
    // The audio engine is shared by the whole process, so recording must not stay on for later
    // tests.
    audio().setRecording(false);
    audio().clearEvents();
    UpdateFixture::TearDown();
  }
  static engine::audio::AudioEngine& audio() { return engine::audio::AudioEngine::instance(); }
  bool musicStarted() const {
    // The recorded event has to match in full, so music started without looping does not count.
    for (const std::string& e : audio().events())
      if (e == std::string("playMusic ") + update::UiUpdateMain::kMusic + " loop") return true;
    return false;
  }
  // Hides the splash picture from the search paths.
  void withoutSplash() {
    // Dropping the /res path also hides files the screen does need, so those are copied into root_
    // below.
    engine::FileUtils::instance().setSearchPaths({root_, GAME_SOURCE_DIR});
    for (const char* f : {"res/ui/uiupdate.json", "res/ui/base/alert_common.json", "update/texts.json",
                          "spritesheets/update.plist", "spritesheets/update.png"}) {
      // Both spellings lead to the same source folder: a leading "res/" is cut off before /res/ is
      // put in front, so res/ui/uiupdate.json and update/texts.json are both read under res. The
      // copy keeps the name as listed, because that is how it is looked up.
      const std::string from =
          std::string(GAME_SOURCE_DIR) + "/res/" + (std::string(f).rfind("res/", 0) == 0 ? f + 4 : f);
      fs::create_directories((fs::path(root_) / f).parent_path());
      fs::copy_file(from, fs::path(root_) / f, fs::copy_options::overwrite_existing);
    }
  }
  // The picker counts 0, 1, 2 and so on modulo n in place of a random choice, so the tips come in
  // list order and can be compared.
  core::Ref<update::UiUpdateMain> screen(std::function<void()> ready = {}) {
    return update::UiUpdateMain::create(std::move(ready), [this](std::size_t n) { return picks_++ % n; });
  }
  std::size_t picks_ = 0;
};

// Only the text "false" turns the music off. The boolean false and the text "no" leave it on, as
// does a missing setting.
TEST_F(UpdateScreensTest, MusicPlaysUnlessTheSettingIsFalse) {
  struct Case {
    std::optional<core::Value> setting;
    bool plays;
  } cases[] = {{std::nullopt, true},
               {core::Value("false"), false},
               {core::Value("true"), true},
               {core::Value(false), true},
               {core::Value("no"), true}};
  for (const Case& c : cases) {
    app::LocalConfig::Reset();
    // The setting is also kept on disk, so a reset of the memory copy alone could bring back the
    // value of the case before.
    fs::remove(writable_ + "savedConfig.xml");
    if (c.setting) app::LocalConfig::SetConfig("bgmEnabled", *c.setting);
    audio().clearEvents();
    // Creating the screen is enough to start the music; it is not added to a scene.
    screen();
    EXPECT_EQ(musicStarted(), c.plays) << (c.setting ? core::toDisplayText(*c.setting) : "none");
  }
}

TEST_F(UpdateScreensTest, TheSplashHoldsTheReadyCallbackForTwoSeconds) {
  int ready = 0;
  auto s = screen([&] { ++ready; });
  auto scene = engine::Node::create();
  scene->addChild(s);
  engine::Director::instance().runWithScene(scene);
  ASSERT_NE(s->splash(), nullptr);
  // 39 frames make 1.95 s, and the two after them 2.05 s, so the checks stand on either side of
  // the 2 s limit. The last step shows that the callback is not repeated.
  step(1.95);
  EXPECT_EQ(ready, 0);
  step(0.1);
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(s->splash(), nullptr);
  step(3);
  EXPECT_EQ(ready, 1);
}

TEST_F(UpdateScreensTest, WithoutASplashTheScreenIsReadyAtOnce) {
  withoutSplash();
  int ready = 0;
  auto s = screen([&] { ++ready; });
  // No frame has been stepped: the callback ran inside create, before the caller had the screen in
  // hand.
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(s->splash(), nullptr);
}

TEST_F(UpdateScreensTest, TheMarkerFollowsThePercent) {
  auto s = screen();
  const float width = s->bar()->getContentSize().width;
  // With a width of zero all three expected positions would be 0 and the comparison would prove
  // nothing.
  ASSERT_GT(width, 0);
  struct Case {
    double percent;
    float x;
  } cases[] = {{0, 0}, {50, width / 2}, {100, width}};
  for (const Case& c : cases) {
    s->setPercent(c.percent);
    EXPECT_FLOAT_EQ(s->marker()->getPosition().x, c.x) << c.percent;
    EXPECT_FLOAT_EQ(s->bar()->getPercent(), static_cast<float>(c.percent));
  }
}

TEST_F(UpdateScreensTest, StatusOnTheNextFrameTipsEveryEightSecondsBlinkOnce) {
  auto s = screen();
  auto scene = engine::Node::create();
  scene->addChild(s);
  engine::Director::instance().runWithScene(scene);
  const auto& tips = update::UpdateUtil::Tips();
  EXPECT_EQ(s->tips()->getString(), tips[0]);
  s->setDesc("正在下载更新……");
  // The new text is held back until the next frame, while setVersion below takes effect at once.
  EXPECT_EQ(s->status()->getString(), "");
  step(0.05);
  EXPECT_EQ(s->status()->getString(), "正在下载更新……");
  s->setVersion("v1.5");
  EXPECT_EQ(s->version()->getString(), "v1.5");
  // Together with the frame above this is 7.95 s, still the first tip; 0.2 s more passes the eight
  // seconds.
  step(7.9);
  EXPECT_EQ(s->tips()->getString(), tips[0]);
  step(0.2);
  // The remainder keeps the index valid when the list holds a single tip, which then simply stays.
  EXPECT_EQ(s->tips()->getString(), tips[1 % tips.size()]);
  ASSERT_NE(s->timeline(), nullptr);
  EXPECT_FALSE(s->timeline()->isLooping());
}

// Either a cancel action or a cancel title is enough for the second button; a title for ok changes
// nothing in the number.
TEST_F(UpdateScreensTest, AlertsHaveOneOrTwoButtons) {
  using update::UiUpdateAlert;
  struct Case {
    const char* name;
    bool cancelAction;
    std::optional<std::string> okTitle, cancelTitle;
    bool two;
  } cases[] = {
      {"ok only", false, std::nullopt, std::nullopt, false},
      {"ok titled", false, "重试", std::nullopt, false},
      {"cancel title only", false, std::nullopt, "退出", true},
      {"cancel action", true, std::nullopt, std::nullopt, true},
  };
  for (const Case& c : cases) {
    int ok = 0, cancel = 0;
    auto parent = engine::Node::create();
    // A tap goes through the event dispatcher, so the alert has to hang in the running scene.
    engine::Director::instance().runWithScene(parent);
    auto alert = UiUpdateAlert::create(
        "消息", [&] { ++ok; }, c.cancelAction ? UiUpdateAlert::Action([&] { ++cancel; }) : nullptr, c.okTitle,
        c.cancelTitle);
    parent->addChild(alert);
    EXPECT_EQ(alert->twoButtons(), c.two) << c.name;
    EXPECT_EQ(alert->bound("nodeConfirm")->isVisible(), c.two) << c.name;
    EXPECT_EQ(alert->bound("nodeAlert")->isVisible(), !c.two) << c.name;
    EXPECT_FALSE(alert->bound("ndSkipTag")->isVisible()) << c.name;
    if (c.okTitle) {
      // The two layouts have separate labels for the ok title, so the name depends on which one is
      // shown.
      auto* title = dynamic_cast<engine::ui::Text*>(alert->bound(c.two ? "btSureTitle" : "btAlertSureTitle"));
      EXPECT_EQ(title->getString(), *c.okTitle) << c.name;
    }
    if (c.cancelTitle) {
      EXPECT_EQ(dynamic_cast<engine::ui::Text*>(alert->bound("btCancelTitle"))->getString(), *c.cancelTitle) << c.name;
    }
    // Taps the middle of the button in world coordinates, as a touch would. The ASSERT leaves only
    // this lambda, not the test.
    auto press = [&](const char* button) {
      auto* w = dynamic_cast<engine::ui::Widget*>(alert->bound(button));
      ASSERT_NE(w, nullptr) << button;
      const engine::Size size = w->getContentSize();
      engine::Director::instance().eventDispatcher().tap(w->convertToWorldSpace({size.width / 2, size.height / 2}));
    };
    if (c.two) {
      press("btCancel");
      // With only a cancel title there is no action to call, yet the press is still valid and must
      // not fall through to ok.
      EXPECT_EQ(cancel, c.cancelAction ? 1 : 0) << c.name;
      EXPECT_EQ(ok, 0) << c.name;
    } else {
      press("btAlertSure");
      EXPECT_EQ(ok, 1) << c.name;
    }
    // Whichever button was pressed, the alert takes itself off its parent, even when no action was
    // given.
    EXPECT_EQ(alert->getParent(), nullptr) << c.name;
  }
}

}  // namespace
}  // namespace updatetest
