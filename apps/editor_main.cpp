// The editor's entry: parses the options and hands them to the editor
// library (editor/), which runs the client's start-up as the editor.

#include <cstdio>

#include "app/client/options.hpp"
#include "editor/editorrun.hpp"

namespace {

const char kUsage[] =
    "usage: editor [options]\n"
    "  --root FOLDER      the game's files (default: the current folder)\n"
    "  --headless         draw off-screen even when a display exists\n"
    "  --frames N         stop after N frames (default: when the window is closed;\n"
    "                     off-screen, after 900 frames)\n"
    "  --screenshot FILE  save the last frame as a PNG\n"
    "  --set KEY=VALUE    a setting for this run; may be repeated\n"
    "                     (WORKING_PATH=FOLDER/, EXPORT_PATH=FOLDER/: the work and export folders)\n"
    "  --press NAME[:N]   tap the button of that name (with :N the Nth so named) once\n"
    "                     it shows; repeatable: the buttons are tapped in the order given\n"
    "  --help             show this text\n";

}  // namespace

int main(int argc, char** argv) {
  client::RunOptions options;
  switch (client::parseOptions(argc, argv, options, {"editor", kUsage, false})) {
    case client::Parsed::Help: std::fputs(kUsage, stdout); return 0;
    case client::Parsed::Bad: return 2;
    case client::Parsed::Run: break;
  }
  return editor::run(std::move(options));
}
