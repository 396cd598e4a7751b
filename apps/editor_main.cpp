// The editor's entry: parses the options and hands them to the editor
// library (editor/), which runs the client's start-up as the editor.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/client/options.hpp"
#include "editor/editorrun.hpp"

namespace {

// The self-checks' names come from the editor's table of checks.
std::string usage() {
  return "usage: editor [options]\n"
         "  --root FOLDER      the game's files (default: the current folder)\n"
         "  --headless         draw off-screen even when a display exists\n"
         "  --frames N         stop after N frames (default: when the window is closed;\n"
         "                     off-screen, after 900 frames)\n"
         "  --screenshot FILE  save the last frame as a PNG\n"
         "  --set KEY=VALUE    a setting for this run; may be repeated\n"
         "                     (WORKING_PATH=FOLDER/, EXPORT_PATH=FOLDER/: the work and export folders)\n"
         "  --press NAME[:N]   tap the button of that name (with :N the Nth so named) once\n"
         "                     it shows; repeatable: the buttons are tapped in the order given\n"
         "  --page NAME        show that page in place of the page bar (\"buff edit\", ...)\n"
         "  --check NAME       run a self-check (" +
         editor::checkNames() +
         ")\n"
         "                     after the first scene, then stop; exit code 1 after a FAIL\n"
         "  --help             show this text\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string usageText = usage();
  // --page and --check are the editor's own; the rest are the client's.
  std::string page, check;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "--check") == 0) {
      if (i + 1 >= argc || !editor::knownCheck(argv[i + 1])) {
        std::fprintf(stderr, "editor: --check needs %s\n%s", editor::checkNames().c_str(), usageText.c_str());
        return 2;
      }
      check = argv[++i];
      continue;
    }
    if (i > 0 && std::strcmp(argv[i], "--page") == 0) {
      if (i + 1 >= argc || !editor::knownPage(argv[i + 1])) {
        std::fprintf(stderr, "editor: --page needs the name of a page of the page table\n%s", usageText.c_str());
        return 2;
      }
      page = argv[++i];
      continue;
    }
    args.push_back(argv[i]);
  }
  client::RunOptions options;
  switch (
      client::parseOptions(static_cast<int>(args.size()), args.data(), options, {"editor", usageText.c_str(), false})) {
    case client::Parsed::Help: std::fputs(usageText.c_str(), stdout); return 0;
    case client::Parsed::Bad:
    case client::Parsed::ListViews:  // the game's only: never parsed here
      return 2;
    case client::Parsed::Run: break;
  }
  return editor::run(std::move(options), page, check);
}
