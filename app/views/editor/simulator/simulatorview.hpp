#pragma once
// The "simulator" page ("editor.simulator.simulatorview") and its settings
// panel ("editor.simulator.selector"). The settings and the one battle field
// live in the simulator model; the page's buttons fight on that field:
// "start" in the battle scene, "test" one round headless with its cost in
// the log, "CheckCombatRes" loads every picture the work folder's records
// name, "CombatAutoTest" sweeps through generated teams (the sweep's rules
// in app/models/editor/simulator/crazycombat.cpp, the page side in
// autotest.cpp).

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/views/editor/propfield.hpp"
#include "engine/scheduler.hpp"
#include "engine/text/label.hpp"
#include "packages/mvc/viewbase.hpp"

namespace editor {

class CombatSimulator;
struct CrazyCombat;

class SimulatorSelector : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "editor.simulator.selector";
  static constexpr float kWidth = 320;
  using ViewBase::ViewBase;
  ~SimulatorSelector() override;
  std::string_view typeName() const override { return "SimulatorSelector"; }
  void onCreate(core::Args args) override;
  // Edits the rows made go to the model; then every row shows its field.
  void onConfigChange();

  CombatSimulator* simulator = nullptr;
  std::map<std::string, Property*> m_tProps;

 private:
  // The rows edit this copy of the model's five fields; what changed since
  // the last refresh is written back to the model.
  core::Ref<core::Table> settings_, shown_;
  core::Ref<core::Callable> listener_;
};

class SimulatorView : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "editor.simulator.simulatorview";
  static constexpr float kTop = 640.0f * 640.0f / 720.0f;  // the page bar's bottom
  using ViewBase::ViewBase;
  ~SimulatorView() override;
  std::string_view typeName() const override { return "SimulatorView"; }
  void onCreate(core::Args args) override;

  void onStart();
  void onTest();
  void onCheckRes();
  void onAutoTest();

  // A new status text at (100, 300) over the older ones; lines wrap at the
  // screen's width less 200.
  engine::text::Label* addStatus(const std::string& text, bool oneLine);
  // The running sweep's tick, or none.
  std::optional<engine::Scheduler::Id> scheduleId;
  // The running sweep, while it runs.
  std::unique_ptr<CrazyCombat> crazy;
  // Ends a running sweep (also when the page goes).
  void stopSweep();
  // One frame of the sweep: battles until the clock's second changes.
  void crazyTick();

  CombatSimulator* simulator = nullptr;
  // The latest status text, and the one the running sweep writes into: a
  // check's result is never overwritten by the sweep's progress.
  engine::text::Label* status = nullptr;
  engine::text::Label* sweepStatus = nullptr;
};

// True when two records of the list share a tmplId.
bool CheckRepeat(const core::Value& list);

void registerSimulatorViews();

}  // namespace editor
