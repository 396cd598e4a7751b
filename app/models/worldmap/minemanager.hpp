#pragma once
// The older mines and monster lairs. The mine manager ("worldmap.mine")
// reckons a mine's stock of one currency, regrown by whole steps since the
// player's "ore" record was last reckoned, and collects it with
// Building_OreCollect (ore id, stock). The lair manager
// ("worldmap.monsterlair") reads the lair templates. Missing files give
// none and are read again next time.

#include <map>
#include <optional>
#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace worldmap {

class MineManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "worldmap.mine";
  static constexpr const char* kDir = "config/worldmap/ore/";

  using ManagerBase::ManagerBase;
  void init() override { m_tMineTemplate.clear(); }

  // The building's list of mine records, or nil.
  core::Value GetMineTmpl(double buildId);
  // The currency's field name and the stock, when the stock is above 0.
  struct Collectable {
    std::string field;
    double stock = 0;
  };
  std::optional<Collectable> IsMineCollectable(double buildId);
  void OreCollect(double buildId);

  std::string_view typeName() const override { return "MineManager"; }
  CORE_BOUND_MEMBERS(MineManager, ManagerBase)

 private:
  struct Stock {
    core::Value mine;
    core::Ref<core::HostObject> record;
    double steps = 0;
    double stock = 0;
  };
  // Nothing without a mine record or an ore record.
  std::optional<Stock> reckon(double buildId);
  app::RecordFamily m_tMineTemplate{kDir};
};

class MonsterLair final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "worldmap.monsterlair";
  static constexpr const char* kDir = "config/worldmap/construction/monsterlair/";

  using ManagerBase::ManagerBase;
  void init() override { m_tLairTemplate.clear(); }

  core::Value GetLairTemplate(double id);

  std::string_view typeName() const override { return "MonsterLair"; }
  CORE_BOUND_MEMBERS(MonsterLair, ManagerBase)

 private:
  app::RecordFamily m_tLairTemplate{kDir};
};

void registerMineManagers();

}  // namespace worldmap
