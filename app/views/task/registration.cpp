/*
 * Passes the single registration call on to registerTaskViews.
 */
#include "app/views/task/registration.hpp"

#include "app/views/task/uitask.hpp"

namespace taskview {

void registerTaskViewModules() { registerTaskViews(); }

}  // namespace taskview
