#pragma once
// The soldier model ("soldier.soldiermanager"): every soldier kind's
// template and the tables around it (race lists, barracks rows, level-up
// rows, carry rows, attribute and power tables), the player's own kinds as
// the server mirrors them, the red-dot questions, attributes, active skills
// and fight power, and the queue of newly gained kinds to announce.
//
// It sends nothing: the soldier screens send the requests and the mirror
// brings the results. The city and guide models are asked by key, the hero
// model (fight power) by type; the red dots are answered anew on every
// call, never cached.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace city {
class CityMgr;
}
namespace engine {
class Node;
}
namespace playerdata {
class PlayerDataMgr;
}
namespace skill {
class SkillManager;
class SkillTmpl;
}  // namespace skill

namespace soldier {

class SortedWalk;

// One stack as fight power sees it, whichever record it came from.
struct PowerStack {
  core::Value tmpl;  // the soldier template (or a table holding only tmplid)
  double level = 0;
  double star = 0;
  double amount = 0;
  int unites[3] = {0, 0, 0};  // unite skills at levels 1, 2, 3
  bool matched = true;        // counted by talent matchers
};
// A hero skill weighed in the skill ratios; pos orders the sum.
struct PowerSkill {
  double pos = 0;
  core::Ref<const skill::SkillTmpl> tmpl;
  double level = 0;
};
// A talent; index orders the product.
struct PowerTalent {
  double index = 0;
  core::Ref<const skill::SkillTmpl> tmpl;
  double level = 0;
};
struct PowerHero {
  double attack = 0, defence = 0, magic = 0;
  core::Value tmpl;  // the hero template
  std::vector<PowerSkill> skills;
  std::vector<PowerTalent> talents;
};

class SoldierManager : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "soldier.soldiermanager";
  static constexpr const char* kNewSoldierView = "soldier.uinewsoldier";
  static constexpr const char* kCombatScene = "combat.combatscene";
  static constexpr const char* kTransDoor = "base.trans.transdoor";
  static constexpr int SpRace = 5;
  static constexpr int kAllRaces = 6;

  struct Options {
    app::FileReader reader;  // the game's files when empty
    bool editor = false;     // the editor build: templates and attributes read at every call
  };

  SoldierManager(app::MyApp& app, std::string key);
  SoldierManager(app::MyApp& app, std::string key, Options options);

  // Listens to "soldier" and "playerReset", runs the first scan, reads the
  // race lists and the carry rows (raising when either is missing).
  void init() override;

  // ---- templates and tables ----
  // The shared template; raises for an id without a file or base skill.
  // Virtual, as the attributes, active skills and team power: a test of the
  // battle teams gives its own kinds.
  virtual core::Value GetSoldierTemplate(double tmplId);
  // The same, none for an id without a file.
  core::Value findSoldierTemplate(double tmplId);
  // The base skill as this kind owns it: a copy of type 0x100, the filed
  // template left as it is. None when the kind has no base skill.
  core::Ref<const skill::SkillTmpl> GetSoldierBaseSkill(double tmplId);
  core::Value GetAllBarrackTmpl();
  core::Value GetBarrackTmpl(std::optional<int> barrackLv = {});
  double GetSoldierBuildLimit(std::optional<int> barrackLv = {});
  double GetSoldierBuildQueue(std::optional<int> barrackLv = {});
  int GetSoldierNeedBarrack(double soldierLv);
  int GetSoldierBuildNeedBarrack(double soldierLv);
  core::Value GetSoldierUpLvTmpl(double tmplId, double level);
  std::string GetSoldierLevelTag(double tmplId, double level);
  // Writes the level into up to three labels through their layout texts:
  // the level, the sub-level (shown only above 0, placed right after the
  // level) and the whole tag. Any label may be null.
  // Virtual: a test of the tooltips gives its own level labels.
  virtual void SetSoldierLevelTag(double tmplId, double level, engine::Node* levelLabel, engine::Node* subLabel,
                                  engine::Node* wholeLabel);
  core::Value GetSoldierLvLimit(double level) const;
  static double GetFastTrainCostGold(double seconds);
  double GetSoldierPreBuildAmount(double tmplId);

  // ---- the player's kinds ----
  // By tmplId upward, ties by dataId downward.
  std::vector<core::Ref<core::HostObject>> GetAllSoldiers();
  // Owned kinds of the race (every kind for 6) and the listed kinds the
  // barracks allows: owned first, then by keyId, then by tmplId.
  std::vector<core::Ref<app::MergedRecord>> GetRaceSoldiers(int race);
  core::Ref<core::HostObject> GetSoldierDataByTmplId(double tmplId);
  double GetMaxLevel();

  // ---- upgrade checks and red dots ----
  bool CanSoldierUpgrade(core::HostObject& record);
  bool HaveSoldierCanUpgrade();
  // Met, and the partner and star where the walk stopped (the last one
  // when all are met; none for an empty list).
  std::tuple<bool, core::Value, core::Value> checkUniteSkillCondition(const core::Value& entry);
  bool CanSoldierUpgradeUniteSkill(core::HostObject& record);
  bool HaveSoldierCanUpgradeUniteSkill();
  bool CanSoldierUnlock(double tmplId);
  bool HaveSoldierUnlockRare();
  int GetRaceHaveNewSoldiers(int race);
  bool HaveSoldierNew() const { return false; }
  bool HaveSoldierTrain();

  // ---- new soldiers ----
  // The announcement of the next queued kind, added to the running scene;
  // none during a battle or a scene change, or with nothing queued.
  core::Ref<core::HostObject> TriggerNewSoldier();
  const std::deque<double>& newSoldierQueue() const { return newQueue_; }

  // ---- attributes and skills ----
  virtual core::Ref<core::Table> GetSoldierAttrs(double tmplId, double star, double level, bool schoolBonus = true);
  // {skId, skLv} tables by skId upward.
  virtual std::vector<core::Ref<core::Table>> GetSoldierActiveSkills(double tmplId, double star,
                                                                     bool skipCondition = false);

  // ---- fight power ----
  double GetSoldierFightPower(double level, double star);
  double GetSoldierStarPower(double star);
  double GetTeamFightPower(double teamId);
  virtual double GetTeamInfoFightPower(const core::Value& teamInfo);
  // Virtual: a channel report test gives its own total.
  virtual double GetTotalFightPower();
  // The one computation behind both: stacks and an optional hero.
  double fightPower(const std::vector<PowerStack>& stacks, const PowerHero* hero);

  core::Value openIdx;

  std::string_view typeName() const override { return "SoldierManager"; }
  // The members data may use: soldiermanager_binding.cpp.
  CORE_BOUND_WRITABLE_MEMBERS(SoldierManager, ManagerBase)

 private:
  // Records of tag whose field equals value (every record without a
  // field), by record id upward.
  std::vector<core::Ref<core::HostObject>> records(std::string_view tag, const char* field = nullptr, double value = 0);
  const playerdata::PlayerDataMgr& playerData();
  // The kinds of race listed for the barracks, in their order.
  const core::Table& raceList(int race);
  // Is one of the player's soldiers (the walk of them) a kind of tmplId
  // counted in race (its record's race, else its template's)?
  bool ownsRaceKind(const SortedWalk& soldiers, double tmplId, int race);
  // Does a barracks at that level (-1: none) list the kind of this template?
  static bool barracksList(const core::Value& tmpl, int barracks);
  core::Value readTable(const std::string& name);
  // The template as kept: resid, the base skill checked and its range.
  core::Value completeTemplate(double tmplId, core::Value tmpl);
  const core::Table& heldTable(const std::string& name, core::Value& slot);
  core::Ref<city::CityMgr> city();
  // The id of the city's building of that function, or none.
  std::optional<double> funcBuilding(int func);
  int barrackLevel();  // -1 without a barracks template
  bool costsHeld(const core::Value& list);
  bool partnersMet(const core::Value& conditions);
  double uniteLevel(double soldierDataId, double pos);
  void scan();
  void playerReset();

  std::shared_ptr<bool> aliveToken_;
  app::FileReader reader_;
  bool editor_ = false;
  app::RecordFamily templates_;
  std::map<double, core::Ref<const skill::SkillTmpl>> baseSkills_;
  app::RecordFamily attrTables_;
  std::vector<core::Value> raceLists_;
  std::map<double, double> carry_;
  core::Value barracks_, upgradeLevels_, fightPowers_, starPowers_;
  bool scanned_ = false;
  std::set<double> known_;
  std::deque<double> newQueue_;
};

// The one line that makes getManager("soldier.soldiermanager") find it.
void registerSoldierManager();

}  // namespace soldier
