#pragma once
// The event button's red dot: one rule per event page, read from the
// player-data mirror and the events manager; the dot shows when some page's
// rule holds. Without the events manager no page exists and the dot stays
// off.

#include <string>

namespace app {
class MyApp;
}

namespace city::eventdot {

// Whether the page of that key has something to take now (server time).
bool PageHasDot(app::MyApp& app, const std::string& acname, double now);
// Some page of GetActivityList has a dot.
bool AnyDot(app::MyApp& app, double now);

}  // namespace city::eventdot
