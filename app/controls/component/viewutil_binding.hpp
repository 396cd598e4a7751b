#pragma once
// ViewUtil, the half that binds layouts to views: BindComponent reads the
// node names of a view's layout once, right after it is built ("#" binds a
// node as a field, "#name_N" as element N of an array field, "@tag" runs a
// registered initialiser, "$..." records an update rule), sets every node
// up, and gives the view the common view operations.
//
// Fields live on the target they were bound to (the view, or an array
// element's node) and go with it. Views answer to them by name through
// member(name); nodes through BoundField.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/controls/component/applydesc.hpp"
#include "app/controls/component/updaterules.hpp"
#include "core/callable.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"

namespace engine::ui {
class Button;
}

namespace app {
class ServiceModule;
class ViewBase;
}  // namespace app

namespace app::ViewUtil {

// Walks the view's layout and binds it; raises a script error for a
// duplicate field or array slot, a non-numeric array index or a tag without
// initialiser, stopping at that node.
void BindComponent(ViewBase& view);

// An initialiser: (the binding target the node was reached with, the node,
// the tag) -> the node to stand in its place, or nothing. Any value other
// than the node itself is a replacement.
using SpecialInit = std::function<core::Value(engine::Node& target, engine::Node& node, const std::string& tag)>;
// Stores the initialiser under the tag, replacing an earlier one.
void RegisterSpecialInit(const std::string& tag, SpecialInit init);
// The same for a callable from data, called with (target, node, tag).
void RegisterSpecialInit(const std::string& tag, core::Ref<core::Callable> init);
bool HasSpecialInit(std::string_view tag);

// The field of that name on a binding target: a node, an array field (a
// table by index), an operation put onto it, or, on a bound view, a common
// view operation. Nothing when absent.
core::Value BoundField(engine::Node& target, std::string_view name);
// The node in a field, or in slot index of an array field (null if none).
engine::Node* BoundNode(engine::Node& target, std::string_view name);
engine::Node* BoundNode(engine::Node& target, std::string_view name, double index);
// Puts a field onto a node or view (an initialiser's operation such as
// setStar); nothing removes it. Must not hold the node itself (a cycle).
void SetBoundField(engine::Node& target, std::string_view name, core::Value value);

// The marks of a bound node: _bindName and _bindAryIdx.
std::optional<std::string> BindName(const engine::Node& node);
std::optional<double> BindAryIdx(const engine::Node& node);

// The operations every bound view offers, each called with its node first
// (SetIcon, SetLocalString, ...); their modules register them. ApplyDesc
// and SafeAckFunc are registered here.
void RegisterCommonViewOperation(const std::string& name, core::Ref<core::Callable> op);
core::Value CommonViewOperation(std::string_view name);

// The press feedback every button gets while binding; the button press
// module installs it (nothing until then).
void SetButtonPressSetup(std::function<void(engine::ui::Button&)> setup);

// Adds BindComponent, UpdateComponent, RegisterSpecialInit, MergeInfo and
// ApplyDesc to a viewUtil module.
void addViewUtilBinding(ServiceModule& module);
// Start-up: makes the component registry's "viewUtil" carry the operations
// above (on top of a loader provided before) and lets views answer to
// their bound fields by name.
void registerViewUtilBinding();

}  // namespace app::ViewUtil
