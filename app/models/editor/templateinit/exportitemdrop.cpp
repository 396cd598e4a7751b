// Item templates: a chest (type 3) lists what its drop, named by its param,
// can give.

#include "app/models/editor/templateinit/tabletext.hpp"
#include "app/models/editor/templateinit/transforms.hpp"
#include "core/format.hpp"

namespace editor::templateinit {

namespace {
constexpr double kTreasure = 3;
}

void exportitemdrop(core::Table& table, const core::Value& folder) {
  const DropListFn drops = DropTmplMgr::Init(folder);
  std::size_t index = 0;
  for (const core::Value& r : listRecords(table)) {
    core::Table& record = recordTable(r, core::strprintf("item record %zu", ++index));
    if (record.get("type").numberOr(0) != kTreasure) continue;
    storeDropLists(record, {{"param", "dropList", "itemtmpl treasure param dropId "}}, drops);
  }
}

}  // namespace editor::templateinit
