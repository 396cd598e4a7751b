// What data may read on a long list.

#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/tableviewutil.hpp"

namespace app {
namespace {

const core::MemberTable<HugeListView>& members() {
  static const auto table = [] {
    core::MemberTable<HugeListView> t;
    // The cellHeight getter wraps the list's own table, so heights data writes there are the ones
    // the list looks up next. The row array goes through rowsValue at each read instead.
    t.field("compWidth", &HugeListView::compWidth)
        .field("compHeight", &HugeListView::compHeight)
        .field("cellLoadComplete", &HugeListView::cellLoadComplete)
        .field("cellLoad", &HugeListView::cellLoad)
        .field("hideNothingStatus", &HugeListView::hideNothingStatus)
        .field("isDirty", &HugeListView::isDirty)
        .field("cellHeight", [](HugeListView& l) { return core::Value(l.cellHeight); })
        .field("cellDataAry", [](HugeListView& l) { return rowsValue(l.cellDataAry); });
    // The serial that cancels page requests is not exposed, so data cannot read it here.
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<HugeListView>& HugeListView::memberTable() { return members(); }

}  // namespace app
