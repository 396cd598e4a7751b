// Alliance devotion rewards, from a tree built anew at each call.

#include "app/models/editor/templateinit/transforms.hpp"

namespace editor::templateinit {

void guilddevotereward(core::Table& table, const core::Value& folder) {
  storeListDropLists(table, {{"dropid", "dropList", "devote reward dropId "}}, ownDropList(folder));
}

}  // namespace editor::templateinit
