#include "app/controls/component/musicutil.hpp"

#include "engine/audio/audio_engine.hpp"

namespace app {

void MusicUtil::PlayEffect(const std::string& path) { engine::audio::AudioEngine::instance().playEffect(path); }

}  // namespace app
