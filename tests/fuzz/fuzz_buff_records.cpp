// fuzz-libs: models_combat_buff models_buff models_skill models_combat app_common core_script core
// Buff effects and triggers made from arbitrary records and driven by
// arbitrary raises, steps, clears and re-entrant handlers: every run ends,
// normally or with a ScriptError, and never crashes.

#include <cstdint>
#include <string>

#include "core/error.hpp"
#include "core/log.hpp"
#include "tests/app/models/combat/buff/battle_fakes.hpp"
#include "tests/fuzz/fuzz_bytes.hpp"

namespace {

using combat::BuffEffect;
using combat::TRIG_TYPE;
using combat::fakes::FakeField;
using combat::fakes::FakeUnit;

// Effect records get ids 1 to 4 and trigger records 100 to 103; the calls below draw from these
// same ranges, so they ask for records that exist.
constexpr int kRecords = 4;

// Gives 0 to n - 1, so n must be above zero: byte 200 with n = 48 gives 8. At the end of the input
// b keeps its 0 and so the result is 0.
int small(fuzzing::Bytes& in, int n) {
  std::uint8_t b = 0;
  in.take(b);
  return b % n;
}

std::string number(fuzzing::Bytes& in) {
  // Mostly small whole numbers, sometimes any double the input spells.
  if (small(in, 8) == 0) {
    const double d = in.takeDouble();
    // Only NaN differs from itself; it goes into the script text as a division.
    if (d != d) return "0 / 0";
    return core::formatNumber(d);
  }
  // Draws of 0 to 6 become -2 to 4, so zero and negative delays and counts come up often.
  return std::to_string(small(in, 7) - 2);
}

// The units are built on field, so it must stay declared before them. The handlers capture this,
// so a Run must stay where it was built.
struct Run {
  FakeField field;
  FakeUnit a{field, combat::CombatEnum::SOLDIER, 1};
  FakeUnit b{field, combat::CombatEnum::HERO, -1, true};
  fuzzing::Bytes in;

  explicit Run(fuzzing::Bytes bytes) : in(bytes) {
    field.log.ResetLogFunc(false);
    field.atkHero = &b;
    field.defHero = &b;
    field.atkSoldiers = {&a};
    field.defSoldiers = {};
    for (int i = 0; i < kRecords; ++i) {
      // Template ids are drawn, not counted up, so several effects can share one; type runs from
      // -1 to 46.
      field.effect(1 + i, "{ tmplid = " + std::to_string(1 + small(in, kRecords)) + ", type = " +
                              std::to_string(small(in, 48) - 1) + ", group = " + std::to_string(small(in, 3)) +
                              ", params = { stack = " + std::to_string(small(in, 5)) + ", lifebase = " + number(in) +
                              ", lifegrowth = " + number(in) + ", ownertype = " + std::to_string(small(in, 16)) +
                              ", loopanima = 1 } }");
      field.trigger(
          100 + i,
          "{ tmplid = " + std::to_string(100 + i) + ", timing = " + std::to_string(1 + small(in, 24)) +
              ", type = " + std::to_string(small(in, 9)) +
              ", params = { grouplist = {1, 2}, buffnum = 1, skilltype = 4, racelist = {0} }"
              ", delay = " +
              number(in) + ", inverval = " + number(in) + ", maxtimes = " + number(in) +
              ", group = " + std::to_string(small(in, 3)) + ", rmeffect = " + (small(in, 2) ? "true" : "false") +
              ", trigprobfunc = \"function(level) return " + number(in) + " * 5000 end\"" +
              (small(in, 2) ? ", lasttimefunc = \"function(level) return " + number(in) + " * 100 end\"" : "") +
              ", effectlist = {" + std::to_string(1 + small(in, kRecords)) + ", " +
              std::to_string(1 + small(in, kRecords)) + "} }");
    }
    // Every kind acts by the next byte: re-entry of every sort.
    for (int kind = 0; kind < combat::kBuffKindCount; ++kind)
      field.handlers.Register(static_cast<combat::BUFFDEFINES>(kind),
                              [this](BuffEffect& e, TRIG_TYPE) { return act(e.m_tOwner); });
  }

  FakeUnit& unit() { return small(in, 2) ? a : b; }

  // Runs inside a buff handler and reads the same bytes as play(). After the input ends every draw
  // is 0, so this calls CheckTrigger(1) again and then returns true; ending that nesting is left
  // to the buff code.
  bool act(combat::BuffOwner& owner) {
    switch (small(in, 8)) {
      case 0: owner.CheckTrigger(1 + small(in, 24)); break;
      case 1: owner.CreateBuffTrigger(&a, 100 + small(in, kRecords), 1 + small(in, 3)); break;
      case 2: owner.CreateBuff(&b, 1 + small(in, kRecords), 1 + small(in, 3)); break;
      case 3:
        if (!owner.m_tTriggers.empty() && !owner.m_tTriggers.begin()->second.empty()) {
          // A copy of the map's value, so t does not depend on the entry that RemoveTrigger may
          // erase.
          const auto t = owner.m_tTriggers.begin()->second.begin()->second;
          owner.RemoveTrigger(*t);
        }
        break;
      case 4: owner.RemoveBuff(1 + small(in, kRecords)); break;
      case 5: owner.m_tSPCondition.immune = combat::BuffImmuneState{{{1, 1}}, 5000}; break;
      default: break;
    }
    return small(in, 2) == 0;
  }

  void play() {
    // The input is tested only before each operation, so one may run dry midway and take its
    // missing arguments as 0.
    for (int op = 0; op < 64 && in.n; ++op) {
      switch (small(in, 7)) {
        case 0: field.step(); break;
        case 1: unit().CheckTrigger(1 + small(in, 24)); break;
        case 2: unit().CreateBuffTrigger(&a, 100 + small(in, kRecords), 1 + small(in, 3)); break;
        case 3: unit().CreateBuff(&b, 1 + small(in, kRecords), 1 + small(in, 3)); break;
        case 4: unit().ClearBuffs(); break;
        case 5: unit().ResetBuff(); break;
        // Moves time on by 0 to 3900 in steps of 100, never back.
        default: field.runTo(field.logicTime + 100 * small(in, 40)); break;
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    core::setConsoleLogging(false);
    return true;
  }();
  (void)quiet;
  // Building the records is inside the try too, since their script text may raise ScriptError.
  // Other exceptions escape and end the run as a crash.
  try {
    Run run({data, size});
    run.play();
  } catch (const core::ScriptError&) {
  }
  return 0;
}
