// The game client's entry: parses the options and hands them to the
// client library (app/client), which puts the client together and runs it.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/client/run.hpp"
#include "app/client/unattended.hpp"
#include "update/updaterun.hpp"

namespace {

const char kUsage[] =
    "usage: client [options]\n"
    "  --root FOLDER      the game's files (default: the current folder)\n"
    "  --headless         draw off-screen even when a display exists\n"
    "  --frames N         stop after N frames (default: when the window is closed;\n"
    "                     off-screen, after 900 frames)\n"
    "  --screenshot FILE  save the last frame as a PNG\n"
    "  --shots DIR        save a PNG of every scene entered into DIR\n"
    "  --developer        a developer run\n"
    "  --fake-channel NAME  with --developer: a scripted stand-in for channel NAME's SDK\n"
    "  --set KEY=VALUE    a setting for this run; may be repeated\n"
    "                     (UPDATE_PACKAGE_URL=URL: the hot update's server)\n"
    "  --press NAME[:N]   tap the button of that name (with :N the Nth so named) once\n"
    "                     it shows (unattended runs); repeatable: the buttons are\n"
    "                     tapped in the order given\n"
    "  --shots-at F,...   save a PNG of frames F, ... (into --shots, else here)\n"
    "  --battle MSG,ID    with --developer: send that battle start request once logged in\n"
    "  --help             show this text\n";

enum class Parsed { Run, Help, Bad };

Parsed bad(const std::string& message) {
  std::fprintf(stderr, "client: %s\n%s", message.c_str(), kUsage);
  return Parsed::Bad;
}

Parsed parse(int argc, char** argv, client::RunOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // The value of an option that takes one.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      return Parsed::Help;
    } else if (a == "--root") {
      if (!value(o.root)) return bad("--root needs a folder");
    } else if (a == "--frames") {
      if (!value(v)) return bad("--frames needs a number");
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (*end != '\0' || n < 0 || n > 1000000) return bad("--frames takes a whole number from 0 to 1000000");
      o.frames = static_cast<int>(n);
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return bad("--screenshot needs a file name");
    } else if (a == "--shots") {
      if (!value(o.shots)) return bad("--shots needs a folder");
    } else if (a == "--press") {
      if (!value(v)) return bad("--press needs a button name");
      o.press.push_back(v);
    } else if (a == "--shots-at") {
      if (!value(v)) return bad("--shots-at needs frame numbers");
      const std::optional<std::vector<int>> frames = client::parseFrames(v);
      if (!frames) return bad("--shots-at takes frame numbers from 1, separated by commas");
      o.shotsAt = *frames;
    } else if (a == "--battle") {
      if (!value(o.battle)) return bad("--battle needs MSG,ID");
      if (!client::parseBattle(o.battle)) return bad("--battle takes a message name and a building id: MSG,ID");
    } else if (a == "--developer") {
      o.developer = true;
    } else if (a == "--fake-channel") {
      if (!value(o.fakeChannel)) return bad("--fake-channel needs a channel name");
    } else if (a == "--set") {
      if (!value(v)) return bad("--set needs KEY=VALUE");
      const std::size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) return bad("--set takes KEY=VALUE, not \"" + v + "\"");
      o.settings.push_back({v.substr(0, eq), v.substr(eq + 1)});
    } else {
      return bad("unknown option \"" + a + "\"");
    }
  }
  if (!o.fakeChannel.empty() && !o.developer) return bad("--fake-channel needs --developer");
  if (!o.battle.empty() && !o.developer) return bad("--battle needs --developer");
  if (!o.screenshot.empty() && o.frames == 0) return bad("--screenshot needs at least one frame");
  return Parsed::Run;
}

}  // namespace

int main(int argc, char** argv) {
  client::RunOptions options;
  switch (parse(argc, argv, options)) {
    case Parsed::Help: std::fputs(kUsage, stdout); return 0;
    case Parsed::Bad: return 2;
    case Parsed::Run: break;
  }
  // The hot update runs first; it reads its server before the settings
  // file, which belongs to the game.
  std::string updateUrl;
  for (const client::Setting& s : options.settings)
    if (s.key == "UPDATE_PACKAGE_URL") updateUrl = s.value;
  options.beforeGame = [updateUrl](std::function<void()> startGame) {
    if (!update::hasUpdateServer(updateUrl)) {
      std::fputs("client: no update server is known; the game starts without a hot update\n", stderr);
      startGame();
      return;
    }
    update::run(update::defaultEnv(std::move(startGame), updateUrl));
  };
  const int status = client::run(options);
  update::reset();
  return status;
}
