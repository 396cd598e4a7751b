#pragma once
// The office manager ("campaignmap.officemgr"): who holds which office of
// the player's country, what an office is called and may do, the order in
// which the king sees the applicants, the day's next quick assembly price,
// the assembly city and the king's army. It keeps only the office
// templates; every other answer is made afresh from the mirror and the
// table files.

#include <optional>
#include <string>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "core/bound.hpp"
#include "core/host.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace playerdata {
class PlayerDataMgr;
}

namespace campaignmap {

// Office 1 is the king; 2 to 4 the offices he fills.
inline constexpr double kKingOffice = 1;

class OfficeMgr final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "campaignmap.officemgr";
  static constexpr const char* kServantFile = "config/war/warservant";
  static constexpr const char* kAssembleCostFolder = "config/war/warservantassemblecost/";
  // The key of an applicant without an office.
  static constexpr double kNoOfficeKey = 100;

  OfficeMgr(app::MyApp& app, std::string key);

  // The game's files unless a test gives a folder.
  app::FileReader fileReader;

  struct AppointEntry {
    core::Ref<core::HostObject> apply;    // the "warCountryServantApply" record
    core::Ref<core::HostObject> servant;  // the applicant's office, or null
  };

  // Office id -> the "warCountryServant" record holding it.
  core::Ref<core::Table> getOfficerMap();
  // Whether getOfficerMap has the office, without making the map (the red
  // dot asks every second).
  bool isOfficeHeld(double officeId);
  // The player's own office record, or null.
  core::Ref<core::HostObject> getSelfOffice();
  // The office's template row; nothing for an id the table lacks. The table
  // is read on the first call and kept.
  core::Value getOfficeTmpl(const core::Value& officeId);
  bool SelfInApplyList();
  // The applicants as the king sees them filling officeId: the one who holds
  // that office first, then holders of the other offices by office id, then
  // those without one; within each, higher totalDevote, then higher
  // warPlayerId, then the record id.
  std::vector<AppointEntry> getAppointList(double officeId);
  // The cost row of the country's next quick assembly today; nothing when
  // the war status's list is empty or the player has no country record.
  core::Value getAssembleCost();
  // Whether cityId is the country's assembly city while the assembly runs.
  bool isAssembleCity(double cityId);
  // The battle teams of the king's army; empty without a king.
  std::vector<core::Value> getKingArmy();

  std::string_view typeName() const override { return "OfficeMgr"; }
  CORE_BOUND_MEMBERS(OfficeMgr, ManagerBase)

 private:
  playerdata::PlayerDataMgr& data();

  std::optional<core::Value> officeTmpls_;  // set by the first template lookup
};

void registerOfficeMgr();

}  // namespace campaignmap
