// Buildings: the drop and the first drop of each record; no message for a drop without a list.

#include "app/models/editor/templateinit/transforms.hpp"

namespace editor::templateinit {

void buildingdrop(core::Table& table, const core::Value& folder) {
  storeListDropLists(table, {{"dropId", "dropList"}, {"firstDropId", "firstDropList"}}, DropTmplMgr::Init(folder));
}

}  // namespace editor::templateinit
