// Exploration rewards.

#include "app/models/editor/templateinit/transforms.hpp"

namespace editor::templateinit {

// Changes the records in place; folder counts only if the shared lists are not yet built.
void explorereward(core::Table& table, const core::Value& folder) {
  storeListDropLists(table, {{"dropId", "dropList", "explore reward dropId "}}, DropTmplMgr::Init(folder));
}

}  // namespace editor::templateinit
