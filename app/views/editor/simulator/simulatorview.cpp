/*
 * Builds the simulator page and runs single battles on the simulator model's one field. The start
 * and test buttons prepare it the same way: end a left round, set map and armies, seed, then check
 * validity. After that, start passes the field to the battle scene, while test fights without one.
 * A running sweep uses the same model and is ended through stopSweep.
 */
#include "app/views/editor/simulator/simulatorview.hpp"

#include "app/models/editor/combatsimulator.hpp"
#include "app/models/editor/simulator/crazycombat.hpp"
#include "app/views/combat/combatscene.hpp"
#include "app/views/editor/editorkit.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "core/host.hpp"
#include "core/log.hpp"
#include "core/random.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor {
namespace {

constexpr const char* kNotValid = "combat field not valid!!!!!!!!!";

// A round left running (an error in it, a give-up mid-round) would refuse
// every later SetMap and SetArmy: it is ended first.
void endLeftRound(combat::CombatField& field) {
  if (field.m_nFieldStatus == combat::COMBAT) field.Reset();
}

}  // namespace

// The scheduled tick captures this, so it has to be unscheduled even when the view is destroyed
// without an Exit event.
SimulatorView::~SimulatorView() { stopSweep(); }

void SimulatorView::onCreate(core::Args) {
  simulator = getApp().manager<CombatSimulator>().get();
  core::Ref<app::ViewBase> panel = getApp().createView(SimulatorSelector::kViewName);
  // 960 scaled by 1136/1280 puts the panel at x = 852.
  panel->setPosition(960.0f * 1136 / 1280, 0);
  addChild(panel);
  const std::pair<const char*, float> places[] = {
      {"CombatAutoTest", 280}, {"start", 480}, {"test", 580}, {"CheckCombatRes", 700}};
  for (const auto& [text, x] : places) {
    // A std::string copy makes the comparisons in the handler compare text; with the const char*
    // they would compare addresses.
    const std::string name = text;
    auto b = textButton(
        text,
        [this, name] {
          if (name == "CombatAutoTest")
            onAutoTest();
          else if (name == "start")
            onStart();
          else if (name == "test")
            onTest();
          else
            onCheckRes();
        },
        ViewConfig::ButtonFontSize);
    b->setAnchorPoint({0.5f, 0.5f});
    b->setPosition(x, kTop - 15);
    addChild(b);
  }
  // The sweep ends with its page: its tick would write into a destroyed
  // text and reset the field under the battle scene.
  addHandler(Event::Exit, [this] { stopSweep(); });
}

engine::text::Label* SimulatorView::addStatus(const std::string& text, bool oneLine) {
  auto l = label(text, ViewConfig::FontSize);
  l->setAnchorPoint({0, 0});
  l->setDimensions(1136 - 200, oneLine ? 20 : 0);
  l->setPosition(100, 300);
  addChild(l);
  status = l.get();
  return status;
}

void SimulatorView::onStart() {
  core::printInfo("start button clicked");
  combat::CombatField& field = *simulator->m_tField;
  endLeftRound(field);
  simulator->SetMap();
  simulator->SetArmy();
  // A new seed from the script random source for each start, where the test button uses a fixed
  // one.
  field.SetRandomSeed(static_cast<std::int32_t>(core::scriptRandom().range(1, 1000000)));
  if (!simulator->IsFieldValid()) {
    core::printInfo("%s", kNotValid);
    return;
  }
  field.m_bAnimate = true;
  field.log().ResetLogFunc(true);
  const core::Value scene = getApp().enterScene(combatview::CombatScene::kViewName);
  // The field is reset after the scene is entered and before the view receives it, so the view is
  // given a freshly reset round.
  field.Reset();
  auto* view = scene.isHost() ? dynamic_cast<combatview::CombatScene*>(&scene.asHost()) : nullptr;
  if (!view) core::raise("the battle scene was not entered");
  view->SetCombatInfo(&field);
}

// Uses the same seed on each run, so the costs logged for unchanged settings can be compared.
void SimulatorView::onTest() {
  combat::CombatField& field = *simulator->m_tField;
  endLeftRound(field);
  simulator->SetMap();
  simulator->SetArmy();
  field.SetRandomSeed(1000000);
  if (!simulator->IsFieldValid()) {
    core::printInfo("%s", kNotValid);
    return;
  }
  field.m_bAnimate = false;
  field.log().ResetLogFunc(false);
  field.Reset();
  field.PrepareCombat();
  // No collector to hold off: the allocator's bytes in use are read as they stand.
  const double memory = simulator->memoryInUse();
  // Both readings are taken after Reset and PrepareCombat, so the logged cost covers StartCombat
  // alone.
  const double clock = simulator->cpuClock();
  field.StartCombat(false);
  core::printInfo("combat field total use %f", simulator->cpuClock() - clock);
  core::printInfo("combat field total useMem %f", simulator->memoryInUse() - memory);
}

// Does nothing harmful when no sweep runs, so Exit and the destructor can both call it. It
// destroys the sweep that crazyTick holds by reference, so the tick must return right after
// calling it. sweepStatus is left set, and the ended sweep's text stays on the page.
void SimulatorView::stopSweep() {
  if (scheduleId) engine::Director::instance().scheduler().unschedule(*scheduleId);
  scheduleId.reset();
  crazy.reset();
}

// Walks from index 1 to the first nil, so entries behind a gap are not compared. Ids 3, 5, 3
// return true at the third record; a list that isn't a table returns false.
bool CheckRepeat(const core::Value& list) {
  if (!list.isTable()) return false;
  std::vector<core::Value> seen;
  for (double i = 1;; ++i) {
    const core::Value r = list.asTable().get(i);
    if (r.isNil()) break;
    const core::Value id = r.isTable() ? r.asTable().get("tmplId") : core::Value();
    for (const core::Value& s : seen)
      if (s == id) return true;
    seen.push_back(id);
  }
  return false;
}

void registerSimulatorViews() {
  app::registerView<SimulatorView>(SimulatorView::kViewName);
  app::registerView<SimulatorSelector>(SimulatorSelector::kViewName);
}

}  // namespace editor
