/*
 * Checks that the chosen sink wants the line before building it, so a log line nobody gathers
 * costs no formatting.
 */
#include "app/models/combat/field/fieldlog.hpp"

#include <string>

#include "app/models/combat/diagnostics.hpp"
#include "core/format.hpp"

namespace combat {

void unitLog(BattleLog* log, LogSite site, const char* fmt, ...) {
  if (log ? !log->gathering() : !infoLogged()) return;
  va_list args;
  va_start(args, fmt);
  if (log)
    log->vwrite(site, fmt, args);
  else
    printInfo("%s", core::vstrprintf(fmt, args).c_str());
  va_end(args);
}

}  // namespace combat
