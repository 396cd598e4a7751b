#pragma once
// A unit's log function: the field's battle log, or (a summoned stack, a
// unit built outside a field) the info log, where lines are not gathered.

#include <cstdarg>

#include "app/models/combat/battlelog.hpp"

namespace combat {

void unitLog(BattleLog* log, LogSite site, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

}  // namespace combat
