#pragma once
// Background music and sound effects. For now only what the door
// transition needs: a one-shot effect by file path, played through the
// audio engine. The full module (music chosen from the running scene's
// views, on/off switches, unloading unused effects) replaces this.

#include <string>

namespace app {

class MusicUtil {
 public:
  static void PlayEffect(const std::string& path);
};

}  // namespace app
