#include "app/controls/component/bindstate.hpp"

#include <memory>
#include <unordered_map>

namespace app::ViewUtil {
namespace {

std::unordered_map<const engine::Node*, std::unique_ptr<BindState>>& states() {
  // Never destroyed: nodes released at exit still find the map.
  static auto* map = new std::unordered_map<const engine::Node*, std::unique_ptr<BindState>>();
  return *map;
}

void forget(const engine::Node* node) {
  auto& map = states();
  auto it = map.find(node);
  if (it == map.end()) return;
  // Out of the map before it is destroyed: its fields may hold the last
  // references of other nodes, whose own states then go the same way.
  std::unique_ptr<BindState> gone = std::move(it->second);
  map.erase(it);
}

}  // namespace

void whenNodeDestroyed(engine::Node& node, std::function<void()> fn) {
  auto gone = std::make_shared<OnDestroy>(std::move(fn));
  // The exit event is the cheapest to ride on: the handler does nothing.
  node.addHandler(engine::Node::Event::Exit, [gone] {});
}

BindState* findBindState(const engine::Node* node) {
  auto& map = states();
  auto it = map.find(node);
  return it == map.end() ? nullptr : it->second.get();
}

BindState& bindState(engine::Node& node) {
  auto& map = states();
  auto it = map.find(&node);
  if (it != map.end()) return *it->second;
  BindState& s = *map.emplace(&node, std::make_unique<BindState>()).first->second;
  whenNodeDestroyed(node, [n = &node] { forget(n); });
  return s;
}

}  // namespace app::ViewUtil
