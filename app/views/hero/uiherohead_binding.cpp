// What data may call on a hero head.

#include "app/views/hero/uiherohead.hpp"
#include "engine/ui/widget.hpp"

namespace heroview {
namespace {

const core::MemberTable<UIHeroHead>& members() {
  static const auto table = [] {
    core::MemberTable<UIHeroHead> t;
    t  // (record, click, then isSelect, showBusy, showAdd, showInTeam, showDot,
       // showCha, showNew by truthiness).
        .method("Update", [](UIHeroHead& h, core::Args a) {
          auto flag = [&](std::size_t i) { return core::arg(a, i).truthy(); };
          h.Update(core::arg(a, 0), core::arg(a, 1), {flag(2), flag(3), flag(4), flag(5), flag(6), flag(7), flag(8)});
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIHeroHead>& UIHeroHead::memberTable() { return members(); }

}  // namespace heroview
