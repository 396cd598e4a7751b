#pragma once
// The spell manager ("spell.spellmanager"): spell records
// "config/spells/<id>", each read once and kept, formula texts left as
// texts; the editor build keeps them as well. A missing file gives nothing
// and nothing is kept.

#include <string>
#include <string_view>

#include "app/controls/common/recordfamily.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace spell {

class SpellManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "spell.spellmanager";

  // The game's files when reader is empty.
  SpellManager(app::MyApp& app, std::string key, app::FileReader reader = {});

  void init() override;
  core::Value GetSpellTmpl(double id);

  std::string_view typeName() const override { return "SpellManager"; }
  CORE_BOUND_MEMBERS(SpellManager, ManagerBase)

  const app::RecordFamily& spells() const { return spells_; }

 private:
  app::RecordFamily spells_;
};

void registerSpellManager();

}  // namespace spell
