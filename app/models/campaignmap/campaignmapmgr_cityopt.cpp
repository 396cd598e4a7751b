// The city operations: one entry that checks an operation on a war city
// and opens its screen or enters the city's battle, the tap on a raid site,
// the daily raid truce and the tutorial gate before an attack.

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/raidtruce.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {
namespace {

const core::LogDomain kLog("campaignmap");

// The display data of one operation. The position of a record in kOptRecords, not its key, links
// it to the enum. The pointers refer to string literals, so nothing has to be freed.
struct OptRecord {
  const char* key;
  const char* title;
  const char* icon;
};
// In the order of CampaignMapMgr::CityOpt.
constexpr OptRecord kOptRecords[] = {
    {"MOVEARMY", "调兵", "nation/opt_march"},         {"MOVEARMYATK", "城战", "nation/opt_atk"},
    {"VISITBATTLE", "战况", "nation/opt_war"},        {"VISITCITY", "详情", "nation/opt_info"},
    {"MOVEARMYDEF", "城战", "nation/opt_def"},        {"MOVECITY", "转移", "nation/opt_trans"},
    {"MOVECITYSTOP", "终止", "nation/opt_transstop"}, {"CITYPOWER", "领主", "nation/opt_citypower"},
    {"CITYBUILD", "建造", "nation/opt_citybuild"},    {"CITYTRANS", "瞬移", "nation/opt_citytrans"},
};

// Shows a refusal as a toast, or does nothing if no toast service is registered. It returns void
// so that a void handler can refuse and leave in one statement, as in "return refuse(...)".
void refuse(const char* text) {
  if (app::hasService<app::Toasts>()) app::toasts().show(app::Localization::GetDescText(text), false);
}

// Builds a one-field filter for the player data queries. They take a raw pointer, so the returned
// Ref has to stay in a local while the query runs.
core::Ref<core::Table> byField(const char* name, const core::Value& v) {
  return core::Table::map({{core::Value(name), v}});
}

}  // namespace

// Built once and then kept, because cityOptOf recognises a record by its address. Rebuilding the
// tables on each call would make records a script already holds unknown.
core::Ref<core::Table> CampaignMapMgr::CITY_OPT_TYPE() {
  if (!cityOptTypes_) {
    cityOptTypes_ = core::Table::make();
    for (const OptRecord& r : kOptRecords)
      cityOptTypes_->set(r.key, core::Value(core::Table::map({{core::Value("title"), core::Value(r.title)},
                                                              {core::Value("icon"), core::Value(r.icon)}})));
  }
  return cityOptTypes_;
}

// Finds which operation a script means by comparing table addresses, not contents. The matching
// index is cast to the enum: the VISITCITY record is at index 3, so it gives the CityOpt with
// value 3. Inserting a record in the middle of the list without the same change in the enum would
// shift every later operation.
std::optional<CampaignMapMgr::CityOpt> CampaignMapMgr::cityOptOf(const core::Value& record) {
  if (!record.isTable()) return std::nullopt;
  const core::Ref<core::Table> types = CITY_OPT_TYPE();
  for (std::size_t i = 0; i < std::size(kOptRecords); ++i) {
    const core::Value mine = types->get(kOptRecords[i].key);
    if (mine.isTable() && &mine.asTable() == &record.asTable()) return static_cast<CityOpt>(i);
  }
  return std::nullopt;
}

// Takes the name without the "app.views." prefix, which is added just for the catalog lookup.
// False means the view is not in the catalog, there is no scene view service, or the service
// itself did not open it.
bool CampaignMapMgr::openView(std::string_view name, std::vector<core::Value> args) {
  if (!app::ModuleCatalog::instance().hasView("app.views." + std::string(name))) {
    // The length is passed explicitly because a string_view need not end in a zero byte.
    kLog.info("%.*s is not in this build: nothing opens", static_cast<int>(name.size()), name.data());
    return false;
  }
  if (!app::hasService<app::SceneViews>()) return false;
  return app::sceneViews().open(name, core::Args(args.data(), args.size()));
}

// Does the same catalog check as openView, but true here means that the entry was requested; the
// scene entry's own outcome is not reported.
bool CampaignMapMgr::enterScene(std::string_view name, double cityId) {
  if (!app::ModuleCatalog::instance().hasView("app.views." + std::string(name))) {
    kLog.info("%.*s is not in this build: nothing is entered", static_cast<int>(name.size()), name.data());
    return false;
  }
  const core::Value arg(cityId);
  app::sceneEntry().enterScene(name, core::Args(&arg, 1));
  return true;
}

// Gathers the facts about player, city and owner first, then each case applies its own checks in
// order. The first check that fails decides which text the player sees, so reordering them changes
// the messages. A missing joiner or city record is only logged.
void CampaignMapMgr::triggerWarCityOpt(CityOpt opt, double cityId) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const playerdata::WarCountry side = playerdata::warCountry(data);
  if (!side.joiner) {
    kLog.info("city operation on %g refused: no warjoiner record", cityId);
    return;
  }
  const core::Value joiner(side.joiner);
  const double myCountry = side.id;
  const core::Ref<core::Table> byCity = byField("cityId", core::Value(cityId));
  const core::Value city(data.GetPlayerDataOne("warcity", byCity.get()));
  // A lambda and not an early return, because the detail, battle, building and power operations go
  // ahead without a city record.
  auto needCity = [&] {
    if (city.isHost()) return true;
    kLog.info("city operation on %g refused: no warcity record", cityId);
    return false;
  };
  const double owner = app::numberField(city, "countryId");
  const bool other = owner != myCountry;
  // True only if the city is a home place and is also the homeCity of its present owner's country.
  // A home place held by another country is therefore treated as an ordinary city.
  const bool ownersCapital = [&] {
    if (!city.isHost() || !IsCityHomePlace(cityId)) return false;
    return app::numberField(core::Value(playerdata::countryRecord(data, core::Value(owner))), "homeCity") == cityId;
  }();
  const double warStatus = app::numberField(core::Value(wartime()), "warStatus");
  // Looks for a big city of the owner besides this one. If the owner holds 12 and 15, both big,
  // the answer for 12 is true because of 15. It walks all the owner's cities, so it is called
  // last, after the cheaper checks.
  auto otherBigCity = [&] {
    bool found = false;
    const core::Ref<core::Table> theirs = byField("countryId", core::Value(owner));
    data.GetPlayerDataAll("warcity", theirs.get())->forEach([&](const core::Value&, const core::Value& row) {
      const double id = app::numberField(row, "cityId");
      if (id != cityId && IsWarBigCity(id)) found = true;
    });
    return found;
  };

  switch (opt) {
    case CityOpt::MOVEARMY:
    case CityOpt::CITYTRANS:
      if (!needCity()) return;
      // The protection ends at the exact second of safeEndTime, since equal times no longer
      // refuse. The player's own cities are not held back by it.
      if (other && app::numberField(city, "safeEndTime") > now()) return refuse("免战中，无法进入");
      if (other && ownersCapital) {
        if (warStatus != 2) return refuse("需要开启赛季第二阶段才可进攻");
        if (otherBigCity()) return refuse("需要消灭该国家其他大城市才可进攻");
      }
      openView("war.uiwardispatchteam", {core::Value(cityId), core::Value(myCountry)});
      return;
    case CityOpt::MOVEARMYATK:
    case CityOpt::MOVEARMYDEF:
      if (!needCity()) return;
      // A player with a warguide record is sent from their own home place to the guide battle,
      // before any season check can refuse.
      if (data.GetPlayerDataOne("warguide") && !other && IsCityHomePlace(cityId)) {
        enterScene("war.uiwarbattleguide", cityId);
        return;
      }
      if (other && checkAttackWarCityGuide(cityId)) return;
      if (ownersCapital) {
        if (warStatus != 2) return refuse("需要开启赛季第二阶段才可进攻");
        if (other && otherBigCity()) return refuse("需要消灭该国家其他大城市才可进攻");
      }
      EnterCityBattle(cityId);
      return;
    case CityOpt::MOVECITY: {
      if (!needCity()) return;
      const double base = app::numberField(joiner, "cityId");
      const core::Ref<core::Table> byBase = byField("cityId", core::Value(base));
      const core::Value baseCity(data.GetPlayerDataOne("warcity", byBase.get()));
      // An attackCountry of 0 means nobody is attacking. Both ends of the move must be at peace,
      // the base the player leaves as well as the target.
      if (app::numberField(city, "attackCountry") != 0 || app::numberField(baseCity, "attackCountry") != 0)
        return refuse("城市交战中，不能转移");
      // The moveEndTime of 0 in the filter leaves out armies still on the march, so an army merely
      // heading for the city does not count.
      const core::Ref<core::Table> standing = core::Table::map(
          {{core::Value("cityId"), core::Value(cityId)}, {core::Value("moveEndTime"), core::Value(0)}});
      if (!data.GetPlayerDataOne("wararmy", standing.get())) return refuse("该城市没有我方部队，不能转移");
      // The route found here is both the proof that the two cities are connected and the data
      // handed to the transfer view.
      const MoveResult path = GetMovePath(base, cityId, myCountry);
      if (!path.route) return refuse("该城市与所在城市不连通");
      auto route = core::Table::make();
      for (double id : *path.route) route->push(core::Value(id));
      openView("war.uiwarcitytrans", {core::Value(cityId), core::Value(route)});
      return;
    }
    case CityOpt::MOVECITYSTOP: return;
    case CityOpt::VISITCITY:
      // The full detail view is for the player's own big cities. Everything else gets the other
      // view, including a city with no record, where the owner cannot be known.
      openView(city.isHost() && !other && IsWarBigCity(cityId) ? "war.uiwarcitydetail" : "war.uiwarothercitydetail",
               {core::Value(cityId)});
      return;
    case CityOpt::VISITBATTLE: EnterCityBattle(cityId); return;
    case CityOpt::CITYBUILD: openView("campaignmap.uiwarcitybuilding", {core::Value(cityId)}); return;
    case CityOpt::CITYPOWER: openView("campaignmap.uiwarcitypower", {core::Value(cityId)}); return;
  }
}

void CampaignMapMgr::onTouchCity(const core::Value& cityConfig, float x, float y, std::optional<int> hintDirect) {
  if (app::numberField(cityConfig, "type") != static_cast<double>(PERSON)) return;
  constexpr const char* kHint = "campaignmap.hintraid";
  if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + kHint)) {
    kLog.info("%s is not in this build: nothing opens", kHint);
    return;
  }
  const core::Value id = app::recordField(cityConfig, "tmplid");
  app::sceneViews().showHint(kHint, core::Args(&id, 1), x, y, hintDirect, std::nullopt);
}

// Finds local midnight by subtracting the time of day from now. At 10:30:15 that is 36000 + 1800 +
// 15 = 37815 seconds. The truce is then judged from now, that midnight and the configured truce
// time.
int CampaignMapMgr::GetRaidStatus() {
  const double t = now();
  const core::Ref<core::Table> date = app::SyncTimer::GetLocalDate(t);
  const double sinceMidnight =
      date->get("hour").numberOr(0) * 3600 + date->get("min").numberOr(0) * 60 + date->get("sec").numberOr(0);
  return raidTruceStatus(t, t - sinceMidnight, team::LogicGlobalDef::Raid_TruceTime);
}

bool CampaignMapMgr::checkAttackWarCityGuide(double cityId) {
  const core::Value tmpl = GetWarMapTmpl(cityId);
  if (!tmpl.isTable()) return false;
  // Kept: an entry whose condition failed is dropped from it for good.
  const core::Value guides = files_.get("config/war/warattackcityguide");
  if (!guides.isTable()) return false;
  // Big and small cities share one table: a big city of level 5 uses key 105, a small one key 5.
  // This holds as long as levels stay below 100.
  const core::Value key((IsWarBigCity(cityId) ? 100 : 0) + app::numberField(tmpl, "level"));
  const core::Value entry = guides.asTable().get(key);
  if (entry.isNil()) return false;
  core::Ref<task::TaskMgr> quests = getApp().managerIfAny<task::TaskMgr>();
  // Without the quest manager the condition is not tried, so it has not failed.
  if (!quests) return false;
  if (quests->TriggerCondition(entry).truthy()) return true;
  // The key holds size and level, not the city, so one failure ends the guide for all cities of
  // that size and level.
  guides.asTable().set(key, core::Value());
  return false;
}

}  // namespace campaignmap
