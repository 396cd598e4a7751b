#pragma once
// The names the game's data functions may read besides the interpreter's
// built-ins, and the modules they may require. The interpreter knows only
// the names registered here; the app registers them at start-up, before any
// data function is compiled.

namespace app {

// Registers every name and path of the tables (again: no change).
void registerScriptHosts();

}  // namespace app
