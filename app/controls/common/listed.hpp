#pragma once
// Lists in game data are tables keyed 1, 2, ...; a list ends at its first gap.

#include "core/table.hpp"
#include "core/value.hpp"

namespace app {

// Calls fn(index, element) for elements 1, 2, ... up to the first gap;
// nothing for a value that is no table.
template <class F>
void eachListed(const core::Value& list, F&& fn) {
  if (!list.isTable()) return;
  for (double i = 1;; ++i) {
    const core::Value v = list.asTable().get(i);
    if (v.isNil()) return;
    fn(i, v);
  }
}

}  // namespace app
