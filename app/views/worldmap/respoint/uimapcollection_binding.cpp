// What data may read and call on the collection panel: the redraw, the
// rows' gather amounts and the clearing price.

#include "app/views/worldmap/respoint/uimapcollection.hpp"

#include "core/host_loose.hpp"
#include "core/table.hpp"

namespace worldmap {

namespace {

core::Value byRow(const std::map<int, double>& amounts) {
  auto t = core::Table::make();
  for (const auto& [row, amount] : amounts) t->set(core::Value(row), core::Value(amount));
  return core::Value(t);
}

const core::MemberTable<UIMapCollection>& members() {
  static const auto table = [] {
    core::MemberTable<UIMapCollection> t;
    t.method("CalculateComData", [](UIMapCollection& v, core::Args) { return byRow(v.CalculateComData()); })
        .field("gatherCdPrice",
               [](UIMapCollection& v) { return v.gatherCdPrice() ? core::Value(*v.gatherCdPrice()) : core::Value(); })
        .field("getCostAmount", [](UIMapCollection& v) { return byRow(v.getCostAmount()); })
        .method("onUpdate", core::ignoringArgs<&UIMapCollection::onUpdate>);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIMapCollection>& UIMapCollection::memberTable() { return members(); }

}  // namespace worldmap
