// What data may read and call on a tab bar.

#include "app/controls/component/tab.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "engine/ui/button.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
namespace {

// The index counts from 0 and the message from 1, so index 0 is reported as argument #1. A value
// of another kind raises, so callers need no null test.
engine::ui::Button* buttonArg(core::Args a, std::size_t i, const char* op) {
  const core::Value& v = core::arg(a, i);
  auto* b = v.isHost() ? dynamic_cast<engine::ui::Button*>(&v.asHost()) : nullptr;
  if (!b) core::raise(std::string("Tab.") + op + ": bad argument #" + std::to_string(i + 1) + " (Button expected)");
  return b;
}

// Both callbacks are optional: an argument that is not callable leaves its function empty instead
// of raising. The button alone is required.
core::Value addTabButton(Tab& tab, core::Args a) {
  Tab::SelectFn sel;
  Tab::UnselectFn unsel;
  if (core::arg(a, 1).isCallable())
    sel = [fn = core::arg(a, 1).callableRef()](int p) {
      const core::Value r = fn->invoke(static_cast<double>(p));
      // Just an explicit false gives false. A script function that returns nothing, or 0, gives
      // true.
      return !(r.isBool() && !r.asBool());
    };
  if (core::arg(a, 2).isCallable())
    unsel = [fn = core::arg(a, 2).callableRef()](int p) { fn->invoke(static_cast<double>(p)); };
  tab.AddTabButton(core::Ref<engine::ui::Button>(buttonArg(a, 0, "AddTabButton")), std::move(sel), std::move(unsel));
  return {};
}

// The view is required and checked before it is dereferenced. The node is optional: anything that
// is not a node goes on as null, with no error.
core::Value startAutoTabView(Tab& tab, core::Args a) {
  const core::Value& v = core::arg(a, 0);
  auto* view = v.isHost() ? dynamic_cast<ViewBase*>(&v.asHost()) : nullptr;
  const core::Value& n = core::arg(a, 1);
  auto* node = n.isHost() ? dynamic_cast<engine::Node*>(&n.asHost()) : nullptr;
  if (!view) core::raise("Tab.startAutoTabView: bad argument #1 (ViewBase expected)");
  tab.startAutoTabView(*view, node);
  return {};
}

const core::MemberTable<Tab>& members() {
  // Built on the first call and shared by all tabs after that.
  static const auto table = [] {
    core::MemberTable<Tab> t;
    t.field("m_btIdx", &Tab::m_btIdx)
        .field("m_tabView", &Tab::m_tabView)
        .field("tabNode", &Tab::tabNode)
        .method("AddTabButton", addTabButton)
        .method("ClickTabButton",
                [](Tab& tab, core::Args a) {
                  // Unlike AddTabButton, a missing or wrong argument does not raise here; the tab
                  // is handed null.
                  const core::Value& v = core::arg(a, 0);
                  tab.ClickTabButton(v.isHost() ? dynamic_cast<engine::ui::Button*>(&v.asHost()) : nullptr);
                  return core::Value();
                })
        .method("GetIdx", [](Tab& tab, core::Args) { return core::Value(static_cast<double>(tab.GetIdx())); })
        .method("startAutoTabView", startAutoTabView);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<Tab>& Tab::memberTable() { return members(); }

}  // namespace app
