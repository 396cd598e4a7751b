/*
 * Turns the names in a view's node tree into fields, initialiser calls and update rules, and
 * offers these operations to data. BindComponent starts bindWalk at the layout's root; each node
 * is set up, its name segments are handled in turn, and its children follow with the target those
 * segments left. Results are kept in the BindState of targets and nodes, where BoundField and its
 * relatives read them. Initialisers, common operations and the button setup are shared by all
 * views, and an initialiser must be registered before a layout naming its tag is bound.
 */
#include "app/controls/component/viewutil_binding.hpp"

#include <map>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/bindstate.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/layout/binding_name.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/loading_bar.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app::ViewUtil {
namespace {

using engine::Node;
using NodeRef = core::Ref<Node>;

// Built on first use, so registration does not depend on the order in which source files
// initialise. std::less<> allows lookup by string_view without making a string.
std::map<std::string, SpecialInit, std::less<>>& specialInits() {
  static std::map<std::string, SpecialInit, std::less<>> inits;
  return inits;
}

std::map<std::string, core::Value, std::less<>>& commonOperations() {
  static std::map<std::string, core::Value, std::less<>> ops = [] {
    std::map<std::string, core::Value, std::less<>> m;
    m["ApplyDesc"] = core::Value(core::function([](core::Args a) {
      const core::Value& params = core::arg(a, 1);
      static const core::Ref<core::Table> none = core::Table::make();
      return core::Value(ApplyDesc(core::toDisplayText(core::arg(a, 0)), params.isTable() ? params.asTable() : *none));
    }));
    m["SafeAckFunc"] = core::Value(core::function([](core::Args a) {
      const core::Value& n = core::arg(a, 0);
      Node* node = n.isHost() ? dynamic_cast<Node*>(&n.asHost()) : nullptr;
      if (!node) core::raise("bad argument #1 to 'SafeAckFunc' (node expected)");
      const core::Value& cb = core::arg(a, 1);
      if (!cb.isCallable()) core::raise("bad argument #2 to 'SafeAckFunc' (function expected)");
      return core::Value(SafeAckFunc(node, cb.callableRef(), core::arg(a, 2).truthy()));
    }));
    return m;
  }();
  return ops;
}

std::function<void(engine::ui::Button&)>& buttonPressSetup() {
  static std::function<void(engine::ui::Button&)> setup;
  return setup;
}

// The value holds a reference, so a bound field keeps its node alive even after the node leaves
// the tree.
core::Value nodeValue(Node* n) { return core::Value(core::Ref<core::HostObject>(n)); }

Node* asNode(const core::Value& v) { return v.isHost() ? dynamic_cast<Node*>(&v.asHost()) : nullptr; }

// What the target answers to under a name: a field bound or put onto it,
// else its own member.
core::Value answerOf(Node& target, std::string_view name) {
  // Looks the state up without creating one. A nil field counts as absent and falls through to the
  // member.
  if (BindState* s = findBindState(&target); s && s->fields) {
    core::Value v = s->fields->get(name);
    if (!v.isNil()) return v;
  }
  return target.member(name);
}

// The name found may belong to an array table or an operation rather than a node; the message then
// ends without a second node name.
[[noreturn]] void duplicate(std::string_view name, const Node& node, const core::Value& found) {
  const Node* other = asNode(found);
  core::raise("bind node find duplicate name " + std::string(name) + " at node " + node.getName() + " and " +
              (other ? other->getName() : std::string()));
}

// Runs for every node, named or not, before its segments, so an initialiser can still change what
// is set here.
void standardSetup(Node& node) {
  if (auto* b = dynamic_cast<engine::ui::Button*>(&node)) {
    if (buttonPressSetup()) buttonPressSetup()(*b);
  } else if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(&node)) {
    bar->setScale9Enabled(true);
  }
  node.setCascadeOpacityEnabled(true);
}

// A "#" segment; gives the target for what follows.
NodeRef bindSegment(const NodeRef& target, Node& node, std::string_view param) {
  // "#icon" gives one piece and a plain field, "#item_2" gives two and slot 2 of the array item.
  // Pieces after the second are not read.
  std::vector<std::string> pieces = splitUnderscore(param);
  if (pieces.size() == 1) {
    const std::string& name = pieces[0];
    const core::Value found = answerOf(*target, name);
    if (!found.isNil()) duplicate(name, node, found);
    // The target is returned unchanged, so nodes below a plain field bind to the same target as
    // the field itself.
    bindState(*target).fieldTable().set(name, nodeValue(&node));
    bindState(node).bindName = name;
    return target;
  }
  const std::string& name = pieces[0];
  double index = 0;
  // Slots are compared as numbers, not text: "#item_1" and "#item_01" claim the same slot, and the
  // second raises.
  if (!parseNumber(pieces[1], index))
    core::raise("bind node array index " + pieces[1] + " is not a number at node " + node.getName());
  core::Value ary = answerOf(*target, name);
  if (ary.isNil()) {
    // The first element creates the table and later ones find it through answerOf. The field and
    // ary share one table, so the slot written below shows in the field.
    ary = core::Value(core::Table::make());
    bindState(*target).fieldTable().set(name, ary);
  } else if (!ary.isTable()) {
    // A single field or a member of the target's own holds the name.
    duplicate(name, node, ary);
  }
  const core::Value slot = ary.asTable().get(index);
  if (!slot.isNil()) duplicate(name, node, slot);
  ary.asTable().set(core::Value(index), nodeValue(&node));
  BindState& marks = bindState(node);
  marks.bindName = name;
  marks.bindAryIdx = index;
  // The element becomes the target for its subtree: "#icon" below "#item_2" is the field icon of
  // that element, which is why each element can have an icon without a duplicate.
  return NodeRef(&node);
}

// An "@" segment: the initialiser gets the target the node was reached with.
void initSegment(const NodeRef& reached, const NodeRef& node, std::string_view tag) {
  auto& inits = specialInits();
  auto it = inits.find(tag);
  if (it == inits.end())
    core::raise("can't find special init func " + std::string(tag) + " at node " + node->getName());
  // Copied out before the initialiser runs, as it may change the node's marks. Only a "#" segment
  // handled earlier has set them, so a replacement for a node without one is not stored.
  std::optional<std::string> bindName;
  std::optional<double> aryIdx;
  if (const BindState* s = findBindState(node.get())) {
    bindName = s->bindName;
    aryIdx = s->bindAryIdx;
  }
  // A copy: the initialiser may register initialisers.
  const SpecialInit init = it->second;
  const core::Value result = init(*reached, *node, std::string(tag));
  // Nothing, the node itself or a node without a bound name leaves the fields as they are.
  if (result.isNil() || asNode(result) == node.get() || !bindName) return;
  core::Table& fields = bindState(*reached).fieldTable();
  // An array element is replaced in its slot, a plain field under its name. The write skips the
  // duplicate check, since the name is already held by the node being replaced.
  core::Value ary = aryIdx ? fields.get(std::string_view(*bindName)) : core::Value();
  if (ary.isTable())
    ary.asTable().set(core::Value(*aryIdx), result);
  else
    fields.set(*bindName, result);
  // The marks move along only to a node; other values are stored without them.
  if (Node* replacement = asNode(result)) {
    BindState& marks = bindState(*replacement);
    marks.bindName = bindName;
    marks.bindAryIdx = aryIdx;
  }
}

void bindWalk(const NodeRef& target, const NodeRef& node) {
  standardSetup(*node);
  NodeRef current = target;
  // The name is copied: an initialiser may rename the node.
  const std::string name = node->getName();
  for (const engine::layout::BindingSegment& seg : engine::layout::bindingSegments(name)) {
    switch (seg.op) {
      case '#': current = bindSegment(current, *node, seg.param); break;
      // Gets target, not current: after "#item_2" current is the node itself, while the table
      // holding its slot belongs to target.
      case '@': initSegment(target, node, seg.param); break;
      default: recordUpdateRule(*node, seg.param); break;
    }
  }
  // Copied after the segments have run, so children added by this node's initialiser are walked
  // too, and changes to the list during the loop do not disturb it.
  const std::vector<NodeRef> children = node->getChildren();
  for (const NodeRef& child : children) bindWalk(current, child);
}

core::Value viewMember(ViewBase& view, std::string_view name) { return BoundField(view, name); }

void installViewHook() {
  // An existing hook is kept, which makes repeated calls harmless.
  if (!ViewBase::boundMemberHook) ViewBase::boundMemberHook = viewMember;
}

// Raises instead of returning null, so callers dereference the result directly.
ViewBase* viewArg(core::Args a, const char* op) {
  const core::Value& v = core::arg(a, 0);
  ViewBase* view = v.isHost() ? dynamic_cast<ViewBase*>(&v.asHost()) : nullptr;
  if (!view) core::raise(std::string("bad argument #1 to '") + op + "' (view expected)");
  return view;
}

}  // namespace

void BindComponent(ViewBase& view) {
  installViewHook();
  // Holds the view for the whole walk, whatever the initialisers release.
  const NodeRef keep(&view);
  if (Node* root = view.getResourceNode()) bindWalk(keep, NodeRef(root));
  // Set after the walk, so a walk that raises leaves a view without common operations, though
  // fields bound up to then remain. Binding the same layout again raises at its first "#" name.
  bindState(view).viewOperations = true;
}

void RegisterSpecialInit(const std::string& tag, SpecialInit init) { specialInits()[tag] = std::move(init); }

void RegisterSpecialInit(const std::string& tag, core::Ref<core::Callable> init) {
  // The lambda's copy of init keeps the callable alive as long as the registration.
  RegisterSpecialInit(tag, [init](Node& target, Node& node, const std::string& t) {
    return init->invoke(core::Ref<core::HostObject>(&target), core::Ref<core::HostObject>(&node), t);
  });
}

bool HasSpecialInit(std::string_view tag) { return specialInits().contains(tag); }

core::Value BoundField(Node& target, std::string_view name) {
  BindState* s = findBindState(&target);
  if (!s) return {};
  // Fields come first, so a field named like a common operation hides it on that target.
  if (s->fields) {
    core::Value v = s->fields->get(name);
    if (!v.isNil()) return v;
  }
  if (s->viewOperations) return CommonViewOperation(name);
  return {};
}

Node* BoundNode(Node& target, std::string_view name) { return asNode(BoundField(target, name)); }

Node* BoundNode(Node& target, std::string_view name, double index) {
  const core::Value ary = BoundField(target, name);
  // A plain field, an operation or an empty slot gives null here.
  return ary.isTable() ? asNode(ary.asTable().get(index)) : nullptr;
}

void SetBoundField(Node& target, std::string_view name, core::Value value) {
  // Replaces an earlier value without complaint, but a "#" segment of the same name handled later
  // raises as a duplicate.
  bindState(target).fieldTable().set(name, std::move(value));
}

std::optional<std::string> BindName(const Node& node) {
  const BindState* s = findBindState(&node);
  return s ? s->bindName : std::nullopt;
}

std::optional<double> BindAryIdx(const Node& node) {
  const BindState* s = findBindState(&node);
  return s ? s->bindAryIdx : std::nullopt;
}

// Views look operations up by name at each access, so one registered or replaced later also
// reaches views already bound.
void RegisterCommonViewOperation(const std::string& name, core::Ref<core::Callable> op) {
  commonOperations()[name] = core::Value(std::move(op));
}

core::Value CommonViewOperation(std::string_view name) {
  auto& ops = commonOperations();
  auto it = ops.find(name);
  return it == ops.end() ? core::Value() : it->second;
}

void SetButtonPressSetup(std::function<void(engine::ui::Button&)> setup) { buttonPressSetup() = std::move(setup); }

// ApplyDesc is fetched while the module is filled; registering another operation under that name
// afterwards does not change the module's entry.
void addViewUtilBinding(ServiceModule& m) {
  m.method("BindComponent", core::function([](core::Args a) { BindComponent(*viewArg(a, "BindComponent")); }))
      .method("UpdateComponent", core::function([](core::Args a) {
                UpdateComponent(*viewArg(a, "UpdateComponent"), core::toDisplayText(core::arg(a, 1)), core::arg(a, 2));
              }))
      .method("RegisterSpecialInit", core::function([](core::Args a) {
                const core::Value& fn = core::arg(a, 1);
                if (!fn.isCallable()) core::raise("bad argument #2 to 'RegisterSpecialInit' (function expected)");
                RegisterSpecialInit(core::toDisplayText(core::arg(a, 0)), fn.callableRef());
              }))
      .method("MergeInfo", core::function([](core::Args a) { return core::Value(MergeInfo(a)); }))
      .method("ApplyDesc", CommonViewOperation("ApplyDesc").callableRef());
}

void registerViewUtilBinding() {
  // BindComponent installs the hook too, so binding does not depend on this call having come
  // first.
  installViewHook();
  ServiceCatalog::instance().extendModule("component", "viewUtil", [](ServiceModule& m) { addViewUtilBinding(m); });
}

}  // namespace app::ViewUtil
