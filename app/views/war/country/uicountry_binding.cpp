// What quest actions, the reward flights and tutorial steps reach of the
// nation panel by name: btTab (bound), selectTab, selectTitleAndLightUp,
// GetResDestPos ({x, y} or nothing) and onUpdateDot.

#include "app/controls/component/tab.hpp"
#include "app/views/war/country/uicountry.hpp"
#include "core/table.hpp"

namespace war::country {
namespace {

const core::MemberTable<UICountry>& members() {
  static const auto table = [] {
    core::MemberTable<UICountry> t;
    t.method("selectTab", [](UICountry& v, core::Args a) {
      v.selectTab(core::arg(a, 0));
      return core::Value();
    });
    t.method("selectTitleAndLightUp", [](UICountry& v, core::Args) {
      v.selectTitleAndLightUp();
      return core::Value();
    });
    t.method("onUpdateDot", [](UICountry& v, core::Args) {
      v.onUpdateDot();
      return core::Value();
    });
    t.method("GetResDestPos", [](UICountry& v, core::Args a) {
      const std::optional<engine::Vec2> p = v.GetResDestPos(core::arg(a, 0).numberOr(0));
      if (!p) return core::Value();
      return core::Value(
          core::Table::map({{core::Value("x"), core::Value(p->x)}, {core::Value("y"), core::Value(p->y)}}));
    });
    t.field("tabIndex", [](UICountry& v) { return core::Value(v.tabIndex()); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UICountry>& UICountry::memberTable() { return members(); }

}  // namespace war::country
