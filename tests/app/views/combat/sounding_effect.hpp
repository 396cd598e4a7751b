#pragma once
// What a battle's sounds reach: the client's own music service over a
// recording audio engine, and a field effect whose animation calls for a
// sound ("boom") early on, so a scene can be made to play one.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls/component/musicservice.hpp"
#include "app/controls/component/musicutil.hpp"
#include "engine/audio/audio_engine.hpp"

namespace combatviewtest {

// The effect the sounding animation below plays.
inline constexpr int kSoundingEffect = 990;
inline constexpr const char* kSoundingEffectSound = "audio/sound/combat/effect/boom.mp3";

// Writes effect 990: the shipped effect 100 with a sound event at 0.1 s of
// its "Effect" animation. write(name, bytes) puts a file below the game
// folder.
template <class Write>
void writeSoundingEffect(Write write) {
  const auto read = [](const std::string& name) {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/res/skeleton/effect/100/" + name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  };
  std::string json = read("skeleton.json");
  json.insert(json.find("\"animations\""), "\"events\": {\"sound\": {}},\n");
  json.insert(json.find("\"Effect\": {") + 11,
              "\"events\": [{\"time\": 0.1, \"name\": \"sound\", \"string\": \"boom\"}],\n");
  write("skeleton/effect/990/skeleton.json", json);
  for (const char* part : {"skeleton.atlas", "skeleton.png"})
    write(std::string("skeleton/effect/990/") + part, read(part));
}

// The real music service, installed for the object's life, and the effects
// the audio engine was asked to play meanwhile.
class RealMusic {
 public:
  RealMusic() {
    app::MusicUtil::Reset();
    app::installMusicService();
    audio().setRecording(true);
    audio().clearEvents();
  }
  ~RealMusic() {
    audio().setRecording(false);
    audio().clearEvents();
    app::MusicUtil::Reset();
  }
  RealMusic(const RealMusic&) = delete;
  RealMusic& operator=(const RealMusic&) = delete;

  // The paths of the effects played, in order.
  std::vector<std::string> played() const {
    std::vector<std::string> paths;
    for (const std::string& e : audio().events()) {
      if (e.rfind("playEffect ", 0) != 0) continue;
      const std::string rest = e.substr(11);
      paths.push_back(rest.substr(0, rest.find(' ')));
    }
    return paths;
  }
  void forget() { audio().clearEvents(); }

 private:
  static engine::audio::AudioEngine& audio() { return engine::audio::AudioEngine::instance(); }
};

}  // namespace combatviewtest
