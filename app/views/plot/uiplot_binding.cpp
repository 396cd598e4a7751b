// What others may read of the plot view by name: that the trigger pass
// never removes it, and its plot.

#include "app/views/plot/uiplot.hpp"

namespace plot {
namespace {

const core::MemberTable<UIPlot>& members() {
  static const auto table = [] {
    core::MemberTable<UIPlot> t;
    t.field("ForceClose", [](UIPlot&) { return core::Value(false); })
        .field("plotId", [](UIPlot& v) { return core::Value(v.plotId()); })
        .field("onAnima", [](UIPlot& v) { return core::Value(v.busy()); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIPlot>& UIPlot::memberTable() { return members(); }

}  // namespace plot
