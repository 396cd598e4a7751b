#pragma once
// Battle map records "config/combatmap/<id>", read on first request and
// kept by id. The record object itself is shared: the battle map rewrites
// its maporig and later callers see that value.

#include <string>
#include <string_view>

#include "app/controls/common/recordfamily.hpp"
#include "core/value.hpp"

namespace combat {

class CombatMapMgr {
 public:
  // Without a reader the engine's file utilities are used.
  explicit CombatMapMgr(app::FileReader reader = {});

  // The record, or nothing (no file, empty text, text that does not parse,
  // or a record no map can be made of, which is reported); nothing is
  // cached then, so the next request reads again.
  core::Value GetMapTemplate(double id = 0);

 private:
  app::RecordFamily m_tMapTemplate;
};

}  // namespace combat
