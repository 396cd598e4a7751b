#pragma once
// Everything the client is made of, registered in one call: the shared
// registries' members, the UI helpers, and each feature's models and views
// (one line per feature side). A new feature adds its models' line to
// models.cpp and its views' line to modules.cpp.

namespace client {

// Registers every manager, view and registry member of the client, and the
// error reporting that sends script errors to the server. Without game (the
// editor): no login models or views, no tutorial and no error reporting.
void registerModules(bool game = true);

// The part of registerModules before the features' views: the shared
// registries' members, the UI helpers and every feature's models. A program
// that drives only the models (the player-data fuzzer) registers this, so
// the views' code is not linked into it.
void registerModels(bool game = true);

// Fills the services hub with the UI layer's alerts, toasts, wait spinner
// and music (the app object adds scene entry when it is created).
void installServices();

}  // namespace client
