/*
 * Stores update rules on nodes and runs them against a data record. A rule is a tag, an operation
 * name and argument specs, parsed from one underscore-separated text into the node's bind state.
 * UpdateComponent walks the tree under the view's resource node, parents before children, and runs
 * the rules whose tag matches, building their arguments from the data. The operation is looked up
 * on the node first, then in the view, and last by calling the view's method by name. Native
 * operations sit in one shared list that the built-ins join at the first lookup.
 */
#include "app/controls/component/updaterules.hpp"

#include <cmath>
#include <cstdlib>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/applydesc.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/format.hpp"
#include "core/host.hpp"
#include "core/log.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app::ViewUtil {
namespace {

// The name and kind together identify an entry for replacement, while matches decides at lookup
// whether a given node can take op.
struct OperationEntry {
  std::string name;
  std::type_index kind;
  std::function<bool(engine::Node&)> matches;
  NodeOperation op;
};

std::vector<OperationEntry>& rawOperations() {
  static std::vector<OperationEntry> ops;
  return ops;
}

[[noreturn]] void badArgument(const char* op, const char* expected, const core::Value& got) {
  core::raise(core::strprintf("bad argument #1 to '%s' (%s expected, got %s)", op, expected, got.kindName()));
}

// Numbers are accepted and turned into text; anything else, nil included, raises an error naming
// the operation.
std::string textArgument(const char* op, const core::Value& v) {
  if (v.isText()) return std::string(v.asText());
  if (v.isNumber()) return descNumberText(v.asNumber());
  badArgument(op, "string", v);
}

// The kinds' own operations that rules name today; other work adds more.
void registerBuiltins() {
  using core::Args;
  using core::Value;
  RegisterNodeOperation<engine::Node>("setVisible", [](engine::Node& n, Args a) {
    n.setVisible(core::arg(a, 0).truthy());
    return Value();
  });
  // Queries tutorial filters call on nodes.
  RegisterNodeOperation<engine::Node>("isVisible", [](engine::Node& n, Args) { return Value(n.isVisible()); });
  RegisterNodeOperation<engine::ui::Widget>("isBright",
                                            [](engine::ui::Widget& w, Args) { return Value(w.isBright()); });
  RegisterNodeOperation<engine::ui::Text>("setString", [](engine::ui::Text& t, Args a) {
    t.setString(textArgument("setString", core::arg(a, 0)));
    return Value();
  });
  // As the bar itself takes it: what is not a number counts as 0, so a
  // record without the field empties the bar instead of failing the update.
  RegisterNodeOperation<engine::ui::LoadingBar>("setPercent", [](engine::ui::LoadingBar& b, Args a) {
    double n = 0;
    const Value& v = core::arg(a, 0);
    // Text holding a number counts too: "45" gives 45, "4x" gives 0.
    if (v.isNumber())
      n = v.asNumber();
    else if (v.isText() && !parseNumber(v.asText(), n))
      n = 0;
    b.setPercent(static_cast<float>(n));
    return Value();
  });
  RegisterNodeOperation<engine::ui::ImageView>("loadTexture", [](engine::ui::ImageView& i, Args a) {
    const std::string error = i.loadTexture(textArgument("loadTexture", core::arg(a, 0)));
    // A failed load is only logged, so the remaining rules of the update still run.
    if (!error.empty()) core::printError("%s", error.c_str());
    return Value();
  });
}

std::vector<OperationEntry>& operations() {
  // The static's initializer runs once, so the built-ins are registered a single time however
  // often the list is asked for.
  static const bool once = (registerBuiltins(), true);
  (void)once;
  return rawOperations();
}

struct Spec {
  std::string_view prefix;
  std::string_view key;
};

// "~bdone" splits into "~b" and "done", "nhp" into "n" and "hp", and a lone "b" leaves an empty
// key, which stands for the whole record. The parts are views into spec, so its text must outlive
// them.
Spec splitSpec(std::string_view spec) {
  const std::size_t n = !spec.empty() && spec[0] == '~' ? 2 : 1;
  const std::size_t cut = std::min(n, spec.size());
  return {spec.substr(0, cut), spec.substr(cut)};
}

core::Value specValue(std::string_view key, const core::Value& data) {
  if (key.empty()) return data;
  return recordField(data, key);
}

// The debug line's text of one argument.
std::string argumentLogText(std::string_view prefix, const core::Value& arg) {
  if (prefix == "b" || prefix == "~b") return arg.truthy() ? "true" : "false";
  if (prefix == "n" || prefix == "s") {
    if (arg.isNil()) return "nil";
    if (arg.isNumber()) return descNumberText(arg.asNumber());
    return core::toDisplayText(arg);
  }
  return "data";
}

// Compares the whole error text, so an error about another method or type raised while the method
// runs is not taken for a missing one. The wording must stay in step with the error that call
// raises.
bool isMissingMethod(const core::ScriptError& e, std::string_view method, const core::HostObject& on) {
  const std::string expected =
      core::strprintf("attempt to call method '%.*s' of %.*s (a nil value)", static_cast<int>(method.size()),
                      method.data(), static_cast<int>(on.typeName().size()), on.typeName().data());
  return expected == e.what();
}

// A field that holds something other than a function counts as absent, and the search goes on.
core::Value callableOf(const core::Value& v) { return v.isCallable() ? v : core::Value(); }

using Invoker = std::function<core::Value(core::Args)>;

// The rule's operation, called with the node first: the node's own, then
// the view's. Null when neither has it (the view's published methods are
// found only by calling, see runRule).
Invoker findOperation(engine::Node& node, ViewBase& view, const std::string& name) {
  if (BindState* s = findBindState(&node); s && s->fields) {
    core::Value f = callableOf(s->fields->get(std::string_view(name)));
    if (!f.isNil()) return [f](core::Args a) { return f.asCallable().call(a); };
  }
  if (const NodeOperation* op = findNodeOperation(node, name)) {
    engine::Node* n = &node;
    // The operation is copied because running it may register others and move the list. The node
    // is passed on its own, so it is dropped from the front of the arguments.
    return [fn = *op, n](core::Args a) { return fn(*n, a.subspan(1)); };
  }
  if (&node != &view) {
    core::Value f = callableOf(node.member(name));
    if (!f.isNil()) return [f](core::Args a) { return f.asCallable().call(a); };
  }
  core::Value f = callableOf(BoundField(view, name));
  if (f.isNil()) f = callableOf(view.member(name));
  if (!f.isNil()) return [f](core::Args a) { return f.asCallable().call(a); };
  return {};
}

void logArguments(const engine::Node& node, const UpdateRule& rule, const std::vector<core::Value>& args) {
  // The node itself is args[0], so the value of spec i is at i + 1.
  for (std::size_t i = 0; i < rule.param.size(); ++i)
    core::printInfo("node %s func %s param %s", node.getName().c_str(), rule.funcName.c_str(),
                    argumentLogText(splitSpec(rule.param[i]).prefix, args[i + 1]).c_str());
}

void runRule(engine::Node& node, ViewBase& view, const UpdateRule& rule, const core::Value& data) {
  std::vector<core::Value> args;
  args.reserve(rule.param.size() + 1);
  args.emplace_back(core::Ref<core::HostObject>(&node));
  for (const auto& spec : rule.param) args.push_back(ruleArgument(spec, data));
  if (Invoker op = findOperation(node, view, rule.funcName)) {
    logArguments(node, rule, args);
    op(core::Args(args));
    return;
  }
  try {
    view.call(rule.funcName, core::Args(args));
  } catch (const core::ScriptError& e) {
    // Only the absence of the method is reported here; an error from inside it goes on to the
    // caller.
    if (!isMissingMethod(e, rule.funcName, view)) throw;
    core::printError("can't find component update function %s at node %s", rule.funcName.c_str(),
                     node.getName().c_str());
    return;
  }
  logArguments(node, rule, args);
}

void visitRules(engine::Node& node, ViewBase& view, std::string_view tag, const core::Value& data) {
  // An operation may detach the node from the tree; this reference keeps it alive until its
  // children are visited.
  core::Ref<engine::Node> keep(&node);
  if (BindState* s = findBindState(&node)) {
    // A rule's operation may add rules: only those written before run, and
    // a rule is copied before it runs, as the list may move.
    const std::size_t written = s->rules.size();
    for (std::size_t i = 0; i < written; ++i)
      if (s->rules[i].tag == tag) {
        const UpdateRule rule = s->rules[i];
        runRule(node, view, rule, data);
      }
  }
  // Copied after the node's own rules ran, so children they added are visited too. Changes to the
  // tree during the loop do not disturb it, and a child removed meanwhile is still visited.
  const std::vector<core::Ref<engine::Node>> children = node.getChildren();
  for (const auto& c : children) visitRules(*c, view, tag, data);
}

}  // namespace

namespace detail {
void registerNodeOperation(std::string name, std::type_index kind, std::function<bool(engine::Node&)> matches,
                           NodeOperation op) {
  // Uses the raw list because operations() would start the built-in registration, which must not
  // be entered again while it runs.
  auto& ops = rawOperations();
  std::erase_if(ops, [&](const OperationEntry& e) { return e.name == name && e.kind == kind; });
  ops.push_back({std::move(name), kind, std::move(matches), std::move(op)});
}
}  // namespace detail

const NodeOperation* findNodeOperation(engine::Node& node, std::string_view name) {
  auto& ops = operations();
  // Newest first: when several entries match the node, the last one registered wins. The returned
  // pointer holds only until the list changes.
  for (auto it = ops.rbegin(); it != ops.rend(); ++it)
    if (it->name == name && it->matches(node)) return &it->op;
  return nullptr;
}

bool parseNumber(std::string_view text, double& out) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return false;
  // strtod also reads "inf", "nan" and "infinity"; data never means them.
  for (char c : text)
    if (c == 'n' || c == 'N' || c == 'i' || c == 'I') return false;
  const std::string s(text);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // The whole text must be consumed: " 12 " gives 12, "12px" fails. An overflow such as "1e999"
  // becomes infinite and fails too. On failure out keeps its old value.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool recordUpdateRule(engine::Node& node, std::string_view param) {
  std::vector<std::string> pieces = splitUnderscore(param);
  // A tag and an operation name are required; otherwise nothing is recorded. The pieces "info",
  // "setString", "sname" make a rule for tag "info" that calls setString with the field "name" as
  // text.
  if (pieces.size() < 2) return false;
  UpdateRule rule;
  rule.tag = std::move(pieces[0]);
  rule.funcName = std::move(pieces[1]);
  rule.param.assign(std::make_move_iterator(pieces.begin() + 2), std::make_move_iterator(pieces.end()));
  bindState(node).rules.push_back(std::move(rule));
  return true;
}

const std::vector<UpdateRule>& updateRules(const engine::Node& node) {
  static const std::vector<UpdateRule> none;
  const BindState* s = findBindState(&node);
  // Nodes without bind state share one empty list, so the reference is valid either way.
  return s ? s->rules : none;
}

core::Value ruleArgument(std::string_view spec, const core::Value& data) {
  const Spec s = splitSpec(spec);
  const core::Value v = specValue(s.key, data);
  if (s.prefix == "b") return core::Value(v.truthy());
  if (s.prefix == "~b") return core::Value(!v.truthy());
  if (s.prefix == "n") {
    if (v.isNumber()) return v;
    double n = 0;
    if (v.isText() && parseNumber(v.asText(), n)) return core::Value(n);
    // Text that is no number becomes nil, not 0, leaving the choice of a default to the operation.
    return {};
  }
  if (s.prefix == "s") {
    if (v.isText()) return v;
    if (v.isNumber()) return core::Value(descNumberText(v.asNumber()));
    if (v.isBool()) return core::Value(v.asBool() ? "true" : "false");
    // An absent field becomes the text "nil", so operations that insist on text still get it.
    if (v.isNil()) return core::Value("nil");
    return core::Value(core::toDisplayText(v));
  }
  // With any other prefix the value goes through unchanged, though its first character has still
  // been cut from the key.
  return v;
}

// Without a resource node nothing happens. Errors from operations are not caught during the walk,
// so one that raises ends the pass and the later rules do not run.
void UpdateComponent(ViewBase& view, std::string_view tag, const core::Value& data) {
  engine::Node* root = view.getResourceNode();
  if (!root) return;
  visitRules(*root, view, tag, data);
}

}  // namespace app::ViewUtil
