// Country works: each work level's reward entries and season reward entries
// get the lists of their own drop ids.

#include "app/models/editor/templateinit/tabletext.hpp"
#include "app/models/editor/templateinit/transforms.hpp"
#include "core/format.hpp"

namespace editor::templateinit {
namespace {

// The collection and the id column inside its entries can share a name: with
// level.dropId[2].dropId = 501, the list of drop 501 goes into level.dropId[2].dropList. A level
// without the collection is left alone.
void entriesOf(core::Table& level, const char* collection, const DropColumn& column, const DropListFn& drops,
               const std::string& where) {
  const core::Value entries = level.get(collection);
  if (entries.isNil()) return;
  for (const auto& [key, entry] : orderedEntries(recordTable(entries, where + " " + collection)))
    storeDropLists(recordTable(entry, where + " " + collection + " " + keyText(key)), {column}, drops);
}

}  // namespace

void countrywork(core::Table& table, const core::Value& folder) {
  const DropListFn drops = DropTmplMgr::Init(folder);
  std::size_t index = 0;
  for (const core::Value& r : listRecords(table)) {
    // Counted before the skip below, so messages give the place in the list: the third record
    // stays "country work 3" even if the second has no work.
    const std::string where = core::strprintf("country work %zu", ++index);
    const core::Value work = recordTable(r, where).get("work");
    if (work.isNil()) continue;
    std::size_t levelIndex = 0;
    for (const core::Value& l : listRecords(recordTable(work, where + " work"))) {
      const std::string at = core::strprintf("%s level %zu", where.c_str(), ++levelIndex);
      core::Table& level = recordTable(l, at);
      // Both collections use the same drop lists; only the column names and the message text
      // differ.
      entriesOf(level, "dropId", {"dropId", "dropList", "country work reward dropId "}, drops, at);
      entriesOf(level, "seasonDropId", {"seasonDropId", "seasonDropList", "country work season reward dropId "}, drops,
                at);
    }
  }
}

}  // namespace editor::templateinit
