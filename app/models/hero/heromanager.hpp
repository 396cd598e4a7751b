#pragma once
// The hero model ("hero.heromanager"): what a kind of hero is (its
// template), what an owned hero is worth (its attributes), how heroes grow
// (the growth tables), the roster order, the red dots that say a hero can
// improve, the training lookups and the watch that announces level rises.
//
// Owned heroes are records of the player-data mirror; the model keeps no
// hero state of its own beyond the watch's memory. Its neighbours are the
// city (headquarter row, soldier-kind limit, skill level cap, drill-ground
// level), items (equipment, extra-attribute and suit templates), skills and
// costs, asked typed, and the tutorial, not built yet and reached by key
// (whether training is unlocked); an absent neighbour adds nothing. Records
// are walked by ascending record id so every answer repeats from run to
// run.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/hero/growthtables.hpp"
#include "app/models/hero/herofiles.hpp"
#include "app/models/hero/logicglobaldef.hpp"
#include "app/models/skill/skilltmpl.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"
#include "packages/mvc/managerbase.hpp"

namespace item {
class ItemManager;
}

namespace hero {

// One hero's place in every hero list, made once per sort: a team leader
// first, then higher quality (0 without a template), star, level, template
// id and data id. Descending on every field; data ids are unique, so the
// order is total.
struct HeroOrderKey {
  bool leader = false;
  double quality = 0, star = 0, level = 0, tmplId = 0, dataId = 0;
  auto tie() const { return std::tie(leader, quality, star, level, tmplId, dataId); }
  friend bool operator<(const HeroOrderKey& a, const HeroOrderKey& b) { return a.tie() > b.tie(); }
};

class HeroManager : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "hero.heromanager";
  static constexpr const char* kOwnerUpgradeView = "hero.uiownerlevelupgrade";
  static constexpr const char* kHeroUpgradeView = "hero.uiheroupgradelevel";
  static constexpr const char* kCombatScene = "combat.combatscene";
  static constexpr const char* kTemplateFolder = "config/heros/";
  static constexpr const char* kAttrSchoolFolder = "config/worldmap/attrschool/";
  static constexpr const char* kSoulListFile = "config/hero/herosoullist";
  static constexpr const char* kTrainFile = "config/herotrain/herotrain";
  static constexpr const char* kTrainCrashFile = "config/herotrain/herotraincrash";
  static constexpr int kFuncHeroTrain = 8;
  static constexpr int kBuildingFuncTeam = 7;
  static constexpr double kNoHall = 9999;

  struct Options {
    app::FileReader reader;  // the game's files when empty
    bool editor = false;     // the editor build: templates are read afresh at every call
    double heroSaleSkill = LogicGlobalDef::HeroSaleSkill;
  };

  HeroManager(app::MyApp& app, std::string key);
  HeroManager(app::MyApp& app, std::string key, Options options);

  // Loads the growth tables (raising on a missing one) and starts the watch.
  void init() override;

  // ---- templates and attributes ----
  // Virtual, as GetHeroAttrs and GetHeroSkillExLevel: a test of the battle
  // teams gives its own heroes.
  virtual core::Value GetHeroTemplate(double id);
  virtual core::Ref<core::Table> GetHeroAttrs(std::optional<double> dataId, double tmplId, double star, double level,
                                              std::optional<bool> withExtras = {});
  virtual double GetHeroSkillExLevel(double skillId, double heroTmplId, double star, std::optional<double> dataId = {});
  // (1 or 0, the talent skill's name, the skill's type).
  std::tuple<int, std::string, core::Value> GetHeroSkillHasMatch(double skillId, double heroTmplId, double star,
                                                                 std::optional<double> dataId = {});
  core::Value GetSchoolAttrTmpl(double id);
  bool HasVisitAttrSchool(double id);
  double GetPlayerAttr(std::string_view key);

  // ---- growth ----
  GrowthTables growth;
  bool CheckSkillUpgradeCost(const core::Value& skill, double level, bool showHint);
  core::Ref<core::Table> GetSkillUpgradeCost(const core::Value& skill, double level);
  core::Ref<core::Table> GetSkillUpgradeRevertCost(const core::Value& skill, double level);

  // ---- roster, dots, training ----
  HeroOrderKey heroOrderKey(const core::Value& hero, const std::vector<double>& leaders);
  void SortHeroAry(std::vector<core::Value>& heroes);
  std::vector<core::Value> GetHeroList();
  std::vector<core::Ref<core::Table>> GetHeroSoulList();
  bool CanHeroUpgradeStar(const core::Value& hero);
  bool CanHeroUpgradeSkill(const core::Value& hero);
  bool HaveHeroCanUpStar();
  bool HaveHeroCanUpSkill();
  bool HaveHeroCanTrain();
  bool HaveHeroNew();
  core::Value GetTrainTmpl(std::optional<double> level = {});
  double GetHallLvByTrainQueue(double queues);
  double GetTrainCrashTimes();
  core::Value GetTrainCrashTmpl(double times);

  // ---- the level-up watch ----
  void TriggerPlayerUpgrade();
  void TriggerHeroUpgrade();
  void checkUpgrade();
  // Listens to "hero", "player" and "playerReset" and runs the watch once.
  void startWatch();

  double STRENGTH = 0.01, CONSTITUTION = 0.01, INTELLIGENCE = 0.01, LEADERSHIP = 1.0;
  int MAX_HERO = 100;
  app::RecordFamily m_tHeroTemplate;
  app::RecordFamily attrSchoolTmpl;
  std::optional<std::vector<std::pair<double, double>>> heroSoulTmplAry;  // (tmplId, sort)
  core::Value m_heroTrainTmpls, m_heroTrainCrashTmpls;
  std::optional<std::map<double, double>> heroLevelData;
  std::vector<double> upgradeHeroData;
  std::optional<double> oldLevel;
  bool playerUpgradeViewOpening = false;

  std::string_view typeName() const override { return "HeroManager"; }
  // The members data may use: heromanager_binding.cpp.
  CORE_BOUND_MEMBERS(HeroManager, ManagerBase)

 private:
  struct Sums;
  // (record id, record) of tag by ascending id, filtered on field = value
  // when field is given.
  std::vector<std::pair<double, core::Value>> records(std::string_view tag, const char* field = nullptr,
                                                      double value = 0) const;
  // records, into out (emptied first): for asks made every second.
  void recordsInto(std::vector<std::pair<double, core::Value>>& out, std::string_view tag, const char* field,
                   double value) const;
  core::Value record(std::string_view tag, double id) const;
  // The tutorial's IsFuncOpen(id), false without a tutorial.
  bool funcOpen(int id);
  // The skill template of an id (0 is an empty slot: none), or null.
  core::Ref<const skill::SkillTmpl> skillTmpl(double id);
  // An equipment, suit or extra-attribute template of the item model,
  // nothing without one.
  core::Value itemTemplate(core::Value (item::ItemManager::*get)(double), double id);
  bool checkCost(double type, double param, double value, bool hint);
  void applyTalent(double skillId, int level, Sums& sums);
  // The worn pieces' equipment templates and records, with suit counts.
  struct Worn;
  Worn wornPieces(double dataId);
  // The equipment attributes of every suit threshold the worn pieces reach.
  void forEachSuitEntry(const Worn& worn, const std::function<void(const core::Value&)>& f);
  double grantedLevels(double grantId, double level, const skill::SkillTmpl& asked);
  std::vector<double> teamLeaders() const;
  // teamLeaders, into out (emptied first): for asks made every second.
  void teamLeadersInto(std::vector<double>& out) const;
  // Whether can(hero, leaders) holds for a team leader, asked in hero id order.
  bool anyLeader(const std::function<bool(const core::Value&, const std::vector<double>&)>& can);
  bool isTraining(double dataId) const;
  // CanHeroUpgradeStar with the team leaders (teamLeaders()) already read.
  bool canUpgradeStar(const core::Value& hero, const std::vector<double>& leaders);
  const core::Value& trainTable(core::Value& cache, const char* file);

  app::FileReader reader_;
  bool editor_ = false;
  double heroSaleSkill_;
  // canUpgradeStar's spare heroes, kept between its asks; taken while in use.
  std::vector<std::pair<double, core::Value>> sparesScratch_;
  // HaveHeroCanUpStar's and HaveHeroCanUpSkill's leaders, and
  // CanHeroUpgradeSkill's learnt skills, kept likewise.
  std::vector<double> leadersScratch_;
  std::vector<std::pair<double, core::Value>> skillsScratch_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The one line that makes getManager("hero.heromanager") find it.
void registerHeroManager();

}  // namespace hero
