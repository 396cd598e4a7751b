// Exploration drops: every entry of the table, a list or a map.

#include "app/models/editor/templateinit/tabletext.hpp"
#include "app/models/editor/templateinit/transforms.hpp"

namespace editor::templateinit {

void exploredrop(core::Table& table, const core::Value& folder) {
  const DropListFn drops = DropTmplMgr::Init(folder);
  for (const auto& [key, record] : orderedEntries(table))
    storeDropLists(recordTable(record, "explore record " + keyText(key)), {{"dropId", "dropList", "explore dropId "}},
                   drops);
}

}  // namespace editor::templateinit
