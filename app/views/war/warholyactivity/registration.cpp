/*
 * Registers the holy-activity views by calling their own registration function.
 */
#include "app/views/war/warholyactivity/registration.hpp"

#include "app/views/war/warholyactivity/uiwarholyactivity.hpp"

void war::holyactivity::registerHolyActivityViews() { registerUIWarholyActivity(); }
