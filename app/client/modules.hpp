#pragma once
// Everything the client is made of, registered in one call: the shared
// registries' members, the UI helpers, and each feature's models and views
// (one line per feature side). A new feature adds its two lines here.

namespace client {

// Registers every manager, view and registry member of the client, and the
// error reporting that sends script errors to the server. Without game (the
// editor): no login models or views, no tutorial and no error reporting.
void registerModules(bool game = true);

// Fills the services hub with the UI layer's alerts, toasts, wait spinner
// and music (the app object adds scene entry when it is created).
void installServices();

}  // namespace client
