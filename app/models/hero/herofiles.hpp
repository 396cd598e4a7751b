#pragma once
// The hero feature's table files: read through the same readers as the
// skill files (the engine's search paths in the game, a folder standing
// for "config/" in the tests).

#include <string_view>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "core/table.hpp"

namespace hero {

// A number field of a record of any kind (table or row); fallback when the
// field is absent or not a number.
inline double numberOf(const core::Value& record, std::string_view name, double fallback = 0) {
  return app::numberField(record, name, fallback);
}

// The entries 1, 2, ... of a list up to the first missing one.
template <class F>
void forEachRow(const core::Value& list, F&& f) {
  if (!list.isTable()) return;
  for (double i = 1;; ++i) {
    const core::Value row = list.asTable().get(i);
    if (row.isNil()) return;
    f(row);
  }
}

}  // namespace hero
