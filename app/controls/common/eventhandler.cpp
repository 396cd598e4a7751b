/*
 * Keeps one process-wide map from event name to listeners, where a listener sits both in an
 * ordered map that drives dispatch and in a key index that serves removal by key. Registration and
 * removal change the two together. Dispatch walks a copy and looks each entry up again before
 * calling it. An event that loses its last entry is erased from the map, so a pointer to its
 * listeners is dead from then on.
 */
#include "app/controls/common/eventhandler.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/staticresets.hpp"
#include "core/whole.hpp"

namespace app {

std::unordered_map<std::string, EventHandler::Listeners> EventHandler::listener;
std::uint16_t EventHandler::keySeq = 0;

namespace {

// Reset leaves this running: an order number in the snapshot of an Execute still under way then
// cannot match a listener registered after the reset.
std::uint64_t g_nextOrder = 0;

std::string wholeSeconds(double t) {
  // Rounds down, so 12.9 gives "12"; a time with no long long form gives "0".
  const std::optional<long long> whole = core::wholeIn<long long>(std::floor(t));
  return whole ? std::to_string(*whole) : "0";
}

EventHandler::Listeners* entriesOf(std::string_view event) {
  auto it = EventHandler::listener.find(std::string(event));
  return it == EventHandler::listener.end() ? nullptr : &it->second;
}

void dropIfEmpty(std::string_view event, const EventHandler::Listeners& l) {
  if (l.byOrder.empty()) EventHandler::listener.erase(std::string(event));
}

}  // namespace

std::string EventHandler::RegisterListener(std::string_view event, core::Ref<core::Callable> handler) {
  keySeq = static_cast<std::uint16_t>(keySeq + 1);
  std::string key = wholeSeconds(serverTime()) + "_" + std::to_string(keySeq);
  if (!handler) return key;  // nothing to call, nothing stored
  // Looked up only after the null check, as operator[] creates the event and would leave it there
  // empty.
  Listeners& l = listener[std::string(event)];
  // A key seen again (the sequence wrapped within one second) takes over
  // its entry, in its place, as a key of a map would.
  auto [it, fresh] = l.byKey.try_emplace(key, g_nextOrder);
  if (fresh) {
    l.byOrder.emplace_hint(l.byOrder.end(), g_nextOrder++, Entry{key, std::move(handler)});
  } else {
    l.byOrder.at(it->second).handler = std::move(handler);
  }
  return key;
}

void EventHandler::UnRegisterListener(std::string_view event, std::string_view key) {
  Listeners* l = entriesOf(event);
  if (!l) return;
  auto it = l->byKey.find(std::string(key));
  if (it == l->byKey.end()) return;
  l->byOrder.erase(it->second);
  l->byKey.erase(it);
  // Comes last, since it may destroy *l.
  dropIfEmpty(event, *l);
}

void EventHandler::UnRegisterListenerByHandler(std::string_view event, const core::Ref<core::Callable>& handler) {
  Listeners* l = entriesOf(event);
  if (!l) return;
  std::erase_if(l->byOrder, [&](const auto& e) {
    if (e.second.handler != handler) return false;
    l->byKey.erase(e.second.key);
    return true;
  });
  dropIfEmpty(event, *l);
}

void EventHandler::Execute(std::string_view event, core::Args args) {
  const Listeners* l = entriesOf(event);
  if (!l) return;
  // Handlers may register and unregister while they run: those added now
  // wait for the next event, those removed now are not called.
  std::vector<std::pair<std::uint64_t, Entry>> snapshot(l->byOrder.begin(), l->byOrder.end());
  for (const auto& [order, e] : snapshot) {
    // Fetched anew each turn: the handler just called may have erased the event.
    const Listeners* live = entriesOf(event);
    if (!live) return;
    auto still = live->byOrder.find(order);
    // The order number alone is not enough. A key taken over keeps its number but gets another
    // handler, which waits for the next event.
    if (still != live->byOrder.end() && still->second.handler == e.handler) e.handler->call(args);
  }
}

void EventHandler::Reset() {
  listener.clear();
  keySeq = 0;
}

[[maybe_unused]] const bool kResetListed = addStaticReset("EventHandler", &EventHandler::Reset);

}  // namespace app
