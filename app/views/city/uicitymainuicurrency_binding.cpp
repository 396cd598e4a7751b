// What data may call on the city's currency bar.

#include "app/views/city/uicitymainuicurrency.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"

namespace city {
namespace {

using Bar = UICityMainUiCurrency;

// The currency type comes first and loose: anything but a whole number is 0.
int typeArg(core::Args a) { return core::wholeOr(core::arg(a, 0), 0); }

const core::MemberTable<Bar>& members() {
  // Built on the first call and kept for the rest of the run, as callers receive a reference to
  // it.
  static const auto table = [] {
    core::MemberTable<Bar> t;
    t.method("init",
             [](Bar& b, core::Args a) {
               // Only a boolean true shows silver; the number 1 is not a boolean and counts as
               // false.
               b.init(core::arg(a, 0).isBool() && core::arg(a, 0).asBool());
               return core::Value();
             })
        .method("LockCurrency",
                [](Bar& b, core::Args a) {
                  // The tag goes through the same text conversion as in UnlockCurrency, so a
                  // number used as a tag matches itself in both calls. A lock time that is not a
                  // number becomes 0.
                  b.LockCurrency(typeArg(a), core::toDisplayText(core::arg(a, 1)), core::arg(a, 2).numberOr(0));
                  return core::Value();
                })
        .method("AddCurrency",
                [](Bar& b, core::Args a) {
                  b.AddCurrency(typeArg(a), core::arg(a, 1).numberOr(0));
                  return core::Value();
                })
        .method("UnlockCurrency",
                [](Bar& b, core::Args a) {
                  b.UnlockCurrency(typeArg(a), core::toDisplayText(core::arg(a, 1)));
                  return core::Value();
                })
        .method("GetResDestPos", [](Bar& b, core::Args a) {
          const auto p = b.GetResDestPos(typeArg(a));
          // A hidden or unknown slot yields an empty value rather than a table, so the caller has
          // to test it before reading x and y.
          if (!p) return core::Value();
          return core::Value(
              core::Table::map({{core::Value("x"), core::Value(p->x)}, {core::Value("y"), core::Value(p->y)}}));
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UICityMainUiCurrency>& UICityMainUiCurrency::memberTable() { return members(); }

}  // namespace city
