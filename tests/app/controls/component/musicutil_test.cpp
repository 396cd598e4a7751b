/*
 * Runs the music and effect player on a live scene, one fixed frame at a time, and compares its
 * state with the calls recorded by the audio engine. Nodes carrying a BGM value stand for views;
 * after install() a frame function scans them, picks the music of the top one and fades from one
 * music to the next. Effects are played by direct calls, and their unloading depends on a server
 * clock that the tests move by hand. The player and its settings are shared by the whole process,
 * so they are reset around every test.
 */
#include "app/controls/component/musicutil.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localconfig.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "core/callable.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/node.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using app::MusicUtil;
using core::Value;

// A full fade lasts 0.4 s, and 0.025 / 0.4 is 1/16. Thirteen frames make 0.325 s, enough for one
// scan, which is why many tests step 13.
constexpr float kDt = 1.0f / 40;  // one fade step is 1/16 of full volume

// A view on the scene that carries a BGM member.
class BgmNode final : public engine::Node {
 public:
  // May hold a path, a function that gives one, or nothing. Tests change it while the music plays,
  // and the next scan picks up the change.
  Value bgm;
  std::string_view typeName() const override { return "BgmNode"; }
  Value member(std::string_view name) override { return name == "BGM" ? bgm : Node::member(name); }
};

engine::audio::AudioEngine& audio() { return engine::audio::AudioEngine::instance(); }

// Gives each test its own directory with short sound files, a clock and a recording audio engine,
// and puts the engine's global settings back afterwards.
class MusicUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetAppSingletons();
    root_ = testsupport::tempDir();
    auto& files = engine::FileUtils::instance();
    // The paths are global to the engine, so they are kept here for TearDown to restore.
    oldSearch_ = files.searchPaths();
    oldWritable_ = files.writablePath();
    files.setSearchPaths({root_});
    files.setWritablePath(root_ + "/");
    placeholder_ = engine::assets::placeholderArt();
    // With placeholder art on, missing sounds are logged as info. It is turned off so that the
    // tests can count them as errors.
    engine::assets::setPlaceholderArt(false);
    clock_ = 1000;
    app::setServerTimeSource([this] { return clock_; });
    // The same short sound under five names. The tests care only about which name is played.
    for (const char* f : {"a.wav", "b.wav", "c.wav", "hit.wav", "other.wav"})
      std::filesystem::copy_file(std::string(GAME_FIXTURES_DIR) + "/audio/blip.wav", root_ + "/" + f);
    scene_ = engine::Node::create();
    engine::Director::instance().runWithScene(scene_);
    audio().setRecording(true);
    audio().clearEvents();
    // Comes last, so that takeErrors() returns only what the test itself causes.
    testsupport::clearLog();
  }
  void TearDown() override {
    audio().stopBackgroundMusic(true);
    audio().setRecording(false);
    audio().clearEvents();
    MusicUtil::Reset();
    app::LocalConfig::Reset();
    // The clock function holds a pointer to this fixture, so it must be gone before the fixture
    // is.
    app::setServerTimeSource(nullptr);
    engine::Director::instance().reset();
    engine::assets::setPlaceholderArt(placeholder_);
    engine::FileUtils::instance().setSearchPaths(oldSearch_);
    engine::FileUtils::instance().setWritablePath(oldWritable_);
  }

  // Drops the engine calls made by the installation itself, so that the recorded events start with
  // the test's own.
  void install() {
    MusicUtil::Install();
    audio().clearEvents();
  }
  // The scene holds the node, so the returned pointer stays valid until the node is removed from
  // there. The view added last is the top one.
  BgmNode* addView(Value bgm) {
    core::Ref<BgmNode> n(new BgmNode());
    n->bgm = std::move(bgm);
    scene_->addChild(n);
    return n.get();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Director::instance().step(kDt);
  }
  // The condition is checked before each step, so nothing runs if it already holds. The default
  // limit of 400 frames is 10 s, which turns an endless wait into a failure.
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 400) {
    for (int i = 0; i < maxFrames && !done(); ++i) step();
    return done();
  }
  // Steps until the music has settled on path at the volume.
  void settle(const std::string& path) {
    // The path alone is not enough, because a music becomes current at the first step of its fade;
    // the dirty flag falls when the volume has arrived. A failed ASSERT leaves only this helper,
    // not the test that called it.
    ASSERT_TRUE(stepUntil([&] { return MusicUtil::currentBgm() == path && !MusicUtil::bgmDirty(); }));
  }
  // Empties the record as it reads it, so each call returns what has happened since the one
  // before.
  std::vector<std::string> takeEvents() {
    auto e = audio().events();
    audio().clearEvents();
    return e;
  }
  // rfind with position 0 can match only at the start, so this counts the events that begin with
  // prefix.
  static int count(const std::vector<std::string>& events, const std::string& prefix) {
    int n = 0;
    for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
    return n;
  }

  std::string root_;
  std::vector<std::string> oldSearch_;
  std::string oldWritable_;
  bool placeholder_ = true;
  double clock_ = 0;
  core::Ref<engine::Node> scene_;
};

TEST_F(MusicUtilTest, NoViewWithBgmPlaysNothing) {
  install();
  addView(Value());
  // One second, time for several scans.
  step(40);
  EXPECT_FALSE(MusicUtil::currentBgm());
  EXPECT_FALSE(MusicUtil::nextBgm());
  EXPECT_FALSE(MusicUtil::bgmDirty());
  EXPECT_TRUE(takeEvents().empty());
}

TEST_F(MusicUtilTest, MusicStartsLoopingAndFadesIn) {
  install();
  addView(Value("a.wav"));
  // The scan runs once more than 0.3 s have gathered.
  int frames = 0;
  // Counts the frames up to the first scan. The limit of 100 stops the loop if none comes.
  while (!MusicUtil::nextBgm() && frames < 100) {
    step();
    ++frames;
  }
  EXPECT_GT(frames * kDt, 0.3);
  EXPECT_LE(frames * kDt, 0.3 + kDt);
  EXPECT_EQ(MusicUtil::nextBgm(), "a.wav");
  EXPECT_EQ(MusicUtil::currentBgm(), "a.wav");  // started in the scan's frame
  // Starting the music and the first fade step share a frame, so the volume is already one step
  // up.
  EXPECT_NEAR(MusicUtil::bgmVolume(), 1.0 / 16, 1e-6);
  auto events = takeEvents();
  // The start of the music, then the first volume.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "playMusic a.wav loop");
  // Up to full volume in 16 frames of 1/40 s (0.4 s) in all.
  step(14);
  EXPECT_TRUE(MusicUtil::bgmDirty());
  // The sixteenth step: one in the scan's frame, 14 above and this one.
  step();
  EXPECT_DOUBLE_EQ(MusicUtil::bgmVolume(), 1.0);
  EXPECT_FALSE(MusicUtil::bgmDirty());
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
  takeEvents();
  step(40);
  EXPECT_EQ(count(takeEvents(), "musicVolume"), 0);  // nothing applied while steady
}

TEST_F(MusicUtilTest, ChangeFadesOutOverFourTenthsThenStartsTheNewMusicNextFrame) {
  install();
  BgmNode* view = addView(Value("a.wav"));
  settle("a.wav");
  ASSERT_DOUBLE_EQ(MusicUtil::bgmVolume(), 1.0);
  takeEvents();
  view->bgm = Value("b.wav");
  ASSERT_TRUE(stepUntil([] { return MusicUtil::nextBgm() == "b.wav"; }));
  // The scan's own frame is the first of the fade.
  int frames = 1;
  EXPECT_NEAR(MusicUtil::bgmVolume(), 15.0 / 16, 1e-6);
  // The old music stays current while it fades, and the loop ends in the frame that stops it.
  while (MusicUtil::currentBgm() == "a.wav" && frames < 100) {
    step();
    ++frames;
  }
  EXPECT_EQ(frames, 16);  // 16 x 1/40 s = 0.4 s
  EXPECT_FALSE(MusicUtil::currentBgm());
  auto events = takeEvents();
  EXPECT_EQ(events.back(), "stopMusic release");
  EXPECT_EQ(count(events, "playMusic"), 0);
  // Between the two musics lies one frame in which nothing is current.
  step();
  EXPECT_EQ(MusicUtil::currentBgm(), "b.wav");
  events = takeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "playMusic b.wav loop");
  // One step is 0.0625. Only the first digits are compared, so the number of decimals in the
  // record does not matter.
  EXPECT_EQ(events[1].rfind("musicVolume 0.06", 0), 0u);
  settle("b.wav");
  EXPECT_DOUBLE_EQ(MusicUtil::bgmVolume(), 1.0);
}

TEST_F(MusicUtilTest, PendingMusicDuringAFade) {
  struct Case {
    const char* name;
    const char* during;  // found by a scan while fading towards b.wav
    const char* starts;  // the music that starts after the fade
  };
  const Case cases[] = {
      {"a third music replaces the pending one", "c.wav", "c.wav"},
      {"the current music again changes nothing", "a.wav", "b.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The player keeps its music and volume between cases, so each case starts from a fresh one.
    MusicUtil::Reset();
    scene_->removeAllChildren();
    install();
    BgmNode* view = addView(Value("a.wav"));
    settle("a.wav");
    view->bgm = Value("b.wav");
    ASSERT_TRUE(stepUntil([] { return MusicUtil::nextBgm() == "b.wav"; }));
    view->bgm = Value(c.during);
    // The scan that found b.wav was frame 1 of the fade, so these 13 lead to frame 14 of 16. The
    // scan sees the new value before the old music has stopped.
    step(13);  // the next scan, still within the fade
    ASSERT_EQ(MusicUtil::currentBgm(), "a.wav");
    takeEvents();
    // The second condition skips the frame without any music after the stop.
    ASSERT_TRUE(stepUntil([] { return MusicUtil::currentBgm() != "a.wav" && MusicUtil::currentBgm(); }));
    EXPECT_EQ(MusicUtil::currentBgm(), c.starts);
    EXPECT_EQ(count(takeEvents(), std::string("playMusic ") + c.starts), 1);
    audio().stopBackgroundMusic(true);
  }
}

TEST_F(MusicUtilTest, BgmFunctionsAndTheTopViewDecide) {
  install();
  // Sits below the view added next, so its music must not be the one that plays.
  addView(Value("a.wav"));
  BgmNode* top = addView(Value(
      core::function([](core::Args) { return Value(core::function([](core::Args) { return Value("b.wav"); })); })));
  settle("b.wav");  // a function giving a function giving a path
  // A top view whose BGM gives nothing hides the views below and keeps
  // the music.
  top->bgm = Value(core::function([](core::Args) { return Value(); }));
  // One and a half seconds, several scans in which the view below could have taken over if it were
  // looked at.
  step(60);
  EXPECT_EQ(MusicUtil::currentBgm(), "b.wav");
  EXPECT_EQ(MusicUtil::nextBgm(), "b.wav");
  // A BGM function that never ends in a value is an error, not a hang.
  struct Self final : core::Callable {
    // Returns itself, so calling the result again and again never reaches a path. The player has
    // to give up at a nesting limit.
    Value call(core::Args) override { return Value(core::Ref<core::Callable>(this)); }
  };
  top->bgm = Value(core::Ref<core::Callable>(new Self()));
  // Exactly one scan, hence exactly one error.
  step(13);
  auto errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("nested more than"), std::string::npos);
  EXPECT_EQ(MusicUtil::currentBgm(), "b.wav");
}

TEST_F(MusicUtilTest, MissingMusicIsReportedOnceAndPlayedAnyway) {
  install();
  addView(Value("nothere.mp3"));
  step(13);
  auto errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "can't find bgm file nothere.mp3");
  EXPECT_EQ(MusicUtil::currentBgm(), "nothere.mp3");
  EXPECT_EQ(count(takeEvents(), "playMusic nothere.mp3 loop"), 1);
  // More scans find the same path, but the music is already current, so the file is not reported
  // again.
  step(60);
  EXPECT_TRUE(testsupport::takeErrors().empty());
}

TEST_F(MusicUtilTest, SwitchesReadFromTheSettings) {
  struct Case {
    Value saved;
    bool on;
  };
  // Only the text "false" switches off. Nothing saved, other texts, the boolean false and 0 all
  // leave the switch on.
  const Case cases[] = {{Value(), true},     {Value("false"), false}, {Value("true"), true},
                        {Value("no"), true}, {Value(false), true},    {Value(0), true}};
  for (const Case& c : cases) {
    // The kind is added because the text "false" and the boolean false look the same when printed.
    SCOPED_TRACE(core::toDisplayText(c.saved) + " " + c.saved.kindName());
    MusicUtil::Reset();
    app::LocalConfig::SetConfig(MusicUtil::kBgmKey, c.saved);
    app::LocalConfig::SetConfig(MusicUtil::kSoundKey, c.saved);
    // Resetting between saving and Install makes the switches come from the stored settings.
    app::LocalConfig::Reset();
    MusicUtil::Install();
    EXPECT_EQ(MusicUtil::bgmEnabled(), c.on);
    EXPECT_EQ(MusicUtil::soundEnabled(), c.on);
  }
}

TEST_F(MusicUtilTest, MusicSwitchOffPlaysSilentlyAndSwitchingOnFadesIn) {
  app::LocalConfig::SetConfig(MusicUtil::kBgmKey, Value("false"));
  app::LocalConfig::Reset();
  install();
  EXPECT_FALSE(MusicUtil::bgmEnabled());
  BgmNode* view = addView(Value("a.wav"));
  // With the switch off the target volume is 0, so the music counts as settled without any fade.
  settle("a.wav");
  EXPECT_DOUBLE_EQ(MusicUtil::bgmVolume(), 0);
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
  // Still follows the views, at volume 0.
  view->bgm = Value("b.wav");
  settle("b.wav");
  EXPECT_DOUBLE_EQ(MusicUtil::bgmVolume(), 0);
  EXPECT_EQ(count(takeEvents(), "playMusic b.wav loop"), 1);

  // Writes the setting and moves the target volume to 1, which starts a fade from 0 over the usual
  // 16 frames.
  MusicUtil::EnableBGM(true);
  EXPECT_EQ(app::LocalConfig::GetConfig(MusicUtil::kBgmKey), Value("true"));
  int frames = 0;
  while (MusicUtil::bgmDirty() && frames < 100) {
    step();
    ++frames;
  }
  EXPECT_EQ(frames, 16);  // 0.4 s
  EXPECT_DOUBLE_EQ(MusicUtil::bgmVolume(), 1.0);

  MusicUtil::EnableBGM(false);
  EXPECT_EQ(app::LocalConfig::GetConfig(MusicUtil::kBgmKey), Value("false"));
  // The way down takes the same 16 frames.
  step(16);
  EXPECT_DOUBLE_EQ(MusicUtil::bgmVolume(), 0);
  EXPECT_FALSE(MusicUtil::bgmDirty());
  EXPECT_EQ(MusicUtil::currentBgm(), "b.wav");  // keeps playing, silent
  EXPECT_EQ(count(takeEvents(), "stopMusic"), 0);
}

TEST_F(MusicUtilTest, EffectsFollowTheSoundSwitchAndStayCached) {
  install();
  MusicUtil::PlayEffect("hit.wav");
  auto events = takeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "preloadEffect hit.wav");
  // Compared as a prefix, because the record has more after the file name.
  EXPECT_EQ(events[1].rfind("playEffect hit.wav ", 0), 0u);
  MusicUtil::PlayEffect("hit.wav");  // preloaded once only
  EXPECT_EQ(count(takeEvents(), "preloadEffect"), 0);

  MusicUtil::EnableSound(false);
  EXPECT_EQ(app::LocalConfig::GetConfig(MusicUtil::kSoundKey), Value("false"));
  // The switch stops the playing but not the loading, so the file is ready when sound is switched
  // on again.
  MusicUtil::PlayEffect("other.wav");
  events = takeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "preloadEffect other.wav");
  EXPECT_EQ(MusicUtil::preloadedEffects().count("other.wav"), 1u);
  // hit.wav and other.wav: a muted effect takes its place in the unload check too.
  EXPECT_EQ(MusicUtil::effectCheckOrder().size(), 2u);

  // Missing files are reported at every play and still handed on.
  MusicUtil::EnableSound(true);
  // The file is looked for at each play, unlike a missing music, which is reported once while it
  // stays current.
  MusicUtil::PlayEffect("gone.wav");
  MusicUtil::PlayEffect("gone.wav");
  EXPECT_EQ(testsupport::takeErrors(),
            (std::vector<std::string>{"can't find effect file gone.wav", "can't find effect file gone.wav"}));
  EXPECT_EQ(count(takeEvents(), "playEffect gone.wav"), 2);

  // The data side ignores a second argument; SetEnvEffect does nothing.
  Value mod = MusicUtil::module();
  // Called through the host object, as the data side does. The 5 is dropped, and the single play
  // counted below shows that SetEnvEffect added none.
  mod.asHost().invoke("PlayEffect", "hit.wav", 5);
  mod.asHost().invoke("SetEnvEffect", "tag", "hit.wav", 0.5);
  EXPECT_EQ(count(takeEvents(), "playEffect hit.wav"), 1);
  EXPECT_EQ(mod.asHost().member("soundEnabled"), Value(true));
}

TEST_F(MusicUtilTest, CachedEffectsUnloadThirtySecondsAfterTheirLastUse) {
  install();
  MusicUtil::PlayEffect("hit.wav");    // played once
  MusicUtil::PlayEffect("other.wav");  // played every 10 s
  takeEvents();
  // 0.325 s scans, two effects: each examined about every 0.65 s.
  const int framesPerSecond = 40;
  // 31 rounds take the unused effect past its 30 s and leave a second for its turn in the check to
  // come round.
  for (int second = 1; second <= 31; ++second) {
    // The clock and the frames advance by the same second. The frames drive the scans, the clock
    // decides the age of an effect.
    clock_ += 1;
    // Played at 10, 20 and 30 s, so at the end its last use is only a second old.
    if (second % 10 == 0) MusicUtil::PlayEffect("other.wav");
    step(framesPerSecond);
  }
  auto events = takeEvents();
  EXPECT_EQ(count(events, "unloadEffect hit.wav"), 1);
  EXPECT_EQ(count(events, "unloadEffect other.wav"), 0);
  EXPECT_EQ(MusicUtil::preloadedEffects().count("hit.wav"), 0u);
  EXPECT_EQ(MusicUtil::preloadedEffects().count("other.wav"), 1u);
  // An unloaded effect leaves the check order as well as the set of loaded ones.
  EXPECT_EQ(MusicUtil::effectCheckOrder(), std::list<std::string>{"other.wav"});
}

TEST_F(MusicUtilTest, MissingSoundsAreInfoWithPlaceholderArt) {
  // Set before the play, since it decides whether a missing file is logged as an error or as info.
  engine::assets::setPlaceholderArt(true);
  install();
  MusicUtil::PlayEffect("gone.wav");
  EXPECT_TRUE(testsupport::takeErrors().empty());
  EXPECT_TRUE(testsupport::loggedInfo("can't find effect file gone.wav"));
}

TEST_F(MusicUtilTest, RegisteredAsComponentMusicUtil) {
  app::registerMusicUtil();
  const auto* loader = app::ServiceCatalog::instance().find("component", "musicUtil");
  ASSERT_NE(loader, nullptr);
  // Install() is not called in this test; running the loader has to do it, and the music started
  // below proves that it did.
  Value mod = (*loader)();
  EXPECT_EQ(mod.asHost().typeName(), "MusicUtil");
  // Loading installs the frame function.
  addView(Value("a.wav"));
  step(13);
  EXPECT_EQ(MusicUtil::currentBgm(), "a.wav");
}

}  // namespace
