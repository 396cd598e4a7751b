// Sign-in rewards.

#include "app/models/editor/templateinit/transforms.hpp"

namespace editor::templateinit {

void signreward(core::Table& table, const core::Value& folder) {
  storeListDropLists(table, {{"dropId", "dropList", "sign reward dropId "}}, DropTmplMgr::Init(folder));
}

}  // namespace editor::templateinit
