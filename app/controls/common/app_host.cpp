/*
 * Holds one process-wide host pointer, which it does not own, and a replaceable clock that falls
 * back to device seconds while no source is set.
 */
#include "app/controls/common/app_host.hpp"

#include <utility>

#include "engine/clock.hpp"

namespace app {
namespace {
AppHost* g_host = nullptr;
// Built on first use, so static initialisers elsewhere may already call it.
std::function<double()>& timeSource() {
  static std::function<double()> f;
  return f;
}
}  // namespace

AppHost* appHost() { return g_host; }
void setAppHost(AppHost* host) { g_host = host; }

double serverTime() {
  if (timeSource()) return timeSource()();
  return static_cast<double>(engine::deviceSeconds());
}
void setServerTimeSource(std::function<double()> source) { timeSource() = std::move(source); }

}  // namespace app
