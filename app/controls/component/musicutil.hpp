#pragma once
// Background music and one-shot sound effects. Callers never pick the
// music: every 0.3 s the running scene's children are searched from the top
// down for a "BGM" member (a path, or a function giving one), and the
// music follows it, fading the old one out and the new one in over 0.4 s
// each. Effects are preloaded on first use and unloaded once unused for
// 30 s. Two switches ("bgmEnabled", "soundEnabled") live in the local
// settings; only the saved text "false" turns one off.
//
// One state per process, main thread only.

#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace engine {
class Node;
}

namespace app {

class MusicUtil {
 public:
  // Saves the switch and fades the music to full volume or to silence.
  static void EnableBGM(bool on);
  // Effects already playing go on; later ones follow the switch.
  static void EnableSound(bool on);
  // Plays the effect once when effects are on; preloads and caches it either
  // way. A missing file is reported and still handed to the audio engine.
  static void PlayEffect(const std::string& path);
  // Environment sounds are switched off: does nothing.
  static void SetEnvEffect(const std::string& tag, const std::string& path, double volume);

  static bool bgmEnabled() { return state().bgmEnabled; }
  static bool soundEnabled() { return state().soundEnabled; }

  // Read-only views of the state (tests, the debug overlay).
  static const std::optional<std::string>& currentBgm() { return state().currentBgm; }
  static const std::optional<std::string>& nextBgm() { return state().nextBgm; }
  static double bgmVolume() { return state().bgmVolume; }
  static bool bgmDirty() { return state().bgmDirty; }
  static const std::map<std::string, double>& preloadedEffects() { return state().preloadEft; }
  static const std::list<std::string>& effectCheckOrder() { return state().preloadEftCheck; }

  // Load-time work: reads both switches and installs the per-frame function
  // (never removed; put back if the scheduler was emptied).
  static void Install();
  // The module as data sees it: EnableBGM(on), EnableSound(on),
  // PlayEffect(path), SetEnvEffect(tag, path, volume); fields bgmEnabled,
  // soundEnabled.
  static core::Value module();
  // Back to a fresh process, switches not read yet (tests). The audio
  // engine is left alone.
  static void Reset();

  static constexpr double kScanInterval = 0.3;
  static constexpr double kFadeTime = 0.4;
  static constexpr double kEffectKeepSeconds = 30;
  // A BGM function giving functions this deep is taken for a loop.
  static constexpr int kMaxBgmDepth = 32;
  static constexpr const char* kBgmKey = "bgmEnabled";
  static constexpr const char* kSoundKey = "soundEnabled";

 private:
  struct State {
    std::optional<std::string> currentBgm;
    std::optional<std::string> nextBgm;
    double bgmVolume = 0;
    bool bgmDirty = false;
    bool bgmEnabled = true;
    bool soundEnabled = true;
    double bgmCheckTime = 0;
    std::map<std::string, double> preloadEft;
    // Turned front to back as each is checked: a list, so a turn makes nothing.
    std::list<std::string> preloadEftCheck;
    // The scene's children while a scan walks them, kept for its room.
    std::vector<core::Ref<engine::Node>> scanChildren;
  };
  static State& state();
  static void frame(float dt);
  static void scan();
  static void checkEffectCache();
  // The deciding view's BGM text; nothing when none decides.
  static core::Value findSceneBgm();
  static void adjust(float dt);
};

// Provides "component"/"musicUtil"; loading it runs MusicUtil::Install.
void registerMusicUtil();

}  // namespace app
