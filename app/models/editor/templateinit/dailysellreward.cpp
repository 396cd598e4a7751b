// Daily sale rewards.

#include "app/models/editor/templateinit/transforms.hpp"

namespace editor::templateinit {

// Uses the shared lists, so folder is read only when no earlier call has built them.
void dailysellreward(core::Table& table, const core::Value& folder) {
  storeListDropLists(table, {{"dropId", "dropList", "dailysell reward dropId "}}, DropTmplMgr::Init(folder));
}

}  // namespace editor::templateinit
