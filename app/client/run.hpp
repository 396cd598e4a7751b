#pragma once
// One run of the client: the search paths, every module registered, the
// services hub filled, the settings applied, the app object created and
// the frame loop until the window closes, the frame limit is reached or
// the game ends itself.

#include <functional>
#include <string>
#include <vector>

#include "core/table.hpp"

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

  // What makes this program the game or another one on the same start-up
  // (the editor): its name in messages, its settings file, its screen, what
  // it registers, and its app object's configuration.
  std::string program = "client";
  std::string settingsFile = "res/config.json";
  int screenWidth = 1136, screenHeight = 640;
  // Instead of registerModules() and installServices().
  std::function<void()> registration;
  // Runs once the settings are applied, before the app object is created.
  std::function<void()> afterSettings;
  // The app object's configuration (defaultSceneName and the like).
  core::Ref<core::Table> appConfig;
};

// The download folder of the hot update below the writable folder; it
// leads the search paths.
constexpr const char* kDownloadFolder = "tolvupdate";

// Long enough for a login against a local server.
constexpr int kHeadlessFrames = 900;

// The process's exit code: 0, or 1 after a reported failure.
int run(const RunOptions& options);

// The same run with its frames stepped by drive instead of the loop: drive
// gets a step that runs one frame, as soon as called (no pacing to the wall
// clock), and returns false once the run is over (the frame limit, the quit
// event, the game's end). The run ends when drive returns.
using Drive = std::function<void(const std::function<bool()>& step)>;
int run(const RunOptions& options, const Drive& drive);

}  // namespace client
