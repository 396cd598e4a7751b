#pragma once
// The services a fuzz target's app runs with where the game shows or plays
// something: a spinner that only counts and music that plays nothing.

#include <string>

#include "app/controls/common/services/music.hpp"
#include "app/controls/common/services/waitspinner.hpp"

namespace fuzzing {

class QuietSpinner final : public app::WaitSpinner {
 public:
  void start(const std::string&) override { ++open_; }
  void stop(const std::string&) override { open_ = open_ > 0 ? open_ - 1 : 0; }
  bool isWaiting() const override { return open_ > 0; }

 private:
  int open_ = 0;
};

class QuietMusic final : public app::Music {
 public:
  void playEffect(const std::string&) override {}
  void enableBgm(bool) override {}
  void enableSound(bool) override {}
};

}  // namespace fuzzing
