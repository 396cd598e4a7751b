/*
 * Keeps one table, built by the first call and shared afterwards.
 */
#include "native/gparam.hpp"

namespace native {

core::Table& G_PARAM() {
  static core::Ref<core::Table> t = core::Table::make();
  return *t;
}

bool isDeveloperRun() { return G_PARAM().get("DEVELOPER") == core::Value(true); }

}  // namespace native
