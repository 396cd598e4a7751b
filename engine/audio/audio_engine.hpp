#pragma once
// Background music and sound effects through SDL2_mixer, for the whole
// program; main thread only. File names go through the search paths.
//
// The device opens on first use. When no sound device opens, SDL's "dummy"
// driver stands in (everything plays, nothing is heard); when even that
// fails the engine stays silent: calls do nothing but keep their settings,
// and the failure is reported once as an info line.
//
// File errors (a missing or undecodable file) are returned, never logged:
// the callers have their own reports for them.

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

class AudioEngine {
 public:
  static AudioEngine& instance();
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // Opens the device if it is not open yet; false when silent.
  bool open();
  bool isSilent() const;
  // The driver in use ("dummy" when standing in), "" when silent or closed.
  std::string driverName() const;
  // Stops everything, frees every sound and closes the device; the next
  // call opens it again. Volumes and the event log are kept.
  void end();

  // Effects. Gives the error naming the file, or "".
  std::string preloadEffect(const std::string& path);
  // Stops the effect where it plays and frees it.
  void unloadEffect(const std::string& path);
  bool isEffectLoaded(const std::string& path) const;
  // Plays once (preloading it when needed) at the effects volume. Gives the
  // play's id (from 1), or 0 when nothing plays; lastError() says why.
  int playEffect(const std::string& path);
  // Stops that play; a finished or unknown id does nothing.
  void stopEffect(int id);
  bool isEffectPlaying(int id) const;
  void pauseAllEffects();
  void resumeAllEffects();
  // 0 to 1; for the effects playing and those to come.
  void setEffectsVolume(float volume);
  float getEffectsVolume() const { return effectsVolume_; }

  // Music: one at a time. Gives the error naming the file, or "".
  std::string preloadBackgroundMusic(const std::string& path);
  std::string playBackgroundMusic(const std::string& path, bool loop = false);
  // With releaseData, the music's decoded data is freed too.
  void stopBackgroundMusic(bool releaseData = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  // 0 to 1.
  void setBackgroundMusicVolume(float volume);
  float getBackgroundMusicVolume() const { return musicVolume_; }
  // True from a play until its stop or its end (paused music counts).
  bool isBackgroundMusicPlaying() const;

  // The error of the last call that failed.
  const std::string& lastError() const { return lastError_; }

  // Test seam: with recording on, every call appends one line ("playEffect
  // a.wav 3", "musicVolume 0.5", "error ..."), whether or not a device is
  // open. Off by default.
  void setRecording(bool on) { recording_ = on; }
  const std::vector<std::string>& events() const { return events_; }
  void clearEvents() { events_.clear(); }
  // The driver tried when no device opens (tests name one that cannot
  // open, to see the silent engine).
  void setStandInDriver(std::string name) { standIn_ = std::move(name); }

 private:
  AudioEngine();
  struct Device;
  // The parts as one line, when recording; nothing is built otherwise.
  void record(std::initializer_list<std::string_view> parts);
  std::string fail(std::string error);
  // The full path of an existing file, or "" with the error set.
  std::string locate(const std::string& path, std::string& error) const;
  // Loads path into the device's sounds unless it is there; gives the error
  // (also kept as lastError) or "". Records nothing: each caller has its line.
  template <class Sound, class LoadFile>
  std::string load(std::map<std::string, Sound*>& sounds, const std::string& path, LoadFile loadFile);
  // Records the error line when there is one; gives the error.
  std::string recordError(std::string error);

  std::unique_ptr<Device> device_;
  float effectsVolume_ = 1;
  float musicVolume_ = 1;
  std::string standIn_ = "dummy";
  bool recording_ = false;
  std::vector<std::string> events_;
  std::string lastError_;
};

}  // namespace engine::audio
