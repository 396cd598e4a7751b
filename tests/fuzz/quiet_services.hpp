#pragma once
// The services a fuzz target's app runs with where the game shows or plays
// something: a spinner that only counts and music that plays nothing.

#include <string>

#include "app/controls/common/services/music.hpp"
#include "app/controls/common/services/waitspinner.hpp"
#include "core/log.hpp"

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

// FUZZ_ERROR_LINES=FILE: every error line an input reaches is appended to
// FILE the first time its shape is seen (runs of digits read as one "N"),
// shape and line separated by a tab, so a run's file lists each kind once.
class ErrorLines {
 public:
  ErrorLines() {
    const char* path = std::getenv("FUZZ_ERROR_LINES");
    if (!path || !*path) return;
    file_ = std::fopen(path, "a");
    if (!file_) return;
    sink_ = core::addLogSink([this](core::LogLevel level, std::string_view line) {
      if (level == core::LogLevel::Error) note(line);
    });
  }
  ~ErrorLines() {
    if (sink_ >= 0) core::removeLogSink(sink_);
    if (file_) std::fclose(file_);
  }
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;

 private:
  void note(std::string_view line) {
    std::string shape;
    for (std::size_t i = 0; i < line.size() && shape.size() < 160; ++i) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (std::isdigit(c)) {
        if (shape.empty() || shape.back() != 'N') shape += 'N';
        continue;
      }
      shape += c == '\t' || c == '\n' ? ' ' : static_cast<char>(c);
    }
    if (!seen_.insert(shape).second) return;
    const std::string_view example = line.substr(0, 400);
    std::fprintf(file_, "%s\t%.*s\n", shape.c_str(), static_cast<int>(example.size()), example.data());
    std::fflush(file_);
  }

  std::FILE* file_ = nullptr;
  int sink_ = -1;
  std::set<std::string> seen_;
};

}  // namespace fuzzing
