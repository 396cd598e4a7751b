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

// Held by a handler of the node; the node's handlers die with the node.
struct Forget {
  explicit Forget(const engine::Node* n) : node(n) {}
  Forget(const Forget&) = delete;
  Forget& operator=(const Forget&) = delete;
  ~Forget() {
    auto& map = states();
    auto it = map.find(node);
    if (it == map.end()) return;
    // Out of the map before it is destroyed: its fields may hold the last
    // references of other nodes, whose own states then go the same way.
    std::unique_ptr<BindState> gone = std::move(it->second);
    map.erase(it);
  }
  const engine::Node* node;
};

}  // namespace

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
  auto forget = std::make_shared<Forget>(&node);
  // The exit event is the cheapest to ride on: it does nothing.
  node.addHandler(engine::Node::Event::Exit, [forget] {});
  return s;
}

}  // namespace app::ViewUtil
