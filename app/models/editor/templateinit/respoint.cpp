// Resource points, from a tree built anew at each call; no message for a drop without a list.

#include "app/models/editor/templateinit/transforms.hpp"

namespace editor::templateinit {

void respoint(core::Table& table, const core::Value& folder) {
  storeListDropLists(table, {{"dropId", "dropList"}}, ownDropList(folder));
}

}  // namespace editor::templateinit
