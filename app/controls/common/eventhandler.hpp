#pragma once
// Listeners of named events, each under a key by which it can be removed.
// Handlers of an event run in the order they were registered.

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/callable.hpp"
#include "core/value.hpp"

namespace app {

class EventHandler {
 public:
  struct Entry {
    std::string key;
    core::Ref<core::Callable> handler;
  };
  // One event's entries: in registration order, and indexed by key.
  struct Listeners {
    std::map<std::uint64_t, Entry> byOrder;
    std::unordered_map<std::string, std::uint64_t> byKey;
  };

  static std::unordered_map<std::string, Listeners> listener;
  // The last sequence number used; 16 bits, wrapping.
  static std::uint16_t keySeq;

  // Key: server time in whole seconds, "_", the next sequence number.
  static std::string RegisterListener(std::string_view event, core::Ref<core::Callable> handler);
  static void UnRegisterListener(std::string_view event, std::string_view key);
  // Removes every entry of the event holding this very handler.
  static void UnRegisterListenerByHandler(std::string_view event, const core::Ref<core::Callable>& handler);
  static void Execute(std::string_view event, core::Args args = {});

  template <class... A>
  requires(sizeof...(A) > 0 &&
           (std::constructible_from<core::Value, A> && ...)) static void Execute(std::string_view event, A&&... a) {
    const core::Value argv[] = {core::Value(std::forward<A>(a))...};
    Execute(event, core::Args(argv, sizeof...(A)));
  }

  // Forgets every listener and restarts the sequence (tests).
  static void Reset();
};

}  // namespace app
