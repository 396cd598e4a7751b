// What data may reach of the plot manager by name: the records, the forced
// open, the pass link and the count of plots on screen.

#include "app/models/plot/plotmgr.hpp"
#include "core/callable.hpp"

namespace plot {
namespace {

core::Value nodeOr(const core::Ref<engine::Node>& n) { return n ? core::Value(n) : core::Value(); }

const core::MemberTable<PlotMgr>& members() {
  static const auto table = [] {
    core::MemberTable<PlotMgr> t;
    t.field("openPlotCount", [](PlotMgr& m) { return core::Value(m.openPlotCount()); })
        .method("GetPlotTmpl", [](PlotMgr& m, core::Args a) { return m.GetPlotTmpl(core::arg(a, 0).numberOr(0)); })
        .method("ForceOpenPlot",
                [](PlotMgr& m, core::Args a) { return nodeOr(m.ForceOpenPlot(core::arg(a, 0).numberOr(0))); })
        .method("TriggerPlot", [](PlotMgr& m, core::Args) { return nodeOr(m.TriggerPlot()); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<PlotMgr>& PlotMgr::memberTable() { return members(); }

}  // namespace plot
