#pragma once
// The templates of three map building kinds, each cached per id for the
// life of the app (a missing file gives none and is read again next time):
// resource points ("worldmap.respoint") with the gathering cooldowns,
// recruiting camps ("worldmap.bootcamp") with their stock refill, and
// training grounds ("worldmap.brushmgr") with their stages in id order.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace worldmap {

class ResPoint final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "worldmap.respoint";
  static constexpr const char* kDir = "config/worldmap/respoint/";
  static constexpr const char* kCdFile = "config/worldmap/respointcd";

  using ManagerBase::ManagerBase;
  void init() override;

  core::Value GetResPointTmpl(double id);
  // The template of the resource point a map building stands for; nil, the
  // reason reported, when the building has no template, is no resource
  // point or its point has no template.
  core::Value GetBuildingResPointTmpl(double buildId);
  // The cooldown of the record's next gathering: the row of the highest
  // count at most its gatherTimes; 0 below the first row or without the
  // table.
  double GetResPointCdTime(const core::Ref<core::HostObject>& record);
  // Seconds left of the first matching record's gathering (negative once
  // over); 0 without a gathering team or a template.
  double GetGatherRemainTime(const core::Table* filter);

  std::string_view typeName() const override { return "ResPoint"; }
  CORE_BOUND_MEMBERS(ResPoint, ManagerBase)

 private:
  app::RecordFamily templates_{kDir, app::RecordFamily::translated()};
  // (gather count, cooldown) ascending; built on first use.
  std::optional<std::vector<std::pair<double, double>>> cd_;
};

class BootCampManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "worldmap.bootcamp";
  static constexpr const char* kDir = "config/worldmap/bootcamp/";
  static constexpr double kDefaultRefill = 86400;

  using ManagerBase::ManagerBase;
  void init() override { templates_.clear(); }

  core::Value GetBootCampTmpl(double id);
  // Soldiers on sale now at the camp building; 0 without its record or
  // templates.
  double GetMaxAmount(double buildId);
  // Asks for the first due refill with one plain Building_BootCampBuy.
  void RefreshSoldier();

  // A camp as the older recruit window sees it: whether any are left, how
  // many, and {id = the camp building, soldierTmplId, price = the coin entry
  // of the camp's price row, 0 without one}; the template is nil without
  // the building's or the camp's template.
  struct OlderCamp {
    bool have = false;
    double left = 0;
    core::Value tmpl;
  };
  OlderCamp HaveSoldierToBuy(double buildId);
  // counts: camp building id -> soldiers. Each whole count above 0 goes out
  // as one waiting Building_BootCampBuy; 0 would ask for the refill, so it
  // sends nothing.
  void BootCampBuy(const core::Value& counts);

  std::string_view typeName() const override { return "BootCampManager"; }
  CORE_BOUND_MEMBERS(BootCampManager, ManagerBase)

 private:
  // The camp template of a camp building, or nil.
  core::Value campOf(double buildId);
  static bool refillDue(const core::Value& camp, const core::Ref<core::HostObject>& record);
  app::RecordFamily templates_{kDir, app::RecordFamily::translated()};
};

class BrushMgr final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "worldmap.brushmgr";
  static constexpr const char* kDir = "config/worldmap/brush/";

  using ManagerBase::ManagerBase;
  void init() override { templates_.clear(); }

  // The stage rows as a list ordered by id; the rows are the cached ones,
  // shared with every reader.
  core::Value GetBrushTmpl(double id);

  std::string_view typeName() const override { return "BrushMgr"; }
  CORE_BOUND_MEMBERS(BrushMgr, ManagerBase)

 private:
  app::RecordFamily templates_{kDir, stageLists()};
  static app::RecordFamily::Options stageLists();
};

void registerResPoint();
void registerBootCampManager();
void registerBrushMgr();

}  // namespace worldmap
