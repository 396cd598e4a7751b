#pragma once
// The war-map manager ("campaignmap.campaignmapmgr"). It loads the season's
// map description ("config/war/map" + map id + ".json") when the season's
// map id changes, keeps its indexes by 256-pixel marker area, answers the
// city, fief-site, war-city and roadblock lookups, keeps the road state
// from the "warpathbreak" rows, finds routes for armies and serves the
// war's configuration tables.
//
// Every lookup by city takes the real city: while the war tutorial maps
// cities, a tutorial city stands for the real one it replaces. A map file
// that is missing, not JSON, or has a member missing or malformed is
// refused naming the file and the member, and leaves the map empty.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/campaignmap/keptfiles.hpp"
#include "app/models/campaignmap/mapdesc/roadkeys.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "packages/mvc/managerbase.hpp"

namespace guide {
class GuideWarMgr;
}
namespace native {
class QelNetMsg;
}

namespace campaignmap {

enum CITY_TYPE { CITY = 0, PERSON = 1 };

class CampaignMapMgr final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "campaignmap.campaignmapmgr";
  static constexpr const char* kWarMapFile = "config/war/warmap";
  static constexpr const char* kPathBreakFile = "config/war/warpathbreak";
  static constexpr const char* kCampaignFile = "config/war/warcampaign";
  static constexpr const char* kLostCityText = "非活动时间无法进入";
  static constexpr const char* kDarkLegionText = "黑暗军团";
  static constexpr const char* CLOSEOPTVIEW = "clostOptView";

  using Route = std::vector<double>;
  struct MoveResult {
    std::optional<Route> route;
    std::string message;  // set with no route for a lost city out of its window
  };
  using CheckFunc = std::function<bool(double cityId)>;

  CampaignMapMgr(app::MyApp& app, std::string key);
  ~CampaignMapMgr() override;
  void init() override;

  // The game's files unless a test gives other ones; what was read stays.
  void setFileReader(app::FileReader reader) { files_.setReader(std::move(reader)); }

  // ---- the season map and the road graph ----
  void loadMapConfig();
  core::Value GetCityConfig(double cityId);
  core::Value GetWarMapTmpl(double cityId);
  // Without a key, the whole index; nothing until a map is loaded.
  core::Value GetWarPathBreakTmpl(std::optional<double> tmplKey = std::nullopt);
  bool IsWarBigCity(double cityId);
  core::Value GetWarCitySubTmpl(double tmplId);
  bool IsCityCanMove(double countryId, double cityId);
  MoveResult GetMovePath(double fromKey, double toCity, double countryId);
  bool IsCityCantReachByBarrier(double fromCity, double toCity);
  std::optional<Route> GetCheckPath(double fromCity, double countryId, const CheckFunc& checkFunc);

  // ---- the under-attack warning ----
  static constexpr const char* kUnderAttackText = "有敌人向你发起进攻，请做好防守准备";
  static constexpr const char* kUnderAttackSound = "audio/sound/base/underattackwarning.mp3";
  static constexpr const char* kUnderAttackAnima = "skeleton/ui/underattack";
  void SetUnderAttackWarning(engine::Node* node);
  void _triggerUnderAttack();
  engine::Node* underAttackNode() const { return _nodeUnderAttackWarning.get(); }
  double underAttackCount() const { return _underAttack; }
  // What the castellan-fight screens keep for the fight's end: the hero and
  // the city of the fight, and the waiting dialog.
  void SetFightHero(core::Value hero, core::Value city) {
    heroData = std::move(hero);
    cityId = std::move(city);
  }
  void SetFightWaitView(core::Value view) { waitView = std::move(view); }
  const core::Value& fightHero() const { return heroData; }
  const core::Value& fightCity() const { return cityId; }
  const core::Value& fightWaitView() const { return waitView; }

  // ---- road state ----
  void _updatePathBreak();
  core::Value _pathBreakOpeningFront() const;
  void _pathBreakOpeningPop();

  // ---- armies, country levels, roadblock attacks, missed battles ----
  // What the tracker knows of an army at one change.
  struct ArmyInfo {
    double moveEndTime = 0;
    double cityId = 0;
    double warStatus = 0;  // the wararmy row's status
    std::string heroName;
    double status = 0;  // its team's status, 0 without a team row
  };
  struct ArmyState {
    int idx = 0;  // 1 moving, 2 dead, 3 in the city battle
    ArmyInfo info;
  };
  static constexpr const char* kViewTitle = "查看";
  static constexpr const char* kArrivedText =
      "英雄<font color='#00ff00'>{1}</font>的部队已经到达<font color='#00ff00'>{2}</font>，等候指令";
  static constexpr const char* kRevivedText = "{1}的部队已复活，可以再次出征";
  static constexpr const char* kBeatenText =
      "英雄<font color='#00ff00'>{1}</font>的部队在<font color='#00ff00'>{2}</font>"
      "的战斗中全军覆没，已经自动返回王城了";
  static constexpr const char* kFreeReviveText =
      "<font color='#ff0000'>领主9级以内，自动恢复一半兵力，并可免费复活</font>";
  static constexpr const char* kProtectedText =
      "<font color='#ff0000'>你的等级太低，受到系统保护，自动恢复一半兵力</font>";
  static constexpr const char* kWonText =
      "英雄<font color='#00ff00'>{1}</font>的部队在<font "
      "color='#00ff00'>{2}</font>的战斗中战胜了对手，已经进入空闲状态";
  static constexpr const char* kCityInBattleText = "您的部队所在城市{1}正在发生战斗，是否及时加入城战，协助防守？";
  static constexpr const char* kCityInBattleTag = "world_city_in_battle_enter";
  static constexpr const char* kCountryUpgradeView = "war.uiwarcountryupgrade";
  static constexpr const char* kMapScene = "campaignmap.mapscene";
  // The battle screens while which the army prompts stay quiet.
  static constexpr const char* kBattleScreens[] = {"war.uiwarbattlewatch", "war.warbattle.uiwarbattle",
                                                   "war.uiwarbattlebefore", "war.uiwaroutwardmain"};

  void _updateTeamStatus();
  ArmyInfo armyInfo(const core::Ref<core::HostObject>& row);
  void _checkWarCountryLv();
  core::Ref<core::HostObject> PopWarCountryUpgrade();
  void onPathBreakArmyChange();
  void initCityInBattle();
  void addCityInBattle(double teamId, double cityId);
  void removeCityInBattle(double teamId);
  void onCityInBattleStatusChange();
  void OnWarMoveArmySent(const std::vector<double>& teamIds);
  std::optional<double> GetBattleScreenChangeId(double screenId) const;
  void ClearBattleScreenChangeId() { battleScreenChangeMap.clear(); }
  void onSeeScreen(native::QelNetMsg& msg);
  void onBattleTeamDrop(native::QelNetMsg& msg);
  void onPlayerReset();
  void registerPushes();
  void registerTeamDrop();

  struct Drop {
    double type = 0, param = 0, amount = 0;
  };
  // Set by a city battle screen: (battle team id, drops in message order, keepWin).
  using TeamDropCallBack = std::function<void(double, const std::vector<Drop>&, double)>;
  void SetBattleTeamDropCallBack(TeamDropCallBack callBack) { battleTeamDropCallBack = std::move(callBack); }

  // What the army tracker last saw, by army id.
  const std::map<double, ArmyState>& armyStates() const { return teamStatus; }
  // True while the prompt to join the army's city battle is up.
  bool battleConfirmShown() const { return battleConfirmOpening; }
  // The country level changes not shown yet: (from, to).
  const std::deque<std::pair<double, double>>& countryUpgradesQueued() const { return _warCountryUpgradeInfo; }
  std::optional<double> lastCountryLevel() const { return _lastWarCountryLv; }
  // The city battles missed, team id -> city id; nothing until the first.
  const std::optional<std::map<double, double>>& missedBattles() const { return cityInBattleStack; }
  bool watchingMissedBattles() const { return checkingCityInBattle; }
  bool teamInCombat(double teamId) const { return teamInCombatMap.count(teamId) != 0; }

  // ---- city operations ----
  enum class CityOpt {
    MOVEARMY,
    MOVEARMYATK,
    VISITBATTLE,
    VISITCITY,
    MOVEARMYDEF,
    MOVECITY,
    MOVECITYSTOP,
    CITYPOWER,
    CITYBUILD,
    CITYTRANS
  };
  // The ten operation records as data sees them ({title, icon}), made once;
  // an operation is known by its record's identity.
  core::Ref<core::Table> CITY_OPT_TYPE();
  std::optional<CityOpt> cityOptOf(const core::Value& record);
  void triggerWarCityOpt(CityOpt opt, double cityId);
  void onTouchCity(const core::Value& cityConfig, float x, float y, std::optional<int> hintDirect);
  int GetRaidStatus();
  bool checkAttackWarCityGuide(double cityId);

  // ---- city battles and battle pushes ----
  void EnterCityBattle(double cityId);
  void WatchCityBattle(double cityId, bool isEnter, core::Value callBack = {});
  void OnGetCombatReresult(native::QelNetMsg& msg, std::function<void()> backfunc = {});
  void VisitPlayerArmy(double targetPlayerId, float x, float y);
  void OnAckVisitJoinerArmy(native::QelNetMsg& msg);
  struct AssasinEntry {
    double battleTeamId = 0;
    std::optional<double> result, devote;
  };
  bool SetAssasinBattleTeam(double battleTeamId);
  const AssasinEntry* AssasinBattleTeamFront() const;
  std::optional<AssasinEntry> AssasinBattleTeamPop();
  void OnPushBattleResult(native::QelNetMsg& msg);

  // The city battle watched and how many screens hold it.
  std::optional<double> watchedBattleCity() const { return watchBattleCityId; }
  int watchBattleHolds() const { return watchBattleRef; }
  // The items of the last castellan fight's mail, null before one.
  const core::Ref<core::Table>& battleMailItems() const { return mailExItem; }
  // Where the asked army visit is shown once answered.
  std::optional<std::pair<float, float>> pendingVisit() const { return visitPos; }
  const std::deque<AssasinEntry>& assasinResults() const { return assasinBattleResult; }

  // ---- ranking and reward tables ----
  core::Value GetWarStatusConfig();
  core::Value GetWarDevoteRankTmpls(double kind);
  core::Value GetWarDevoteRankTmpl(double kind, double rank);
  core::Value GetWarBattleRankTmpls(double cityLevel);
  core::Value GetWarCountryRankTmpl(double place);
  double GetCountryRank(double countryId);
  core::Value GetWarPreoverRankTmpls();
  core::Value GetWarTaskTmpl(double taskId);
  core::Value GetWarTreasureConfig();
  core::Value GetLostCityReward(double worldLevel);
  core::Value GetWarCountryFightTmpl();
  core::Value GetWarRankRewar(const core::Value& cityLv, const core::Value& rank, const core::Value& isWin);

  // ---- war templates and queries ----
  core::Value GetWarCampaignTmpl();
  core::Value GetMapId();
  std::optional<std::pair<double, double>> GetSeasonTime();
  core::Value GetWarCityBuildingTmpl(const core::Value& tmplId, std::optional<double> cityId = std::nullopt);
  core::Ref<core::Table> GetWarCityBuildingTmpls(double cityId, std::optional<bool> isPublic = std::nullopt);
  core::Value GetWarCityBuildingUpgradeTmpl(const core::Value& tmplId, std::optional<double> cityId = std::nullopt);
  double SumWarCityPublicBuild(double cityId, double buildType, const std::string& column);
  core::Value GetWarCityBuildingPowerTmpl(double cityId);
  core::Value GetWarCityArmyTmpl(double cityId);
  double GetCityNpcLv(double cityId);
  double GetCityNpcAmount(double cityId);
  core::Value GetWarCityCofig();
  core::Value GetWarCityNpcDropCofig(const core::Value& keyId);
  core::Value GetWarDeclareTmpl(double cityLevel);
  // The city works of a city level ("config/war/citywork/" + map id):
  // `work`, a list by work id of {name, income}; nothing without a row.
  core::Value GetCityWorkTmpl(double cityLevel);
  void SetWarCityIconScale(double cityId, engine::Node& node);
  // The home places ("config/place/pkplace") are keyed by country; a row's
  // `city` names the country's capital. A row without one stands for the
  // city of its own id, where a country and its capital share one.
  bool IsCityHomePlace(double cityId);
  core::Value GetHomePlaceName(const core::Value& countryId);
  // The capital of home place (country) id: its row's `city`, else the id.
  double GetHomePlaceCity(double homePlaceId);
  core::Value GetWarTitleTmpl(std::optional<double> level = std::nullopt);
  std::string GetCountryWorkName(double level);
  core::Value GetCountryWorkTmpl(double countryLevel);
  core::Value GetWarCarTmpl(double type);
  core::Value GetPlayerHomeCityId();
  core::Value GetPlayerHomeCityIdNew();
  bool IsCommunicateDot();
  double GetWarBuildOreAddPrecent(double currencyType);
  double GetCurWarActivityType();
  core::Value GetTransArmyTmpl(double count);
  core::Value GetInvestigateCost(double playerLevel);
  struct HeroTip {
    double key = 0;
    core::Value text;  // localised; its display text is spelled only when shown
    double showTime = 0;
    double pauseTime = 0;
  };
  std::optional<HeroTip> GetHeroTips(const core::Value& entry, const core::Value& hero);

  // ---- quest targets ----
  // Ties go to a uniform random choice of the script generator.
  std::optional<double> GetHighestLevelBigCity();
  std::optional<double> GetNotPowerHighestLevelBigCity();
  std::optional<double> GetNotPowerNearestBigCity();
  std::optional<double> GetNearestEnemySmallCity();
  std::optional<double> GetPowerHighestLevelBigCity();
  std::optional<double> GetPowerNearestBigCity();
  struct UpgradableCity {
    double cityId = 0;
    std::vector<double> farms;  // the upgradable fief sites' template ids
  };
  std::optional<UpgradableCity> GetUpgradablePowerHighestLevelBigCity();
  std::optional<UpgradableCity> GetUpgradableGoldHighestLevelBigCity();
  bool IsFiefCity(double cityId);
  bool IsFarmUpgradable(double farmTmplId, double cityId, bool coinOnly);

  // ---- state read by the views and tests ----
  const core::Value& mapConfig() const { return m_tMapConfig; }  // the loaded map, or nothing
  std::optional<double> loadedMapId() const { return currentMapId; }
  // The roadblocks standing, by either road key.
  const std::map<std::int64_t, core::Value>& standingPathBreaks() const { return m_pathBreakMap; }
  // The roadblock rows newly opened and not shown yet, oldest first.
  const std::deque<core::Value>& pathBreakOpenings() const { return newOpenPathBreakAry; }

  std::string_view typeName() const override { return "CampaignMapMgr"; }
  CORE_BOUND_WRITABLE_MEMBERS(CampaignMapMgr, ManagerBase)

 private:
  guide::GuideWarMgr& tutorial();
  double realCity(double cityId);
  bool inTutorial();
  core::Value neighbours(double cityId);
  void indexMap(core::Table& map);
  double now() const;
  core::Ref<core::HostObject> wartime();
  core::Value loadCityBuildTmpl(double cityId);
  core::Value cityBuildRead(double cityId, core::Value file);
  // The family's file of the current season's map id.
  core::Value perMap(app::RecordFamily& family);

  core::Value m_tMapConfig;
  std::optional<double> currentMapId;
  core::Ref<core::Table> warMapTmpls;        // null until the first template lookup
  core::Ref<core::Table> warPathBreakTmpls;  // null until built with a map loaded
  std::map<std::int64_t, core::Value> m_pathBreakMap;
  std::map<std::int64_t, core::Value> _pathBreakOpeningMap;
  std::deque<core::Value> newOpenPathBreakAry;

  // The table files: single files kept by name, families by id. Each is
  // read on first use and kept once it gives a table.
  KeptFiles files_;
  // The hero tip templates by ascending id, ordered once from the kept file
  // they were read from; and the tips' list, kept for its room.
  core::Value heroTipsFile_;
  std::map<double, core::Value> heroTipsById_;
  std::vector<HeroTip> heroTipsScratch_;
  std::string warBuildName_;  // a level file's name while it is asked for
  app::RecordFamily cityBuilds_{"config/war/citybuild/", files_.familyOptions([this](double id, core::Value file) {
                                  return cityBuildRead(id, std::move(file));
                                })};
  core::Ref<core::Table> warCityBuildingTmpls = core::Table::make();  // every city read, by template id
  app::RecordFamily warBuildOreTmpls{"config/war/warbuildore/", files_.source()};
  app::RecordFamily warCityPowerTmpls{"config/war/citylevel/", files_.source()};
  app::RecordFamily warTitleTmpls{"config/war/wartitle/", files_.source()};
  app::RecordFamily countryWorkTmpls{"config/war/countrywork/", files_.source()};
  app::RecordFamily cityWorkTmpls{"config/war/citywork/", files_.source()};

  void updateUnderAttackWarning();
  bool armyTest(int idx, const ArmyInfo& info, const ArmyInfo* previous, double armyId);
  bool promptsQuiet() const;
  void armyPrompt(const std::string& text, double cityId);
  void goToCity(double cityId);
  std::string cityName(double cityId);
  bool openView(std::string_view name, std::vector<core::Value> args);
  bool enterScene(std::string_view name, double cityId);
  void closeWaitView();
  // dropped runs when the enter request is refused before it is sent.
  void WatchCityBattle(double cityId, bool isEnter, core::Value callBack, std::function<void()> dropped);
  std::optional<double> myCountryId();
  double infoCountryId();
  std::vector<double> ownBigCities();
  std::vector<core::Ref<core::HostObject>> myArmies();
  bool connectedToCapital(double cityId);
  std::optional<double> highestLevel(const std::vector<double>& cities);
  std::optional<double> nearestFrom(const std::vector<core::Ref<core::HostObject>>& armies, const CheckFunc& test,
                                    bool zeroCounts);
  std::optional<UpgradableCity> upgradableHighest(bool coinOnly);

  core::Ref<core::Table> cityOptTypes_;
  // The first row of the map's file is the season's goals.
  app::RecordFamily warStatusConfig{"config/war/wartargetconfig/", files_.familyOptions([](double, core::Value file) {
                                      core::Value first = file.isTable() ? file.asTable().get(1.0) : core::Value();
                                      return first.isTable() ? first : core::Value();
                                    })};
  app::RecordFamily warBattleRankTmpls{"config/war/warbattledevotereward/", files_.source()};
  app::RecordFamily warTaskTmpls{"config/war/wartask/", files_.source()};
  // By kind: the war level of the first read chooses the file for good.
  std::map<double, std::string> warDevoteRankFiles_;
  core::Ref<engine::Node> _nodeUnderAttackWarning;
  std::shared_ptr<bool> warningAlive_;

  // Army tracking, prompts and battle pushes.
  double _underAttack = 0;
  core::Value waitView, heroData, cityId;
  TeamDropCallBack battleTeamDropCallBack;
  std::map<double, ArmyState> teamStatus;
  bool battleConfirmOpening = false;
  std::deque<std::pair<double, double>> _warCountryUpgradeInfo;
  std::optional<double> _lastWarCountryLv;
  std::map<double, double> pathBreakArmySnapshot;             // row id -> pathKey
  std::optional<std::map<double, double>> cityInBattleStack;  // team id -> city id
  bool checkingCityInBattle = false;
  std::set<double> teamInCombatMap;
  std::map<double, double> battleScreenChangeMap;
  std::optional<double> watchBattleCityId;
  int watchBattleRef = 0;
  core::Ref<core::Table> mailExItem;
  std::optional<std::pair<float, float>> visitPos;
  std::deque<AssasinEntry> assasinBattleResult;

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerCampaignMapMgr();

}  // namespace campaignmap
