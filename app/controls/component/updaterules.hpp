#pragma once
// Update rules: written into node names as "$tag_funcName_spec_spec...",
// recorded while binding, run by UpdateComponent for one tag with one data
// record. A rule calls an operation by name: the node's own (put onto it,
// or of its kind in the registry below), else the view's.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "app/controls/component/bindstate.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/value.hpp"
#include "engine/layout/binding_name.hpp"
#include "engine/node.hpp"

namespace app {
class ViewBase;
}

namespace app::ViewUtil {

// Adds a rule to the node's _bindUpdate from the parameter of a "$"
// segment; a parameter of fewer than two pieces is ignored (false).
bool recordUpdateRule(engine::Node& node, std::string_view param);
// The node's rules in the order written (empty when it has none).
const std::vector<UpdateRule>& updateRules(const engine::Node& node);

// Runs every rule of the tag on the view's layout, as the tree stands now,
// with data (may be nothing) as the record.
void UpdateComponent(ViewBase& view, std::string_view tag, const core::Value& data);

// The argument an argument spec ("b", "~b", "n", "s" or any other prefix,
// followed by a key) gives for a record.
core::Value ruleArgument(std::string_view spec, const core::Value& data);

// A text read as a number the way data reads it: decimal or hexadecimal,
// blanks around it allowed; false for anything else.
bool parseNumber(std::string_view text, double& out);

// The pieces of a rule parameter between underscores, empty ones kept.
using engine::layout::splitUnderscore;

// Operations of nodes by kind, for rules that name them (setString on a
// Text). Called with the node and the rule's arguments (without the node).
using NodeOperation = std::function<core::Value(engine::Node& node, core::Args args)>;

namespace detail {
void registerNodeOperation(std::string name, std::type_index kind, std::function<bool(engine::Node&)> matches,
                           NodeOperation op);
}

// Registers an operation for nodes of kind T and its subclasses, replacing
// one registered before for the same name and kind. Among the kinds a node
// is of, the latest registration of the name wins.
template <class T>
void RegisterNodeOperation(std::string name, std::function<core::Value(T&, core::Args)> op) {
  detail::registerNodeOperation(
      std::move(name), std::type_index(typeid(T)),
      [](engine::Node& n) {
        if constexpr (std::is_same_v<T, engine::Node>) {
          (void)n;
          return true;
        } else {
          return dynamic_cast<T*>(&n) != nullptr;
        }
      },
      [op = std::move(op)](engine::Node& n, core::Args a) { return op(dynamic_cast<T&>(n), a); });
}

// The operation of that name for the node's kind, or null.
const NodeOperation* findNodeOperation(engine::Node& node, std::string_view name);

}  // namespace app::ViewUtil
