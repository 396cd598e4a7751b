/*
 * Declares the single entry point that registers the holy-activity views.
 */
#pragma once

namespace war::holyactivity {

void registerHolyActivityViews();

}  // namespace war::holyactivity
