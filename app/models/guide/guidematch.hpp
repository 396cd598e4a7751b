#pragma once
// How a guide file meets the screen: which view counts (the topmost named
// child of the running scene), which of its steps applies, and how a filter
// tests a view. Steps are the cached file's own tables: callers tell them
// apart by identity, never by content.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.hpp"
#include "engine/node.hpp"

namespace guide {

inline constexpr const char* kStepViewName = "guide.uiguidetask";
inline constexpr const char* kPlotViewName = "plot.uiplot";
// The field the manager puts on a custom step view so searches look past it.
inline constexpr const char* kGuideViewMark = "isGuideView";

// The topmost named child of scene, or null: empty names and custom step
// views are passed over, a plot view too while no plot is open (else it
// ends the search), a default step view ends the search, and the first
// other named child decides alone.
engine::Node* topmostNamedView(engine::Node& scene, double openPlotCount);

// A view, node, table or other host object against a filter: a function
// of the object, or a table of entries tested in order (positions first,
// then named keys sorted), failing at the first entry that fails. path
// names the object in log lines.
bool checkFilter(const core::Value& object, const core::Value& filter, const std::string& path);

// The steps of a view entry: the entry itself when it has no element 1,
// else elements 1, 2, ... up to the first hole.
std::vector<core::Value> stepsOf(const core::Value& entry);

// A world-map point in map pixels, y counted from the top.
struct Point {
  double x = 0, y = 0;
};
// A step's target {x, y}, or none.
std::optional<Point> pointOf(const core::Value& v);

struct Match {
  std::string name;              // the view name
  core::Ref<engine::Node> view;  // the target node: the sub view, or the view
  core::Value info;              // the step
};

// The first step of the file's entry for the topmost named view whose
// filter passes and whose sub view exists.
std::optional<Match> matchGuide(const core::Value& guideTmpl, engine::Node& scene, double openPlotCount);

// The name a member key means: "btTab_2" is element 2 of btTab (digits
// without sign, point or leading zero between the first underscore and
// the next); any other key is itself.
struct MemberKey {
  std::string name;
  std::optional<double> element;
};
MemberKey parseMemberKey(std::string_view key);

}  // namespace guide
