// What data may read and call on the held-mines window: the redraw, the
// totals by tab and the current tab.

#include "app/views/worldmap/respoint/uimapresource.hpp"

#include "core/host_loose.hpp"
#include "core/table.hpp"

namespace worldmap {

namespace {

const core::MemberTable<UIMapResouce>& members() {
  static const auto table = [] {
    core::MemberTable<UIMapResouce> t;
    t.method("CalculateComData",
             [](UIMapResouce& v, core::Args) {
               auto totals = core::Table::make();
               for (const auto& [tab, sum] : v.CalculateComData()) totals->set(core::Value(tab), core::Value(sum));
               return core::Value(totals);
             })
        .method("onUpdate", core::ignoringArgs<&UIMapResouce::onUpdate>)
        .field("tab", &UIMapResouce::tab);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIMapResouce>& UIMapResouce::memberTable() { return members(); }

}  // namespace worldmap
