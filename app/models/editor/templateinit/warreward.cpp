// War rewards.

#include "app/models/editor/templateinit/transforms.hpp"

namespace editor::templateinit {

void warreward(core::Table& table, const core::Value& folder) {
  storeListDropLists(table, {{"dropId", "dropList", "war reward dropId "}}, DropTmplMgr::Init(folder));
}

}  // namespace editor::templateinit
