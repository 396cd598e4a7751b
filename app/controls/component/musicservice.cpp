/*
 * Forwards the Music interface to MusicUtil's static functions, so the installed object holds no
 * state and the switches stay in one place.
 */
#include "app/controls/component/musicservice.hpp"

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/musicutil.hpp"

namespace app {
namespace {

class UtilMusic final : public Music {
 public:
  void playEffect(const std::string& path) override { MusicUtil::PlayEffect(path); }
  void enableBgm(bool on) override { MusicUtil::EnableBGM(on); }
  void enableSound(bool on) override { MusicUtil::EnableSound(on); }
};

}  // namespace

void installMusicService() {
  // Static, so the object outlives this call.
  static UtilMusic music;
  installService<Music>(music);
}

}  // namespace app
