#include "app/controls/common/eventhandler.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/app_host.hpp"

namespace app {

std::unordered_map<std::string, std::vector<EventHandler::Entry>> EventHandler::listener;
std::uint16_t EventHandler::keySeq = 0;

namespace {

std::string wholeSeconds(double t) {
  if (!std::isfinite(t)) return "0";
  return std::to_string(static_cast<long long>(std::floor(t)));
}

std::vector<EventHandler::Entry>* entriesOf(std::string_view event) {
  auto it = EventHandler::listener.find(std::string(event));
  return it == EventHandler::listener.end() ? nullptr : &it->second;
}

}  // namespace

std::string EventHandler::RegisterListener(std::string_view event, core::Ref<core::Callable> handler) {
  keySeq = static_cast<std::uint16_t>(keySeq + 1);
  std::string key = wholeSeconds(serverTime()) + "_" + std::to_string(keySeq);
  if (!handler) return key;  // nothing to call, nothing stored
  auto& entries = listener[std::string(event)];
  // A key seen again (the sequence wrapped within one second) takes over
  // its entry, as a key of a map would.
  auto same = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; });
  if (same != entries.end())
    same->handler = std::move(handler);
  else
    entries.push_back({key, std::move(handler)});
  return key;
}

void EventHandler::UnRegisterListener(std::string_view event, std::string_view key) {
  auto* entries = entriesOf(event);
  if (!entries) return;
  std::erase_if(*entries, [&](const Entry& e) { return e.key == key; });
  if (entries->empty()) listener.erase(std::string(event));
}

void EventHandler::UnRegisterListenerByHandler(std::string_view event, const core::Ref<core::Callable>& handler) {
  auto* entries = entriesOf(event);
  if (!entries) return;
  std::erase_if(*entries, [&](const Entry& e) { return e.handler == handler; });
  if (entries->empty()) listener.erase(std::string(event));
}

void EventHandler::Execute(std::string_view event, core::Args args) {
  auto* entries = entriesOf(event);
  if (!entries) return;
  // Handlers may register and unregister while they run: those added now
  // wait for the next event, those removed now are not called.
  const std::vector<Entry> snapshot = *entries;
  for (const Entry& e : snapshot) {
    auto* live = entriesOf(event);
    if (!live) return;
    bool registered = std::any_of(live->begin(), live->end(),
                                  [&](const Entry& x) { return x.key == e.key && x.handler == e.handler; });
    if (registered && e.handler) e.handler->call(args);
  }
}

void EventHandler::Reset() {
  listener.clear();
  keySeq = 0;
}

}  // namespace app
