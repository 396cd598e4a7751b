// The sweep's page side: its start from the button and its frame tick with
// the progress text; the teams and battles are the model's
// (app/models/editor/simulator/crazycombat.hpp).

#include <cmath>
#include <memory>
#include <string>

#include "app/models/editor/combatsimulator.hpp"
#include "app/models/editor/simulator/crazycombat.hpp"
#include "app/views/editor/simulator/simulatorview.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor {

void SimulatorView::onAutoTest() {
  auto sweep = std::make_unique<CrazyCombat>();
  loadSweep(getApp(), *sweep);
  const char* empty = sweep->lists.heroes.empty()     ? "hero"
                      : sweep->lists.skills.empty()   ? "skill (with a book)"
                      : sweep->lists.soldiers.empty() ? "soldier"
                                                      : nullptr;
  if (empty) {
    addStatus(std::string("no ") + empty + " record in the work folder: nothing to sweep", true);
    return;
  }
  startSweep(getApp(), *sweep, simulator->nowSeconds());
  engine::text::Label* text = addStatus("", true);
  // A running sweep's progress moves to the new text; its older one would
  // show stale progress under it. An ended sweep's text stays.
  if (scheduleId && sweepStatus) sweepStatus->removeFromParent();
  sweepStatus = text;
  if (scheduleId) return;  // the running sweep goes on
  crazy = std::move(sweep);
  scheduleId = engine::Director::instance().scheduler().schedule([this](float) { crazyTick(); }, 0, this);
}

void SimulatorView::crazyTick() {
  CrazyCombat& c = *crazy;
  while (crazy) {
    const double now = std::floor(simulator->nowSeconds());
    if (now != c.lastShow && c.completeCount > 0) {
      const double used = now - c.startTime;
      sweepStatus->setString(core::strprintf("process %d/%d use time %f left %f", c.completeCount, c.allCount, used,
                                             used / c.completeCount * c.allCount + c.startTime - now));
      c.lastShow = now;
      return;
    }
    if (c.completeCount >= settingNumber(simulator->m_sAutoTestSkip)) {
      const std::int32_t seed = sweepSeed(*simulator);
      const double clock = simulator->cpuClock();
      if (!fightPair(getApp(), *simulator, c, seed)) {
        const std::string end = core::strprintf("combat index %d find error seed %d", c.completeCount, seed);
        sweepStatus->setString(end);
        stopSweep();
        return;
      }
      core::printInfo("combat field total use %f", simulator->cpuClock() - clock);
    }
    ++c.completeCount;
    if (!nextPair(c)) {
      const std::string end = core::strprintf("all combat %d complete totle use time %f", c.allCount,
                                              simulator->nowSeconds() - c.startTime);
      core::printInfo("%s", end.c_str());
      sweepStatus->setString(end);
      stopSweep();
      return;
    }
  }
}

}  // namespace editor
