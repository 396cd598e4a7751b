#pragma once
// The event button's red dot: one rule per event page, read from the
// player-data mirror and the events manager ("activity.activitymgr"); the
// dot shows when some page's rule holds. Without the events manager no
// page exists and the dot stays off.

#include <string>
#include <string_view>

#include "core/host.hpp"
#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace city::eventdot {

inline constexpr const char* kActivityKey = "activity.activitymgr";

// Whether the page of that key has something to take now (server time).
bool PageHasDot(app::MyApp& app, const std::string& acname, double now);
// Some page of GetActivityList has a dot.
bool AnyDot(app::MyApp& app, double now);
// The events manager's method; an events manager without it (an older or a
// partial one) answers nothing, with an info line. Any other error of the
// call reaches the error hook, and the answer is nothing.
core::Value Ask(core::HostObject& acts, std::string_view method, core::Args args = {});

}  // namespace city::eventdot
