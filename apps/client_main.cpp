// The game client's entry: parses the options and hands them to the
// client library (app/client), which puts the client together and runs it.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/client/modules.hpp"
#include "app/client/options.hpp"
#include "app/client/run.hpp"
#include "app/client/unattended.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "update/updaterun.hpp"

namespace {

// Turns the command line into one client run and its exit status. main fills a RunOptions through
// parseOptions, and three of the four outcomes end there: the help text, status 2 for bad options,
// or the list of views. For a real run it adds a beforeGame step, which chooses between the hot
// update and starting the game at once, and passes the options to client::run. The usage text is
// both given to parseOptions and printed for help, so a change to the options has to be matched
// here.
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
    "  --press @NAME[:N]  the same for the Nth shown node of that name, whatever its kind,\n"
    "                     tapped at the middle of what it shows (a table's cell, a map's\n"
    "                     marker)\n"
    "  --press NAME[TEXT] the match nearest a shown text beginning with TEXT\n"
    "  --press NAME#ID    the match inside the map marker of record ID (a war city,\n"
    "                     a roadblock)\n"
    "  --drag DX,DY       in its turn among the presses, drag the shown map DX,DY design\n"
    "                     units with one finger, from where no button takes the touch\n"
    "  --scroll NAME[:N]  in its turn among the presses, jump the Nth shown list of that\n"
    "                     name (or held by a node of that name) to its end; NAME,start\n"
    "                     to its start, NAME,back back to where its last scroll began\n"
    "  --fingers N        in its turn among the presses, put N fingers (1 to 10) down at\n"
    "                     once on the screen's middle and lift them: three times 4 opens\n"
    "                     the debug overlay\n"
    "  --type TEXT        in its turn among the presses, type TEXT into the text field that\n"
    "                     has the keyboard (a press on it gives it) and press return\n"
    "  --shots-at F,...   save a PNG of frames F, ... (into --shots, else here)\n"
    "  --battle MSG,ID    with --developer: send that battle start request once logged in\n"
    "  --list-views       print the name of every view the game registers, one a line,\n"
    "                     sorted, and exit\n"
    "  --help             show this text\n";

// The views as createView takes their names: below the game's views root.
int listViews() {
  // This path returns without reaching client::run, so the modules are registered here, before the
  // catalog is read.
  client::registerModules();
  const std::string root = "app.views.";
  // The prefix test compares the first 10 characters, so a path shorter than the root cannot
  // match. "app.views.worldmap.Main" is printed as "worldmap.Main"; a path outside the root is
  // skipped. The order is the one viewPaths gives.
  for (const std::string& path : app::ModuleCatalog::instance().viewPaths())
    if (path.compare(0, root.size(), root) == 0) std::printf("%s\n", path.c_str() + root.size());
  // Flushing here makes a failed write, such as a full disk, show up as status 1 instead of a cut
  // list that reports success.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Whole lines: the log is read line by line, and the sound and graphics
  // libraries write to the same stream's neighbour unbuffered.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  client::RunOptions options;
  switch (client::parseOptions(argc, argv, options, {"client", kUsage})) {
    case client::Parsed::Help: std::fputs(kUsage, stdout); return 0;
    case client::Parsed::Bad: return 2;
    case client::Parsed::ListViews: return listViews();
    case client::Parsed::Run: break;
  }
  // The hot update runs first; it reads its server before the settings
  // file, which belongs to the game.
  std::string updateUrl;
  // The loop does not stop at the first match, so the last of several UPDATE_PACKAGE_URL settings
  // wins. With none the URL stays empty, and hasUpdateServer still decides below.
  for (const client::Setting& s : options.settings)
    if (s.key == "UPDATE_PACKAGE_URL") updateUrl = s.value;
  // The callback keeps its own copy of the URL and so does not depend on the local variable.
  // Without a server it calls startGame itself.
  options.beforeGame = [updateUrl](std::function<void()> startGame) {
    if (!update::hasUpdateServer(updateUrl)) {
      std::fputs("client: no update server is known; the game starts without a hot update\n", stderr);
      startGame();
      return;
    }
    // startGame is moved into the environment here, so this callback must not call it afterwards.
    update::run(update::defaultEnv(std::move(startGame), updateUrl));
  };
  // The status is kept across update::reset, which waits until the run has returned because the
  // update is started from within it.
  const int status = client::run(options);
  update::reset();
  return status;
}
