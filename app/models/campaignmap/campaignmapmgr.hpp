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
#include "app/models/campaignmap/mapdesc/roadkeys.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "packages/mvc/managerbase.hpp"

namespace guide {
class GuideWarMgr;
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

  // The game's files unless a test gives a folder.
  app::FileReader fileReader;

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
  double _underAttack = 0;
  // Fields the castellan-fight screens store for the fight's end.
  core::Value waitView, heroData, cityId;

  // ---- road state ----
  void _updatePathBreak();
  core::Value _pathBreakOpeningFront() const;
  void _pathBreakOpeningPop();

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
  void SetWarCityIconScale(double cityId, engine::Node& node);
  bool IsCityHomePlace(double cityId);
  core::Value GetHomePlaceName(const core::Value& countryId);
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
    std::string text;
    double showTime = 0;
    double pauseTime = 0;
  };
  std::optional<HeroTip> GetHeroTips(const core::Value& entry, const core::Value& hero);

  // ---- state read by the views and tests ----
  core::Value m_tMapConfig;  // the loaded map, or nothing
  std::optional<double> currentMapId;
  core::Ref<core::Table> warMapTmpls;        // null until the first template lookup
  core::Ref<core::Table> warPathBreakTmpls;  // null until built with a map loaded
  std::map<std::int64_t, core::Value> m_pathBreakMap;
  std::map<std::int64_t, core::Value> _pathBreakOpeningMap;
  std::deque<core::Value> newOpenPathBreakAry;

  std::string_view typeName() const override { return "CampaignMapMgr"; }
  core::Value member(std::string_view name) override;
  void setMember(std::string_view name, const core::Value& v) override;
  core::Value call(std::string_view method, core::Args args) override;

 private:
  guide::GuideWarMgr& tutorial();
  double realCity(double cityId);
  bool inTutorial();
  core::Value readTable(const std::string& path);
  core::Value neighbours(double cityId);
  void indexMap(core::Table& map);
  double now() const;
  core::Ref<core::HostObject> wartime();
  void loadCityBuildTmpl(double cityId);
  core::Value perMap(std::map<double, core::Value>& cache, const char* folder);

  // the table caches, each filled on first use and kept
  std::map<double, core::Value> warCityBuildingMap;
  core::Ref<core::Table> warCityBuildingTmpls = core::Table::make();
  std::map<double, core::Value> warCityPowerTmpls, warTitleTmpls, countryWorkTmpls;
  std::map<double, core::Value> warCityArmyTmpls;
  std::map<double, core::Value> warBuildOreTmpls;
  core::Value warcampaignTmpls;
  core::Value warNpcDropConfig;
  core::Value investigateCostTmpls;
  core::Value pkplaceTmpls;
  core::Value warCarTmpls, warDeclareTmpls, transArmyTmpls, warcitycofig, heroTipsTmpl;

  void updateUnderAttackWarning();
  core::Ref<engine::Node> _nodeUnderAttackWarning;
  std::shared_ptr<bool> warningAlive_;

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerCampaignMapMgr();

}  // namespace campaignmap
