#pragma once
// What binding keeps on a node: its named fields (bound nodes, array
// fields, operations put onto it), its marks _bindName and _bindAryIdx and
// its update rules _bindUpdate. The state lives exactly as long as the
// node: it rides on one of the node's own handlers, so it goes when the
// node is destroyed and never outlives it at a reused address.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/table.hpp"
#include "engine/node.hpp"

namespace app::ViewUtil {

// One update rule written by a "$" segment.
struct UpdateRule {
  std::string tag;
  std::string funcName;
  std::vector<std::string> param;  // argument specs, one argument each
};

struct BindState {
  // Text keys: a node (host value), an array field (table of nodes by
  // index) or an operation (callable). Null until the first field.
  core::Ref<core::Table> fields;
  std::optional<std::string> bindName;  // _bindName
  std::optional<double> bindAryIdx;     // _bindAryIdx
  std::vector<UpdateRule> rules;        // _bindUpdate, in the order written
  bool viewOperations = false;          // the common view operations were given

  core::Table& fieldTable() {
    if (!fields) fields = core::Table::make();
    return *fields;
  }
};

// Runs fn when the last copy of the holder goes. Held by one of a node's
// handlers, it goes when the node is destroyed, with or without a cleanup
// before.
struct OnDestroy {
  explicit OnDestroy(std::function<void()> f) : fn(std::move(f)) {}
  OnDestroy(const OnDestroy&) = delete;
  OnDestroy& operator=(const OnDestroy&) = delete;
  ~OnDestroy() {
    if (fn) fn();
  }
  std::function<void()> fn;
};

// Runs fn when the node is destroyed (a cleanup does not count).
void whenNodeDestroyed(engine::Node& node, std::function<void()> fn);

// The node's state, or null when nothing was kept on it.
BindState* findBindState(const engine::Node* node);
// The node's state, made on first use.
BindState& bindState(engine::Node& node);

}  // namespace app::ViewUtil
