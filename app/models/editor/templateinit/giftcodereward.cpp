// Gift code rewards.

#include "app/models/editor/templateinit/transforms.hpp"

namespace editor::templateinit {

// Stores each record's list under dropList; a positive dropId that has no list stops the
// conversion.
void giftcodereward(core::Table& table, const core::Value& folder) {
  storeListDropLists(table, {{"dropId", "dropList", "giftcode reward dropId "}}, DropTmplMgr::Init(folder));
}

}  // namespace editor::templateinit
