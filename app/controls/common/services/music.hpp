#pragma once
// Background music and sound effects as models ask for them. The music
// itself follows the views shown; a model only plays effects and turns the
// two switches.

#include <string>

namespace app {

class Music {
 public:
  static constexpr const char* kServiceName = "music";
  virtual ~Music() = default;

  virtual void playEffect(const std::string& path) = 0;
  virtual void enableBgm(bool on) = 0;
  virtual void enableSound(bool on) = 0;
};

}  // namespace app
