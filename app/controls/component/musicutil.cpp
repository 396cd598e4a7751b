/*
 * Runs the game's sound from one shared State and one per-frame function. The scan, at its
 * interval, checks one cached effect for age and looks up the scene's wanted music, which it only
 * notes as nextBgm with bgmDirty set. The frames after that move the volume a step at a time until
 * currentBgm and the volume match what is wanted, then clear the flag. EnableBGM goes the same
 * way, by raising the flag, while PlayEffect acts at once.
 */
#include "app/controls/component/musicutil.hpp"

#include <cmath>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localconfig.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/staticresets.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/node.hpp"

namespace app {
namespace {

engine::audio::AudioEngine& audio() { return engine::audio::AudioEngine::instance(); }

engine::Scheduler::Id g_frameFn = 0;

// Only the saved text "false" means off: a damaged or missing value must
// not silence the game.
bool readSwitch(const char* key) {
  core::Value v = LocalConfig::GetConfig(key);
  return !(v.isText() && v.asText() == "false");
}

// The game's sounds are not shipped: with placeholder art on, a missing
// sound file is an info line like a missing picture, not a bug report.
void reportMissing(const char* what, const std::string& path) {
  if (engine::assets::placeholderArt())
    core::printInfo("can't find %s file %s", what, path.c_str());
  else
    core::printError("can't find %s file %s", what, path.c_str());
}

double currentSecond() { return std::floor(serverTime()); }

}  // namespace

MusicUtil::State& MusicUtil::state() {
  static State s;
  return s;
}

void MusicUtil::Install() {
  State& s = state();
  s.bgmEnabled = readSwitch(kBgmKey);
  s.soundEnabled = readSwitch(kSoundKey);
  engine::Scheduler& sched = engine::Director::instance().scheduler();
  // A second Install must not add a second frame function: each frame would then count its time
  // twice and fades would run at double speed.
  if (g_frameFn == 0 || !sched.isScheduled(g_frameFn)) g_frameFn = sched.schedule(frame, 0);
}

void MusicUtil::Reset() {
  if (g_frameFn != 0) engine::Director::instance().scheduler().unschedule(g_frameFn);
  g_frameFn = 0;
  state() = State{};
}

[[maybe_unused]] const bool kResetListed = addStaticReset("MusicUtil", &MusicUtil::Reset);

void MusicUtil::EnableBGM(bool on) {
  State& s = state();
  s.bgmEnabled = on;
  // Saved as text because readSwitch looks for the text "false"; a saved boolean false would read
  // back as on.
  LocalConfig::SetConfig(kBgmKey, core::Value(on ? "true" : "false"));
  s.bgmDirty = true;
}

void MusicUtil::EnableSound(bool on) {
  state().soundEnabled = on;
  LocalConfig::SetConfig(kSoundKey, core::Value(on ? "true" : "false"));
}

void MusicUtil::SetEnvEffect(const std::string&, const std::string&, double) {}

void MusicUtil::PlayEffect(const std::string& path) {
  State& s = state();
  if (!engine::FileUtils::instance().isFileExist(path)) reportMissing("effect", path);
  // A path enters the map and the check list together and leaves both together, so the list holds
  // it once however often the effect is played.
  if (s.preloadEft.find(path) == s.preloadEft.end()) {
    audio().preloadEffect(path);
    s.preloadEftCheck.push_back(path);
  }
  // The stamp is renewed even with effects off, so the cache's age counts from the last request,
  // not the last sound heard.
  s.preloadEft[path] = currentSecond();
  if (s.soundEnabled) audio().playEffect(path);
}

void MusicUtil::frame(float dt) {
  State& s = state();
  s.bgmCheckTime += dt;
  if (s.bgmCheckTime > kScanInterval) {
    s.bgmCheckTime = 0;
    scan();
  }
  if (s.bgmDirty) adjust(dt);
}

// Looks at the front entry only, so a scan unloads at most one effect. An effect stamped 100 is
// kept at second 129 (100 > 99) and unloaded from 130 on (100 > 100 fails), but only when its turn
// comes: with 40 cached effects a full round takes about 12 s.
void MusicUtil::checkEffectCache() {
  State& s = state();
  if (s.preloadEftCheck.empty()) return;
  auto it = s.preloadEft.find(s.preloadEftCheck.front());
  if (it != s.preloadEft.end() && it->second > currentSecond() - kEffectKeepSeconds) {
    s.preloadEftCheck.splice(s.preloadEftCheck.end(), s.preloadEftCheck, s.preloadEftCheck.begin());
    return;
  }
  const std::string path = std::move(s.preloadEftCheck.front());
  s.preloadEftCheck.pop_front();
  audio().unloadEffect(path);
  if (it != s.preloadEft.end()) s.preloadEft.erase(it);
}

core::Value MusicUtil::findSceneBgm() {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return {};
  // A copy: a BGM function may change the scene. Into a list kept for its
  // room (taken while in use), let go of when the walk ends.
  std::vector<core::Ref<engine::Node>> children = std::move(state().scanChildren);
  // The references keep each child alive even if a BGM function takes it out of the scene during
  // the walk.
  children.assign(scene->getChildren().begin(), scene->getChildren().end());
  core::Value found;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    core::Value bgm = (*it)->member("BGM");
    if (bgm.isNil()) continue;
    // The topmost view with a BGM decides, even when it resolves to nothing.
    int depth = 0;
    for (; bgm.isCallable() && depth < kMaxBgmDepth; ++depth) bgm = bgm.asCallable().call({});
    if (bgm.isCallable())
      core::printError("BGM of %s: functions nested more than %d deep", (*it)->getName().c_str(), kMaxBgmDepth);
    else if (bgm.isText())
      found = std::move(bgm);
    break;
  }
  children.clear();
  state().scanChildren = std::move(children);
  return found;
}

void MusicUtil::scan() {
  checkEffectCache();
  const core::Value bgm = findSceneBgm();
  // No text means no change: the music already playing goes on when the scene names none.
  if (!bgm.isText()) return;
  State& s = state();
  const std::string_view name = bgm.asText();
  if (s.currentBgm == name || s.nextBgm == name) return;
  std::string path(name);
  if (!engine::FileUtils::instance().isFileExist(path)) reportMissing("bgm", path);
  s.nextBgm = std::move(path);
  s.bgmDirty = true;
}

// Makes one volume step per frame. With dt 0.1 a step is 0.25: the old track goes 1, 0.75, 0.5,
// 0.25 and stops on the fourth frame, the next frame starts the new one at 0.25, and three more
// bring it to 1.
void MusicUtil::adjust(float dt) {
  State& s = state();
  const double step = dt / kFadeTime;
  if (s.nextBgm != s.currentBgm) {
    if (!s.currentBgm) {
      s.currentBgm = s.nextBgm;
      audio().playBackgroundMusic(*s.currentBgm, true);
      // With music switched off the track still starts, at volume 0, so switching it on later only
      // has to fade it in.
      s.bgmVolume = s.bgmEnabled ? step : 0;
      audio().setBackgroundMusicVolume(static_cast<float>(s.bgmVolume));
    } else if (s.bgmVolume > step) {
      s.bgmVolume -= step;
      audio().setBackgroundMusicVolume(static_cast<float>(s.bgmVolume));
    } else {
      s.bgmVolume = 0;
      audio().stopBackgroundMusic(true);
      s.currentBgm.reset();
    }
    return;
  }
  // Reached when the switch was changed before any music was found: there is nothing to fade, so
  // the flag is dropped.
  if (!s.currentBgm) {
    s.bgmDirty = false;
    return;
  }
  const double target = s.bgmEnabled ? 1 : 0;
  if (std::abs(target - s.bgmVolume) > step) {
    s.bgmVolume += target > s.bgmVolume ? step : -step;
  } else {
    // Within one step the target is set exactly, so the volume neither overshoots nor swings
    // around it and the flag can be cleared.
    s.bgmVolume = target;
    s.bgmDirty = false;
  }
  audio().setBackgroundMusicVolume(static_cast<float>(s.bgmVolume));
}

void registerMusicUtil() {
  ServiceCatalog::instance().provide("component", "musicUtil", [] {
    MusicUtil::Install();
    return MusicUtil::module();
  });
}

}  // namespace app
