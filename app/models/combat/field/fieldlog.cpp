#include "app/models/combat/field/fieldlog.hpp"

#include <string>

#include "app/models/combat/diagnostics.hpp"
#include "core/format.hpp"

namespace combat {

void unitLog(BattleLog* log, LogSite site, const char* fmt, ...) {
  if (log ? !log->gathering() : !infoLogged()) return;
  va_list args;
  va_start(args, fmt);
  const std::string text = core::vstrprintf(fmt, args);
  va_end(args);
  if (log)
    log->writeText(site, text);
  else
    printInfo("%s", text.c_str());
}

}  // namespace combat
