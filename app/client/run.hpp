#pragma once
// One run of the client: the search paths, every module registered, the
// services hub filled, the settings applied, the app object created and
// the frame loop until the window closes, the frame limit is reached or
// the game ends itself.

#include <functional>
#include <string>
#include <vector>

namespace client {

struct Setting {
  std::string key;
  std::string value;
};

struct RunOptions {
  std::string root = ".";
  int frames = -1;  // not given
  bool headless = false;
  std::string screenshot;
  std::string shots;
  bool developer = false;
  std::string fakeChannel;         // developer runs: the channel of a scripted SDK stand-in
  std::vector<Setting> settings;   // over the settings file, in order
  std::vector<std::string> press;  // in the order given
  std::vector<int> shotsAt;        // frames whose picture goes into shots (or .)
  std::string battle;              // developer runs: "MSG,ID", a battle start request
  // Runs first, on the running frame loop, and calls startGame when the
  // game may start (the hot update); without it the game starts at once.
  std::function<void(std::function<void()> startGame)> beforeGame;
};

// The download folder of the hot update below the writable folder; it
// leads the search paths.
constexpr const char* kDownloadFolder = "tolvupdate";

// Long enough for a login against a local server.
constexpr int kHeadlessFrames = 900;

// The process's exit code: 0, or 1 after a reported failure.
int run(const RunOptions& options);

}  // namespace client
