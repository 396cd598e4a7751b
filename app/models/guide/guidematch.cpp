/*
 * Finds the step of a guide file that fits the screen. matchGuide takes the topmost named view,
 * walks the steps filed under its name and tests each step's filter with checkFilter. That hands
 * the entries one by one to checkEntry, which finds a member with lookUp, calls it through
 * callFound if it is a method, and goes back into checkFilter for nested objects. Nothing is kept
 * between calls; a mismatch is an ordinary false, mostly with an info line.
 */
#include "app/models/guide/guidematch.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/controls/component/updaterules.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace guide {
namespace {

const core::LogDomain kLog("guide");

bool isGuideView(engine::Node& node) { return app::ViewUtil::BoundField(node, kGuideViewMark).truthy(); }

// A member found on an object, and how to call it when it is a method.
struct Found {
  core::Value value;
  bool method = false;
  const app::ViewUtil::NodeOperation* op = nullptr;  // a node operation by kind
};

// The first hit wins: on a node an operation hides a bound field of the same name, and a bound
// field hides the host's own member. A result with a nil value and method false means that nothing
// was found.
Found lookUp(const core::Value& object, const std::string& name) {
  Found f;
  if (object.isTable()) {
    f.value = object.asTable().get(std::string_view(name));
    f.method = f.value.isCallable();
    return f;
  }
  if (!object.isHost()) return f;
  core::HostObject& host = object.asHost();
  if (auto* node = dynamic_cast<engine::Node*>(&host)) {
    if ((f.op = app::ViewUtil::findNodeOperation(*node, name))) {
      f.method = true;
      return f;
    }
    f.value = app::ViewUtil::BoundField(*node, name);
    if (!f.value.isNil()) {
      f.method = f.value.isCallable();
      return f;
    }
  }
  switch (core::memberKindOf(host, name)) {
    // The value stays nil here, which is how callFound knows to go through the host's own call.
    case core::MemberKind::Method: f.method = true; break;
    case core::MemberKind::Field:
      f.value = host.member(name);
      f.method = f.value.isCallable();
      break;
    case core::MemberKind::None: break;
  }
  return f;
}

// Arguments are read from param at 1, 2, ... and stop at the first hole: {5, nil, 7} passes 5
// alone. A param that is no table means no arguments.
core::Value callFound(const core::Value& object, const std::string& name, const Found& f, const core::Value& param) {
  std::vector<core::Value> args;
  if (param.isTable())
    for (double i = 1;; ++i) {
      core::Value a = param.asTable().get(i);
      if (a.isNil()) break;
      args.push_back(std::move(a));
    }
  if (f.op) return (*f.op)(dynamic_cast<engine::Node&>(object.asHost()), core::Args(args.data(), args.size()));
  if (f.value.isCallable()) {
    // obj:name(args): the object goes first.
    args.insert(args.begin(), object);
    return f.value.asCallable().call(core::Args(args.data(), args.size()));
  }
  return object.asHost().call(name, core::Args(args.data(), args.size()));
}

std::string keyText(const core::Value& key) {
  return key.isText() ? std::string(key.asText()) : core::toDisplayText(key);
}

bool checkEntry(const core::Value& object, const core::Value& key, const core::Value& check, const std::string& path) {
  // A function as check gets the whole object, not the member; the key then matters just for the
  // order and the log.
  if (check.isCallable()) return check.asCallable().invoke(object).truthy();
  const MemberKey mk = parseMemberKey(keyText(key));
  Found f = lookUp(object, mk.name);
  if (mk.element) {
    // An element is taken from a table field. If the name turns out to be a method or something
    // other than a table, the empty Found falls through to the "can't find field" answer.
    const core::Value list = f.method ? core::Value() : f.value;
    f = Found{};
    if (list.isTable()) {
      f.value = list.asTable().get(*mk.element);
      f.method = false;
    }
  }
  const std::string field = keyText(key);
  if (f.method) {
    if (!check.isTable()) {
      kLog.info("view %s no func %s", path.c_str(), field.c_str());
      return false;
    }
    // For a method the check is a table: param holds the arguments, value the expected result.
    const core::Value want = check.asTable().get("value");
    const core::Value got = callFound(object, mk.name, f, check.asTable().get("param"));
    if (got == want) return true;
    kLog.info("view %s.%s() return %s(%s) not match %s(%s)", path.c_str(), field.c_str(),
              core::toDisplayText(got).c_str(), got.kindName(), core::toDisplayText(want).c_str(), want.kindName());
    return false;
  }
  if (f.value.isNil()) {
    kLog.info("view %s can't find field %s (%s)", path.c_str(), field.c_str(), core::toDisplayText(object).c_str());
    return false;
  }
  if (f.value.isTable() || f.value.isHost()) {
    if (!check.isTable()) return f.value == check;
    return checkFilter(f.value, check, path + "." + field);
  }
  return f.value == check;
}

}  // namespace

std::optional<Point> pointOf(const core::Value& v) {
  if (!v.isTable()) return std::nullopt;
  const core::Value x = v.asTable().get("x"), y = v.asTable().get("y");
  if (!x.isNumber() || !y.isNumber()) return std::nullopt;
  return Point{x.asNumber(), y.asNumber()};
}

MemberKey parseMemberKey(std::string_view key) {
  const std::size_t first = key.find('_');
  // "btTab_2_x" gives btTab and 2, the rest being ignored; "btTab_02", "btTab_x" and "_2" stay
  // whole names. The limit of nine digits keeps stol within range.
  if (first == std::string_view::npos || first == 0) return {std::string(key), std::nullopt};
  const std::size_t second = key.find('_', first + 1);
  const std::string_view digits =
      key.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
  const bool plain = !digits.empty() && digits.size() <= 9 &&
                     std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                     !(digits.size() > 1 && digits[0] == '0');
  if (!plain) return {std::string(key), std::nullopt};
  return {std::string(key.substr(0, first)), static_cast<double>(std::stol(std::string(digits)))};
}

engine::Node* topmostNamedView(engine::Node& scene, double openPlotCount) {
  const auto& children = scene.getChildren();
  // Children are walked from the last to the first, so the last one counts as topmost.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    engine::Node& child = **it;
    const std::string& name = child.getName();
    if (name.empty() || isGuideView(child)) continue;
    if (name == kPlotViewName) {
      if (openPlotCount == 0) continue;
      return nullptr;
    }
    if (name == kStepViewName) return nullptr;
    return &child;
  }
  return nullptr;
}

bool checkFilter(const core::Value& object, const core::Value& filter, const std::string& path) {
  if (filter.isCallable()) return filter.asCallable().invoke(object).truthy();
  // A filter that is neither function nor table fails, while an empty table passes.
  if (!filter.isTable()) return false;
  const core::Table& t = filter.asTable();
  std::vector<std::pair<core::Value, core::Value>> entries;
  double positions = 0;
  for (double i = 1;; ++i) {
    core::Value v = t.get(i);
    if (v.isNil()) break;
    entries.emplace_back(core::Value(i), std::move(v));
    positions = i;
  }
  std::vector<std::pair<std::string, std::pair<core::Value, core::Value>>> named;
  t.forEach([&](const core::Value& k, const core::Value& v) {
    // Leaves out the keys already taken as positions. With elements 1, 2 and 4, positions is 2, so
    // 4 joins the named keys as "4", and so would 1.5.
    if (k.isNumber() && k.asNumber() >= 1 && k.asNumber() <= positions && core::wholeIn<long long>(k)) return;
    named.push_back({keyText(k), {k, v}});
  });
  // The order is by text, so "10" comes before "9"; it makes the entry that fails first, and its
  // log line, independent of the table's own order.
  std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& n : named) entries.push_back(std::move(n.second));
  for (const auto& [key, check] : entries)
    if (!checkEntry(object, key, check, path)) {
      kLog.info("check filter ary tag %s false", keyText(key).c_str());
      return false;
    }
  return true;
}

std::vector<core::Value> stepsOf(const core::Value& entry) {
  std::vector<core::Value> out;
  if (!entry.isTable()) return out;
  if (entry.asTable().get(1.0).isNil()) {
    out.push_back(entry);
    return out;
  }
  for (double i = 1;; ++i) {
    core::Value step = entry.asTable().get(i);
    if (step.isNil()) break;
    out.push_back(std::move(step));
  }
  return out;
}

std::optional<Match> matchGuide(const core::Value& guideTmpl, engine::Node& scene, double openPlotCount) {
  engine::Node* top = topmostNamedView(scene, openPlotCount);
  if (!top || !guideTmpl.isTable()) return std::nullopt;
  const std::string name = top->getName();
  const core::Value viewValue{core::Ref<engine::Node>(top)};
  for (const core::Value& step : stepsOf(guideTmpl.asTable().get(std::string_view(name)))) {
    if (!step.isTable()) continue;
    const core::Value filter = step.asTable().get("filter");
    if (!filter.isNil() && !checkFilter(viewValue, filter, name)) continue;
    core::Ref<engine::Node> target(top);
    const core::Value subView = step.asTable().get("subView");
    // A subView that is no function is ignored and the view itself is the target. A function that
    // answers no node rules out this step alone; the next one is still tried.
    if (subView.isCallable()) {
      const core::Value found = subView.asCallable().invoke(viewValue);
      auto* node = found.isHost() ? dynamic_cast<engine::Node*>(&found.asHost()) : nullptr;
      if (!node) {
        kLog.error("can't find subView of view %s guide", name.c_str());
        continue;
      }
      target = core::Ref<engine::Node>(node);
    }
    return Match{name, target, step};
  }
  return std::nullopt;
}

}  // namespace guide
