// What data (the boot camp's list) may call on the soldier tooltip.

#include "app/views/hint/hintdata.hpp"
#include "app/views/hint/hintsoldier.hpp"
#include "core/callable.hpp"

namespace hint {
namespace {

// Built on the first call and shared by all soldier tooltips afterwards, so a method added here is
// available on each of them.
const core::MemberTable<HintSoldier>& members() {
  static const auto table = [] {
    core::MemberTable<HintSoldier> t;
    t.method("ShowWithTmpl", [](HintSoldier& self, core::Args args) {
      const core::Value& p = core::arg(args, 1);
      // A missing coordinate becomes 0 instead of failing. The template is not checked here;
      // ShowWithTmpl raises if it isn't a record.
      const engine::Vec2 point{static_cast<float>(numberField(p, "x").value_or(0)),
                               static_cast<float>(numberField(p, "y").value_or(0))};
      self.ShowWithTmpl(core::arg(args, 0), point);
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<HintSoldier>& HintSoldier::memberTable() { return members(); }

}  // namespace hint
