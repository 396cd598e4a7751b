// What data may read and replace on a table made by the table utility.

#include "app/controls/component/tableviewutil.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/whole.hpp"

namespace app {
namespace {

core::Value updateFuncOf(UtilTableView& t) {
  if (!t.updateFunc) return {};
  return core::Value(core::function([self = &t](core::Args a) {
    const core::Value& v = core::arg(a, 0);
    auto* view = v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr;
    if (!view) core::raise("updateFunc: bad argument #1 (Node expected)");
    if (self->updateFunc) self->updateFunc(*view, core::arg(a, 1), core::wholeOr(core::arg(a, 2), 0));
  }));
}

const core::MemberTable<UtilTableView>& members() {
  static const auto table = [] {
    core::MemberTable<UtilTableView> t;
    t.field(
         "cellDataAry", [](UtilTableView& v) { return rowsValue(v.cellDataAry); },
         [](UtilTableView& v, const core::Value& rows) { v.cellDataAry = listRows(rows); })
        // Not data's to replace: the table's own answer for any such field.
        .field("updateFunc", updateFuncOf,
               [](UtilTableView& v, const core::Value& f) { v.TableView::setMember("updateFunc", f); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UtilTableView>& UtilTableView::memberTable() { return members(); }

}  // namespace app
