#pragma once
// What the editor build adds to error handling: a trace for the error hook
// (the place that raised the error and the boundary that caught it) and a
// printError that raises after logging, so the reporting operation stops.

#include <string>

namespace core {

// While the error hook runs: "stack traceback:" and a line for the raising
// place (when the error was raised by core::raise) and one for the place
// that reported it; outside the hook, the trace of the last report.
const std::string& errorTrace();

// The editor build: after logging, core::printError and the battle's
// printError raise a ScriptError with the formatted text.
void setPrintErrorRaises(bool on);
bool printErrorRaises();

}  // namespace core
