/*
 * Drives the audio engine through its singleton on SDL's dummy driver, so no sound hardware is
 * needed. Calls are judged by what they return (an effect id or an error text), by the engine's
 * state, by captured log lines and by the list of events the engine keeps while recording is on.
 * The tests cover a working device, a fallback driver and no audio at all. Since the engine
 * outlives each test, the fixture shuts it down and resets it on both sides.
 */
#include "engine/audio/audio_engine.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/counting_new.hpp"
#include "tests/support/log_capture.hpp"

namespace engine::audio {
namespace {

const std::string kBlip = std::string(GAME_FIXTURES_DIR) + "/audio/blip.wav";
const std::string kMissing = "audio/sound/none_such.mp3";

// Most tests do not open the engine themselves or do so after changing the driver, which works
// because SetUp leaves it ended.
class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when its audio starts, so it has to be set before the engine opens.
    // The final 1 overwrites a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Closes whatever may still be open, so that the next open chooses its driver afresh.
    engine().end();
    engine().setStandInDriver("dummy");
    engine().setRecording(true);
    engine().clearEvents();
  }
  void TearDown() override {
    engine().end();
    engine().setRecording(false);
    engine().clearEvents();
    // Volumes belong to the singleton and would otherwise carry over into the next test.
    engine().setEffectsVolume(1);
    engine().setBackgroundMusicVolume(1);
  }
  static AudioEngine& engine() { return AudioEngine::instance(); }
};

TEST_F(Audio, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  ASSERT_TRUE(engine().open());
  EXPECT_EQ(engine().driverName(), "dummy");
  EXPECT_FALSE(engine().isSilent());
  int reports = 0;
  for (const std::string& line : testsupport::infoLines())
    if (line.rfind("audio: no sound device", 0) == 0) ++reports;
  EXPECT_EQ(reports, 1);
  EXPECT_NE(engine().playEffect(kBlip), 0);
}

TEST_F(Audio, EffectsPreloadPlayStopAndUnload) {
  ASSERT_TRUE(engine().open());
  EXPECT_EQ(engine().driverName(), "dummy");
  // Loading calls return an error text, and an empty one means success.
  EXPECT_EQ(engine().preloadEffect(kBlip), "");
  EXPECT_TRUE(engine().isEffectLoaded(kBlip));

  // Ids start at 1 and grow with each play, since 0 is kept for an effect that did not start.
  const int first = engine().playEffect(kBlip);
  const int second = engine().playEffect(kBlip);
  EXPECT_GE(first, 1);
  EXPECT_GT(second, first);
  engine().stopEffect(second);
  EXPECT_FALSE(engine().isEffectPlaying(second));
  engine().stopEffect(12345);  // unknown: nothing happens

  // Unloading also ends the sounds still using the data: the first effect was not stopped by hand,
  // yet must no longer be playing afterwards.
  engine().unloadEffect(kBlip);
  EXPECT_FALSE(engine().isEffectLoaded(kBlip));
  EXPECT_FALSE(engine().isEffectPlaying(first));
  // Playing an effect that is not loaded loads it.
  EXPECT_GT(engine().playEffect(kBlip), second);
  EXPECT_TRUE(engine().isEffectLoaded(kBlip));

  engine().pauseAllEffects();
  engine().resumeAllEffects();
  engine().setEffectsVolume(0.25f);
  EXPECT_FLOAT_EQ(engine().getEffectsVolume(), 0.25f);
  // Volumes are clamped to the range 0 to 1, so 7 becomes 1. The music volume below shows the
  // other end, where -1 becomes 0.
  engine().setEffectsVolume(7);
  EXPECT_FLOAT_EQ(engine().getEffectsVolume(), 1);
}

// The effect cache lets an unused effect go every half minute: unless a
// test asks for the lines, no call builds one. With recording on, each
// call is one line of its parts.
TEST_F(Audio, ACallBuildsItsLineOnlyWhenRecording) {
  ASSERT_TRUE(engine().open());
  ASSERT_EQ(engine().preloadEffect(kBlip), "");
  const int id = engine().playEffect(kBlip);
  engine().stopEffect(id);
  engine().setEffectsVolume(0.5f);
  engine().unloadEffect(kBlip);
  // The last four lines only: the preload above is recorded too and is left out of the comparison.
  // The range needs at least four events to exist.
  const std::vector<std::string> lines(engine().events().end() - 4, engine().events().end());
  EXPECT_EQ(lines, (std::vector<std::string>{"playEffect " + kBlip + " " + std::to_string(id),
                                             "stopEffect " + std::to_string(id), "effectsVolume 0.5",
                                             "unloadEffect " + kBlip}));

  // The effect is loaded and started again so that the stop and the unload below have real work to
  // do. Both happen before the allocation count is taken, because loading and playing may
  // allocate.
  ASSERT_EQ(engine().preloadEffect(kBlip), "");
  const int again = engine().playEffect(kBlip);
  engine().setRecording(false);
  const std::size_t recorded = engine().events().size();
  const long long before = testsupport::allocations();
  engine().stopEffect(again);
  engine().pauseAllEffects();
  engine().resumeAllEffects();
  engine().setEffectsVolume(0.25f);
  engine().pauseBackgroundMusic();
  engine().unloadEffect(kBlip);
  // Six calls, including an unload of a loaded effect, must allocate nothing at all. Even a line
  // that was built and then thrown away would show up here.
  EXPECT_EQ(testsupport::allocations() - before, 0);
  EXPECT_EQ(engine().events().size(), recorded);
  EXPECT_FALSE(engine().isEffectLoaded(kBlip));
}

TEST_F(Audio, MusicPlayStopPauseAndVolume) {
  EXPECT_FALSE(engine().isBackgroundMusicPlaying());
  // There was no call to open: asking for music opens the engine by itself.
  EXPECT_EQ(engine().playBackgroundMusic(kBlip, true), "");
  EXPECT_TRUE(engine().isBackgroundMusicPlaying());
  engine().pauseBackgroundMusic();
  EXPECT_TRUE(engine().isBackgroundMusicPlaying());  // paused music still counts
  engine().resumeBackgroundMusic();
  engine().setBackgroundMusicVolume(0.5f);
  EXPECT_FLOAT_EQ(engine().getBackgroundMusicVolume(), 0.5f);
  engine().setBackgroundMusicVolume(-1);
  EXPECT_FLOAT_EQ(engine().getBackgroundMusicVolume(), 0);
  engine().stopBackgroundMusic();
  EXPECT_FALSE(engine().isBackgroundMusicPlaying());

  // Again after a stop that frees the data: it loads once more.
  EXPECT_EQ(engine().preloadBackgroundMusic(kBlip), "");
  EXPECT_EQ(engine().playBackgroundMusic(kBlip, true), "");
  engine().stopBackgroundMusic(true);
  EXPECT_FALSE(engine().isBackgroundMusicPlaying());
  EXPECT_EQ(engine().playBackgroundMusic(kBlip, true), "");
  EXPECT_TRUE(engine().isBackgroundMusicPlaying());
}

TEST_F(Audio, MissingFilesAreErrorsNamingThem) {
  const std::string expected = "audio: no such sound file \"" + kMissing + "\"";
  EXPECT_EQ(engine().preloadEffect(kMissing), expected);
  EXPECT_FALSE(engine().isEffectLoaded(kMissing));
  // This call returns an id, which leaves no room for a message, so the text has to be fetched
  // through lastError. The other loading calls return it directly.
  EXPECT_EQ(engine().playEffect(kMissing), 0);
  EXPECT_EQ(engine().lastError(), expected);
  EXPECT_EQ(engine().playBackgroundMusic(kMissing, true), expected);
  EXPECT_FALSE(engine().isBackgroundMusicPlaying());
  EXPECT_EQ(engine().preloadBackgroundMusic(kMissing), expected);
  engine().unloadEffect(kMissing);  // never loaded: nothing happens

  // A file that is there but is no sound.
  const std::string notSound = std::string(GAME_FIXTURES_DIR) + "/tilemap/world.tmx";
  const std::string error = engine().preloadEffect(notSound);
  // Only the start of the message is fixed; whatever reason follows the file name is left open.
  EXPECT_EQ(error.rfind("audio: cannot load \"" + notSound + "\"", 0), 0u) << error;
  EXPECT_TRUE(testsupport::takeErrors().empty());  // returned, not logged
}

TEST_F(Audio, WithoutAnyAudioTheEngineIsSilentButWorking) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  engine().setStandInDriver("no_such_driver_either");
  EXPECT_FALSE(engine().open());
  EXPECT_TRUE(engine().isSilent());
  EXPECT_EQ(engine().driverName(), "");

  EXPECT_EQ(engine().preloadEffect(kBlip), "");
  // In silence a good file still preloads without error, and the play gives id 0 because nothing
  // sounds. Callers must not take 0 alone as proof of a bad file.
  EXPECT_EQ(engine().playEffect(kBlip), 0);
  engine().stopEffect(1);
  engine().pauseAllEffects();
  EXPECT_EQ(engine().playBackgroundMusic(kBlip, true), "");
  EXPECT_FALSE(engine().isBackgroundMusicPlaying());
  engine().setBackgroundMusicVolume(0.3f);
  // The volume is kept by the engine itself, so it reads back without a device.
  EXPECT_FLOAT_EQ(engine().getBackgroundMusicVolume(), 0.3f);
  engine().stopBackgroundMusic(true);
  // A missing file is still told apart.
  EXPECT_NE(engine().preloadEffect(kMissing), "");

  int reports = 0;
  for (const std::string& line : testsupport::infoLines())
    if (line.rfind("audio: cannot open audio", 0) == 0) ++reports;
  // Several calls above need audio after the failed open; they must not each report it again.
  EXPECT_EQ(reports, 1);
}

TEST_F(Audio, RecordsEveryCallInOrder) {
  engine().preloadEffect(kBlip);
  const int id = engine().playEffect(kBlip);
  engine().stopEffect(id);
  // A failed play leaves two lines: the call with id 0, then the error.
  engine().playEffect(kMissing);
  engine().setEffectsVolume(0.5f);
  engine().playBackgroundMusic(kBlip, true);
  engine().setBackgroundMusicVolume(0.25f);
  engine().pauseBackgroundMusic();
  engine().resumeBackgroundMusic();
  engine().stopBackgroundMusic(true);
  // Without the second argument the music plays once, where true above gave "loop". In the same
  // way, stopping with true is recorded as "release".
  engine().playBackgroundMusic(kBlip);
  engine().unloadEffect(kBlip);

  const std::string sid = std::to_string(id);
  const std::vector<std::string> expected = {
      "preloadEffect " + kBlip,
      "playEffect " + kBlip + " " + sid,
      "stopEffect " + sid,
      "playEffect " + kMissing + " 0",
      "error audio: no such sound file \"" + kMissing + "\"",
      "effectsVolume 0.5",
      "playMusic " + kBlip + " loop",
      "musicVolume 0.25",
      "pauseMusic",
      "resumeMusic",
      "stopMusic release",
      "playMusic " + kBlip + " once",
      "unloadEffect " + kBlip,
  };
  EXPECT_EQ(engine().events(), expected);

  engine().clearEvents();
  engine().setRecording(false);
  engine().playEffect(kBlip);
  EXPECT_TRUE(engine().events().empty());
}

}  // namespace
}  // namespace engine::audio
