#pragma once
// The command line of the programs built on the client's start-up: the
// client's options, read into RunOptions. Programs other than the game
// (the editor) take the common ones only.

#include "app/client/run.hpp"

namespace client {

// ListViews: --list-views, the game's only (the caller registers the modules
// and prints the views instead of running).
enum class Parsed { Run, Help, Bad, ListViews };

struct Program {
  const char* name;   // in messages: "client: --root needs a folder"
  const char* usage;  // printed after a bad option
  // --shots, --shots-at, --drag, --scroll, --fingers, --type, --battle, --developer, --fake-channel, --list-views.
  bool gameOptions = true;
};

// Bad: the reason and the usage are printed to stderr.
Parsed parseOptions(int argc, char** argv, RunOptions& options, const Program& program);

}  // namespace client
