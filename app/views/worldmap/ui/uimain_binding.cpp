// What data may call on the world map's main controls.

#include "app/views/worldmap/ui/uimain.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/radial_progress.hpp"
#include "engine/ui/text.hpp"

namespace worldmap {
namespace {

// A place the flying rewards head for, nil when there is none.
template <std::optional<engine::Vec2> (UIMain::*F)() const>
core::Value destination(UIMain& ui, core::Args) {
  // Passing the getter as a template argument makes each instantiation a plain function, which
  // fits the handler form used by the entries below without a lambda apiece.
  const std::optional<engine::Vec2> p = (ui.*F)();
  if (!p) return core::Value();
  return core::Value(core::Table::map({{core::Value("x"), core::Value(p->x)}, {core::Value("y"), core::Value(p->y)}}));
}

const core::MemberTable<UIMain>& members() {
  // Built on the first call and kept in a function-local static, so later calls get the same table
  // by reference.
  static const auto table = [] {
    core::MemberTable<UIMain> t;
    t.method("init",
             [](UIMain& ui, core::Args a) {
               // A type that gives no whole number becomes 0, which is none of the UI_TYPE values
               // (1 to 3).
               ui.init(core::wholeOr<int>(core::arg(a, 0), 0), core::arg(a, 1));
               return core::Value();
             })
        .method("LockActionPoint",
                [](UIMain& ui, core::Args a) {
                  // Tags become text here and in UnlockActionPoint by the same call, so a value
                  // passed to both names the same lock. A time that is not a number counts as 0.
                  ui.LockActionPoint(core::toDisplayText(core::arg(a, 0)), core::arg(a, 1).numberOr(0));
                  return core::Value();
                })
        .method("UnlockActionPoint",
                [](UIMain& ui, core::Args a) {
                  ui.UnlockActionPoint(core::toDisplayText(core::arg(a, 0)));
                  return core::Value();
                })
        .method("AddActionPoint",
                [](UIMain& ui, core::Args a) {
                  // An amount that is not a number adds 0 instead of failing.
                  ui.AddActionPoint(core::arg(a, 0).numberOr(0));
                  return core::Value();
                })
        .method("IsLockActionPoint", [](UIMain& ui, core::Args) { return core::Value(ui.IsLockActionPoint()); })
        .method("GetXPDestPos", destination<&UIMain::GetXPDestPos>)
        .method("GetHeroXPDestPos", destination<&UIMain::GetHeroXPDestPos>)
        .method("GetItemDestPos", destination<&UIMain::GetItemDestPos>);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIMain>& UIMain::memberTable() { return members(); }

}  // namespace worldmap
