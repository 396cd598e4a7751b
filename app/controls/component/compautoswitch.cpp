/*
 * Rotates one place of a screen among several nodes, showing those whose test passes.
 * CompAutoSwitch keeps a SwitchState in a field of the owner; start puts a per-frame update on the
 * owner that gathers time and calls switchStep, which picks the next node and runs the fades.
 * Handlers on the owner stop the rotation on Exit and start it again after Enter. The registration
 * at the end turns a table of nodes and one of callables into the same call.
 */
#include "app/controls/component/compautoswitch.hpp"

#include <utility>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "core/error.hpp"
#include "core/host.hpp"
#include "core/table.hpp"
#include "engine/action.hpp"

namespace app::ViewUtil {
namespace {

constexpr const char* kStateField = "_compAutoSwitchState";

// Kept on the owner as one field; the comps are below the owner, so the
// owner holding them makes no cycle.
class SwitchState final : public core::HostObject {
 public:
  std::string_view typeName() const override { return "CompAutoSwitch"; }
  core::Value member(std::string_view name) override;

  std::vector<core::Ref<engine::Node>> comps;
  std::vector<VisibleTest> tests;
  // The lists of the call that registered the handlers; a re-entry starts from these, even if
  // later calls gave other lists.
  std::vector<core::Ref<engine::Node>> firstComps;
  std::vector<VisibleTest> firstTests;
  int idx = 0;
  core::Ref<engine::Node> shown;
  double count = 0;
  bool running = false;  // the switch step exists
  bool exitRegistered = false;
};

// The state is this file's own, so its table is too.
const core::MemberTable<SwitchState>& stateMembers() {
  static const auto table = [] {
    core::MemberTable<SwitchState> t;
    t.field("_compAutoSwitchIdx", &SwitchState::idx)
        .field("_compAutoSwitchCount", &SwitchState::count)
        .field("_compAutoSwitchComp", &SwitchState::shown);
    return t;
  }();
  return table;
}

core::Value SwitchState::member(std::string_view name) {
  return stateMembers().getOr(*this, name, [&] { return HostObject::member(name); });
}

// Null when the owner has no such field or it holds something else. The pointer is good only as
// long as the owner's field keeps the state.
SwitchState* stateOf(engine::Node& owner) {
  core::Value v = BoundField(owner, kStateField);
  return v.isHost() ? dynamic_cast<SwitchState*>(&v.asHost()) : nullptr;
}

// Tries each position at most once, starting after the last one tried. With three nodes and idx 1
// the order is 2, 3, 1, so the current position comes last and is found again if no other passes.
// When no test passes, the shown node simply stays.
void switchStep(SwitchState& s) {
  const int n = static_cast<int>(s.comps.size());
  int found = 0;
  for (int k = 0; k < n; ++k) {
    // Positions count from 1: with n = 3, idx 0 gives 1 and idx 3 wraps to 1. An empty list never
    // gets here, so there is no division by zero.
    s.idx = s.idx % n + 1;
    // A node without a test of its own gets an empty one and is passed over.
    const auto& test =
        s.idx <= static_cast<int>(s.tests.size()) ? s.tests[static_cast<std::size_t>(s.idx) - 1] : VisibleTest();
    if (test && test()) {
      found = s.idx;
      break;
    }
  }
  if (!found) return;
  core::Ref<engine::Node> next = s.comps[static_cast<std::size_t>(found) - 1];
  if (!next || next == s.shown) return;
  // Hides everything but the shown node, so nodes that start out visible don't overlap; on the
  // first step that is all of them.
  for (const auto& c : s.comps)
    if (c) c->setVisible(c == s.shown);
  // Starts the fade-out from full opacity, wherever an earlier fade left it.
  if (s.shown) s.shown->setOpacity(255);
  core::Ref<SwitchState> keep(&s);
  // Runs after the old node has faded and hidden, so until then shown still names the old one
  // although idx has moved on. It holds counted references because it may run later, from an
  // action.
  auto bringIn = [keep, next] {
    keep->shown = next;
    next->setOpacity(0);
    next->setVisible(true);
    next->runAction(engine::FadeTo::create(kCompAutoSwitchFade, 255));
  };
  if (s.shown) {
    s.shown->runAction(engine::Sequence::create(
        {engine::FadeTo::create(kCompAutoSwitchFade, 0), engine::Hide::create(), engine::CallFunc::create(bringIn)}));
  } else {
    bringIn();
  }
}

void start(engine::Node* owner, SwitchState& s) {
  s.running = true;
  core::Ref<SwitchState> keep(&s);
  owner->scheduleUpdate([keep](float dt) {
    if (!keep->running) return;
    keep->count += dt;
    if (keep->count > kCompAutoSwitchPeriod) {
      // Starts from zero, dropping the excess: with frames of 0.5 s the step comes at 3.0 s, and
      // the next one 3.0 s after that.
      keep->count = 0;
      switchStep(*keep);
    }
  });
  // The first step runs at once instead of after a full period. A restart steps at once too, while
  // count goes on from where the exit left it.
  switchStep(s);
}

}  // namespace

void CompAutoSwitch(engine::Node* owner, std::vector<core::Ref<engine::Node>> comps, std::vector<VisibleTest> tests) {
  if (!owner) core::raise("CompAutoSwitch: no owner node");
  SwitchState* s = stateOf(*owner);
  if (!s) {
    auto made = core::make<SwitchState>();
    SetBoundField(*owner, kStateField, core::Value(made));
    s = made.get();
  }
  s->comps = std::move(comps);
  s->tests = std::move(tests);
  // A running rotation keeps its position and gathered time; the new lists count from its next
  // step.
  if (s->running) return;
  // The handlers stay on the owner for good, so they are added once; a second set would run each
  // stop and restart twice.
  if (!s->exitRegistered) {
    s->exitRegistered = true;
    s->firstComps = s->comps;
    s->firstTests = s->tests;
    owner->addHandler(engine::Node::Event::Exit, [owner] {
      if (SwitchState* st = stateOf(*owner)) st->running = false;
      owner->unscheduleUpdate();
    });
    owner->addHandler(engine::Node::Event::Enter, [owner] {
      CallLater(SafeAckFunc(owner, [owner] {
        SwitchState* st = stateOf(*owner);
        // Tested when the delayed call runs, so a rotation already started by then is left alone.
        if (st && !st->running) CompAutoSwitch(owner, st->firstComps, st->firstTests);
      }));
    });
  }
  start(owner, *s);
}

CompAutoSwitchState CompAutoSwitchInfo(engine::Node& owner) {
  const SwitchState* s = stateOf(owner);
  if (!s) return {};
  return {s->idx, s->shown.get(), s->count, s->running};
}

void registerCompAutoSwitch() {
  ServiceCatalog::instance().extendModule("component", "viewUtil", [](ServiceModule& m) {
    m.method("CompAutoSwitch", core::function([](core::Args a) {
               const core::Value& o = core::arg(a, 0);
               auto* owner = o.isHost() ? dynamic_cast<engine::Node*>(&o.asHost()) : nullptr;
               std::vector<core::Ref<engine::Node>> comps;
               // An entry that is no node becomes a null slot rather than being dropped, which
               // keeps nodes and tests paired by position; switchStep never shows a null slot.
               if (core::arg(a, 1).isTable())
                 for (const core::Value& v : core::arg(a, 1).asTable().arrayPart())
                   comps.emplace_back(v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr);
               std::vector<VisibleTest> tests;
               if (core::arg(a, 2).isTable())
                 for (const core::Value& v : core::arg(a, 2).asTable().arrayPart()) {
                   if (!v.isCallable()) {
                     tests.emplace_back();
                     continue;
                   }
                   tests.emplace_back([fn = v.callableRef()] { return fn->invoke().truthy(); });
                 }
               CompAutoSwitch(owner, std::move(comps), std::move(tests));
             }));
  });
}

}  // namespace app::ViewUtil
