// Brushed monsters: the drop and, when present, the second drop, from a tree built anew at each call.

#include "app/models/editor/templateinit/transforms.hpp"

namespace editor::templateinit {

void brush(core::Table& table, const core::Value& folder) {
  storeListDropLists(table, {{"dropId", "dropList"}, {"secdropId", "secdropList"}}, ownDropList(folder));
}

}  // namespace editor::templateinit
