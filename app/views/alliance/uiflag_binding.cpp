// What data and the screens that meet the flag by name may call: onUpdate
// with a cell {width, height} (or {w, h} by position) and the three parts.

#include "app/views/alliance/uiflag.hpp"
#include "core/table.hpp"

namespace alliance {
namespace {

engine::Size cellOf(const core::Value& v) {
  if (!v.isTable()) return {};
  const core::Table& t = v.asTable();
  auto side = [&](const char* name, double index) {
    const core::Value named = t.get(name);
    return static_cast<float>((named.isNumber() ? named : t.get(index)).numberOr(0));
  };
  return {side("width", 1), side("height", 2)};
}

const core::MemberTable<UIFlag>& members() {
  static const auto table = [] {
    core::MemberTable<UIFlag> t;
    t.method("onUpdate", [](UIFlag& f, core::Args a) {
      f.onUpdate(cellOf(core::arg(a, 0)), core::arg(a, 1), core::arg(a, 2), core::arg(a, 3));
      return core::Value();
    });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIFlag>& UIFlag::memberTable() { return members(); }

}  // namespace alliance
