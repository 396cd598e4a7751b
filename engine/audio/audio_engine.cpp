/*
 * Plays effects and music through SDL_mixer, loading each sound at its first use and keeping it by
 * path until it is unloaded or the device goes away. Preload and play calls share one loader,
 * which checks the file, opens the device if needed and stores the result in the device's maps.
 * Everything tied to the open mixer lives in the Device, so replacing that object resets it all,
 * while volumes, the last error and recorded events stay with the engine. An empty error does not
 * prove that a sound was loaded: a silent engine gives one too, so the play calls look in the map
 * again.
 */
#include "engine/audio/audio_engine.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/log.hpp"
#include "engine/file_utils.hpp"

namespace engine::audio {

namespace {

constexpr int kChannels = 16;

// The mixer takes whole steps from 0 to MIX_MAX_VOLUME (128), so 0.5 becomes 64.
int mixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

std::string volumeText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", static_cast<double>(v));
  return buf;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

Mix_Chunk* loadChunk(const char* file) { return Mix_LoadWAV(file); }

}  // namespace

// Owns the mixer session and every chunk and music in its maps. The two channel arrays run in
// parallel: the id of the last play started on a channel, and the chunk it used. A play that ends
// by itself leaves its entries in place until the channel is reused, stopped or its effect
// unloaded.
struct AudioEngine::Device {
  bool tried = false;
  bool open = false;
  std::string driver;
  std::map<std::string, Mix_Chunk*> effects;
  int channelIds[kChannels] = {};
  Mix_Chunk* channelChunks[kChannels] = {};
  int nextId = 1;
  std::map<std::string, Mix_Music*> music;
  std::string currentMusic;
  bool musicStarted = false;

  ~Device() { close(); }

  // Gives "" or why the device did not open.
  std::string tryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      std::string why = Mix_GetError();
      // Undoes the init above, so that a second try starts the audio subsystem afresh and picks
      // its driver again. The error text is copied first, before this call can change it.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return why;
    }
    Mix_AllocateChannels(kChannels);
    const char* name = SDL_GetCurrentAudioDriver();
    driver = name ? name : "";
    open = true;
    return "";
  }

  // Playback stops before the sounds are freed, and they are freed while the mixer is still open.
  // A device that did not open has nothing to undo.
  void close() {
    if (!open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : effects) Mix_FreeChunk(chunk);
    for (auto& [path, m] : music) Mix_FreeMusic(m);
    effects.clear();
    music.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
  }

  int channelOf(int id) const {
    // Channels without a play hold id 0, so looking up 0 would otherwise match the first of them.
    if (id <= 0) return -1;
    for (int c = 0; c < kChannels; ++c)
      if (channelIds[c] == id) return c;
    return -1;
  }
};

AudioEngine& AudioEngine::instance() {
  static AudioEngine engine;
  return engine;
}

AudioEngine::AudioEngine() : device_(std::make_unique<Device>()) {}
AudioEngine::~AudioEngine() = default;

// Tries once per Device, whatever the outcome; later calls just repeat the answer.
bool AudioEngine::open() {
  Device& d = *device_;
  if (d.tried) return d.open;
  d.tried = true;
  std::string why = d.tryOpen();
  if (!why.empty()) {
    // No sound device here: the dummy driver keeps every call working.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, standIn_.c_str(), SDL_HINT_OVERRIDE);
    const std::string second = d.tryOpen();
    // The hint is only needed while the subsystem starts; resetting it leaves later audio starts
    // to the usual choice of driver.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    // Once per device: open() is not tried again until end().
    if (second.empty())
      core::printInfo("audio: no sound device (%s), playing on the %s driver", why.c_str(), standIn_.c_str());
    else
      core::printInfo("audio: cannot open audio (%s; %s driver: %s), sound is off", why.c_str(), standIn_.c_str(),
                      second.c_str());
  }
  // Volumes may have been set while no device was open, or before end(), so a fresh mixer gets
  // them here.
  if (d.open) {
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    Mix_VolumeMusic(mixerVolume(musicVolume_));
  }
  return d.open;
}

bool AudioEngine::isSilent() const { return device_->tried && !device_->open; }

std::string AudioEngine::driverName() const { return device_->open ? device_->driver : ""; }

// The old Device's destructor closes the mixer. The new one has not been tried, so the next load
// opens audio again, and play ids restart at 1.
void AudioEngine::end() { device_ = std::make_unique<Device>(); }

void AudioEngine::record(std::initializer_list<std::string_view> parts) {
  if (!recording_) return;
  std::string line;
  for (std::string_view part : parts) line += part;
  events_.push_back(std::move(line));
}

std::string AudioEngine::fail(std::string error) {
  lastError_ = error;
  return recordError(std::move(error));
}

std::string AudioEngine::locate(const std::string& path, std::string& error) const {
  std::string full = path.empty() ? "" : FileUtils::instance().fullPathForFilename(path);
  if (full.empty()) error = "audio: no such sound file " + inQuotes(path);
  return full;
}

// The file is looked up before the device is opened, so a missing file is reported even when the
// engine is silent. Failures are not stored, so the next call for that path tries again.
template <class Sound, class LoadFile>
std::string AudioEngine::load(std::map<std::string, Sound*>& sounds, const std::string& path, LoadFile loadFile) {
  if (sounds.count(path)) return "";
  std::string error;
  const std::string full = locate(path, error);
  if (full.empty()) return lastError_ = error;
  if (!open()) return "";
  Sound* sound = loadFile(full.c_str());
  if (!sound) return lastError_ = "audio: cannot load " + inQuotes(path) + ": " + Mix_GetError();
  sounds[path] = sound;
  return "";
}

std::string AudioEngine::recordError(std::string error) {
  if (!error.empty()) record({"error ", error});
  return error;
}

std::string AudioEngine::preloadEffect(const std::string& path) {
  record({"preloadEffect ", path});
  return recordError(load(device_->effects, path, loadChunk));
}

void AudioEngine::unloadEffect(const std::string& path) {
  record({"unloadEffect ", path});
  Device& d = *device_;
  auto it = d.effects.find(path);
  if (it == d.effects.end()) return;
  // The mixer reads a chunk while it plays: stop it before freeing.
  for (int c = 0; c < kChannels; ++c) {
    if (d.channelChunks[c] != it->second) continue;
    Mix_HaltChannel(c);
    // Clearing the pointer matters even for a finished play: a chunk loaded later could get the
    // same address and be mistaken for this one.
    d.channelChunks[c] = nullptr;
    d.channelIds[c] = 0;
  }
  Mix_FreeChunk(it->second);
  d.effects.erase(it);
}

bool AudioEngine::isEffectLoaded(const std::string& path) const { return device_->effects.count(path) > 0; }

int AudioEngine::playEffect(const std::string& path) {
  Device& d = *device_;
  if (const std::string error = load(d.effects, path, loadChunk); !error.empty()) {
    record({"playEffect ", path, " 0"});
    recordError(error);
    return 0;
  }
  auto it = d.effects.find(path);
  if (it == d.effects.end()) {  // silent
    record({"playEffect ", path, " 0"});
    return 0;
  }
  // Takes any free channel, and 0 means no repeats. With all 16 channels busy the mixer gives -1,
  // so the new play fails and the running ones go on.
  const int channel = Mix_PlayChannel(-1, it->second, 0);
  if (channel < 0 || channel >= kChannels) {
    record({"playEffect ", path, " 0"});
    fail("audio: cannot play " + inQuotes(path) + ": " + Mix_GetError());
    return 0;
  }
  Mix_Volume(channel, mixerVolume(effectsVolume_));
  const int id = d.nextId++;
  // Overwrites the id of the play that last used this channel, so that older id no longer finds a
  // channel and cannot stop this play.
  d.channelIds[channel] = id;
  d.channelChunks[channel] = it->second;
  if (recording_) record({"playEffect ", path, " ", std::to_string(id)});
  return id;
}

void AudioEngine::stopEffect(int id) {
  if (recording_) record({"stopEffect ", std::to_string(id)});
  Device& d = *device_;
  const int c = d.channelOf(id);
  if (c < 0) return;
  Mix_HaltChannel(c);
  d.channelIds[c] = 0;
  d.channelChunks[c] = nullptr;
}

bool AudioEngine::isEffectPlaying(int id) const {
  const int c = device_->channelOf(id);
  // A finished play can still have its id on the channel, so the mixer is asked as well.
  return c >= 0 && device_->open && Mix_Playing(c) != 0;
}

void AudioEngine::pauseAllEffects() {
  record({"pauseAllEffects"});
  if (device_->open) Mix_Pause(-1);
}

void AudioEngine::resumeAllEffects() {
  record({"resumeAllEffects"});
  if (device_->open) Mix_Resume(-1);
}

void AudioEngine::setEffectsVolume(float volume) {
  // Clamping lets NaN through, so values that are not finite become 0 first.
  effectsVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (recording_) record({"effectsVolume ", volumeText(effectsVolume_)});
  if (device_->open) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

std::string AudioEngine::preloadBackgroundMusic(const std::string& path) {
  record({"preloadMusic ", path});
  return recordError(load(device_->music, path, Mix_LoadMUS));
}

std::string AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  Device& d = *device_;
  // Loading comes before the halt below, so a missing or undecodable file leaves the current music
  // playing.
  const std::string error = load(d.music, path, Mix_LoadMUS);
  record({"playMusic ", path, loop ? " loop" : " once"});
  if (!error.empty()) return recordError(error);
  auto it = d.music.find(path);
  if (it == d.music.end()) return "";  // silent
  Mix_HaltMusic();
  Mix_VolumeMusic(mixerVolume(musicVolume_));
  if (Mix_PlayMusic(it->second, loop ? -1 : 1) != 0)
    return fail("audio: cannot play " + inQuotes(path) + ": " + Mix_GetError());
  d.currentMusic = path;
  d.musicStarted = true;
  return "";
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
  record({releaseData ? "stopMusic release" : "stopMusic"});
  Device& d = *device_;
  if (!d.open) return;
  Mix_HaltMusic();
  // Only the music last started is freed, after the halt above; other preloaded music stays in the
  // map.
  if (releaseData && !d.currentMusic.empty()) {
    auto it = d.music.find(d.currentMusic);
    if (it != d.music.end()) {
      Mix_FreeMusic(it->second);
      d.music.erase(it);
    }
  }
  d.currentMusic.clear();
  d.musicStarted = false;
}

void AudioEngine::pauseBackgroundMusic() {
  record({"pauseMusic"});
  if (device_->open) Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
  record({"resumeMusic"});
  if (device_->open) Mix_ResumeMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (recording_) record({"musicVolume ", volumeText(musicVolume_)});
  if (device_->open) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

bool AudioEngine::isBackgroundMusicPlaying() const {
  // The started flag is not cleared when music runs out, so the mixer's own answer is what shows a
  // natural end.
  return device_->open && device_->musicStarted && Mix_PlayingMusic() != 0;
}

}  // namespace engine::audio
