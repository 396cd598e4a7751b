// What data may call on a soldier's bar: a floating number past the queue.

#include "app/views/combat/costsprite.hpp"
#include "core/host.hpp"

namespace combatview {
namespace {

const core::MemberTable<CostSprite>& members() {
  static const auto table = [] {
    core::MemberTable<CostSprite> t;
    t.method("PlayCost", [](CostSprite& bar, core::Args a) {
      bar.PlayCost(core::arg(a, 0));
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<CostSprite>& CostSprite::memberTable() { return members(); }

}  // namespace combatview
