#pragma once
// The story plots' manager ("plot.plotmgr"): plot records ("config/plots/"
// + id, kept once read), plots opened on demand (ForceOpenPlot) and, as a
// link of the tutorial's trigger pass, the plot the server queued for the
// scene on screen (TriggerPlot). The plot view ("plot.uiplot") counts
// itself in openPlotCount from its creation to its exit.

#include <set>
#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/plot/plotrules.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "packages/mvc/managerbase.hpp"

namespace plot {

// Not final: the tutorial's tests put typed fakes of the pass link under
// the key.
class PlotMgr : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "plot.plotmgr";
  static constexpr const char* kFolder = "config/plots/";
  static constexpr const char* kViewName = "plot.uiplot";
  static constexpr int kZOrder = 3;

  struct Options {
    app::FileReader reader;  // the game's files when empty
  };

  PlotMgr(app::MyApp& app, std::string key);
  PlotMgr(app::MyApp& app, std::string key, Options options);

  // The record, its `id` set; raises "plot no tmpl <id>" without a
  // readable file, and for a record that cannot show a line.
  core::Value GetPlotTmpl(double id);
  // The record when its file reads, else nothing (no error).
  core::Value findPlotTmpl(double id);
  // Creates the plot view and adds it to the running scene at z 3.
  virtual core::Ref<engine::Node> ForceOpenPlot(double id);
  // The pass link: the plot the screen calls for, opened, or nothing.
  virtual core::Ref<engine::Node> TriggerPlot();
  // What TriggerPlot reads of the screen and the mirror.
  PlotScreen readScreen() const;
  PlotQueue readQueue() const;

  virtual double openPlotCount() const { return openPlotCount_; }
  // The plot view's count: up at creation, down at its exit.
  void plotViewOpened() { ++openPlotCount_; }
  void plotViewExited() { --openPlotCount_; }

  std::string_view typeName() const override { return "PlotMgr"; }
  // The members data may use: plotmgr_binding.cpp.
  CORE_BOUND_MEMBERS(PlotMgr, ManagerBase)

 private:
  app::RecordFamily plots_;
  double openPlotCount_ = 0;
  std::set<double> missingReported_;
};

void registerPlotMgr();

}  // namespace plot
