#pragma once
// G_PARAM: the launch parameters, one table for the process. The client's
// start fills it; the hot update empties it. Known keys:
//   DEBUG_MODEL  any value turns the channel SDK off
//   DEVELOPER    true in a developer run; the hidden login commands and the
//                back-key server switch do nothing without it

#include "core/table.hpp"

namespace native {

core::Table& G_PARAM();
// G_PARAM's DEVELOPER is true.
bool isDeveloperRun();

}  // namespace native
