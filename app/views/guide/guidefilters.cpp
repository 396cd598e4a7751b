/*
 * Answers questions about the player's progress and the open views, and publishes the answers as
 * one script module. Records come through one(), while values of unknown shape are read through
 * field() and callIfAny(), which give nil when a step is missing, so a chain over an absent view
 * ends quietly. capital() supplies the city for both the private building and the roadblock
 * searches. Those two searches and cityMarker() can also move the war map's camera, so calling
 * them is not a pure read.
 */
#include "app/views/guide/guidefilters.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/controls/common/servicemodule.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/host.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"
#include "core/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace guide::filters {
namespace {

constexpr const char* kWarMapMgr = "campaignmap.campaignmapmgr";
// Indexed by country number minus one. The loop bound in listedCapital() must stay equal to the
// length of this list.
constexpr double kCapitals[] = {101, 103, 105, 107, 109, 111};

playerdata::PlayerDataMgr& data(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

// Builds the filter table from the pairs and asks for a single record; callers take an empty ref
// to mean that there is none.
core::Ref<core::HostObject> one(app::MyApp& app, const char* tag,
                                std::initializer_list<std::pair<core::Value, core::Value>> by) {
  const core::Ref<core::Table> filter = core::Table::map(by);
  return data(app).GetPlayerDataOne(tag, filter.get());
}

// A value that is neither a host object nor a table, nil included, reads as nil, so calls can be
// nested without testing each step.
core::Value field(const core::Value& v, std::string_view name) {
  if (v.isHost()) return v.asHost().member(name);
  if (v.isTable()) return v.asTable().get(name);
  return {};
}

// obj:method(args...), or nothing when obj has no such method.
core::Value callIfAny(const core::Value& obj, std::string_view method, std::vector<core::Value> args) {
  if (!obj.isHost() || core::memberKindOf(obj.asHost(), method) != core::MemberKind::Method) return {};
  return obj.asHost().call(method, core::Args(args.data(), args.size()));
}

// The cast drops the fraction: 101.0 becomes "101", where std::to_string on the double would give
// "101.000000" and match no key or marker name.
std::string wholeText(double id) { return std::to_string(static_cast<long long>(id)); }

// A table's entry by a city id, numeric keys first.
core::Value byId(const core::Value& t, double id) {
  if (!t.isTable()) return {};
  core::Value v = t.asTable().get(id);
  return v.isNil() ? t.asTable().get(std::string_view(wholeText(id))) : v;
}

// A host object that is not an engine node fails the cast and gives an empty ref.
core::Ref<engine::Node> asNode(const core::Value& v) {
  if (!v.isHost()) return {};
  return core::Ref<engine::Node>(dynamic_cast<engine::Node*>(&v.asHost()));
}

// Keeps "no number" apart from 0, which numberOr(0) alone would merge.
std::optional<double> number(const core::Value& v) {
  if (!v.isNumber()) return std::nullopt;
  return v.numberOr(0);
}

core::Value optionalNumber(std::optional<double> v) { return v ? core::Value(*v) : core::Value(); }

}  // namespace

// An unknown name gives nullopt, which the module's quest function turns into false.
std::optional<Quest> questKind(std::string_view name) {
  if (name == "current") return Quest::Current;
  if (name == "absent") return Quest::Absent;
  if (name == "unfinished") return Quest::Unfinished;
  if (name == "finished") return Quest::Finished;
  if (name == "underway") return Quest::UnderWay;
  return std::nullopt;
}

// The kinds overlap. With no row, Absent and Unfinished both hold; with a row whose value is -1,
// Current and Finished hold; with any other row, Current, Unfinished and UnderWay hold.
bool questTest(app::MyApp& app, Quest kind, double tmplId) {
  const core::Ref<core::HostObject> row = one(app, "task", {{core::Value("tmplId"), core::Value(tmplId)}});
  const bool done = row && row->member("value") == core::Value(-1.0);
  switch (kind) {
    case Quest::Current: return static_cast<bool>(row);
    case Quest::Absent: return !row;
    case Quest::Unfinished: return !done;
    case Quest::Finished: return done;
    case Quest::UnderWay: return row && !done;
  }
  return false;
}

// Follows the player id to the warjoiner row, its countryId to the warcountry row, and takes
// homeCity from there. A missing link at any step gives nullopt.
std::optional<double> capital(app::MyApp& app) {
  const core::Value me = data(app).m_nPlayerID;
  if (me.isNil()) return std::nullopt;
  const core::Ref<core::HostObject> joiner = one(app, "warjoiner", {{core::Value("warPlayerId"), me}});
  if (!joiner) return std::nullopt;
  const core::Value country = joiner->member("countryId");
  if (country.isNil()) return std::nullopt;
  const core::Ref<core::HostObject> row = one(app, "warcountry", {{core::Value("countryId"), country}});
  return row ? number(row->member("homeCity")) : std::nullopt;
}

// Needs only the warjoiner row, not the warcountry one that capital() reads, because the city
// comes from the fixed list. Country 3 gives kCapitals[2], which is 105; 0, 7 or a fraction
// matches no pass of the loop and gives nullopt.
std::optional<double> listedCapital(app::MyApp& app) {
  const core::Value me = data(app).m_nPlayerID;
  if (me.isNil()) return std::nullopt;
  const core::Ref<core::HostObject> joiner = one(app, "warjoiner", {{core::Value("warPlayerId"), me}});
  const std::optional<double> country = joiner ? number(joiner->member("countryId")) : std::nullopt;
  for (int c = 1; country && c <= 6; ++c)
    if (*country == c) return kCapitals[c - 1];
  return std::nullopt;
}

// An empty animate leaves the camera alone, while true and false both move it and differ only in
// the last argument. City 103 is looked up as "campaignmap.uiwarcity_103", in the table as it
// stands after the move.
core::Value cityMarker(const core::Value& scene, std::optional<double> city, std::optional<bool> animate) {
  const core::Value map = field(scene, "mapView");
  if (!city || map.isNil()) return {};
  if (animate) callIfAny(map, "MoveCameraToCity", {core::Value(*city), core::Value(false), core::Value(*animate)});
  return field(field(map, "m_tUsedCity"), "campaignmap.uiwarcity_" + wholeText(*city));
}

// Looks through the capital's building templates for one the player has built whose row at its
// current level has the wanted cyType. The first match moves the camera and ends the search, so
// the order of the templates decides between several.
bool privateBuilding(app::MyApp& app, const core::Value& scene, double cyType, std::optional<double> defaultLevel) {
  const std::optional<double> home = capital(app);
  const core::Value map = field(scene, "mapView");
  if (!home || map.isNil()) return false;
  const core::Ref<core::HostObject> city = one(app, "warcity", {{core::Value("cityId"), core::Value(*home)}});
  if (!city) return false;
  const core::Value mgr(app.getManager(kWarMapMgr));
  const core::Value tmpls = callIfAny(mgr, "GetWarCityBuildingTmpls", {core::Value(*home), core::Value(false)});
  // The list is read from index 1 up to the first nil, so entries behind a gap are not reached.
  for (double i = 1; tmpls.isTable() && !tmpls.asTable().get(i).isNil(); ++i) {
    const core::Value tmplid = field(tmpls.asTable().get(i), "tmplid");
    if (!tmplid.isNumber()) continue;
    const core::Ref<core::HostObject> built = one(
        app, "warPrivateBuild", {{core::Value("warcityId"), city->member("dataId")}, {core::Value("tmplId"), tmplid}});
    if (!built) continue;
    // The wire gives 0 for a record without level.
    std::optional<double> level = number(built->member("level"));
    if (level && *level <= 0) level.reset();
    // A record without a usable level counts as being at defaultLevel, or is passed over when no
    // default was given. With level 0 and default 1, row 1 is read below.
    if (!level && !defaultLevel) continue;
    const core::Value rows = callIfAny(mgr, "GetWarCityBuildingUpgradeTmpl", {tmplid});
    const core::Value row =
        rows.isTable() ? rows.asTable().get(level.value_or(defaultLevel.value_or(0))) : core::Value();
    // A missing row makes the field nil, which does not equal the number, so the building is
    // passed over.
    if (!(field(row, "cyType") == core::Value(cyType))) continue;
    callIfAny(map, "MoveCameraToCitySub", {tmplid, core::Value(false), core::Value(false)});
    return true;
  }
  return false;
}

// Finds the path between the capital and entry 1 of its neibour list, moves the camera to it and
// returns its marker from the map's table.
core::Value roadblock(app::MyApp& app, const core::Value& scene) {
  const std::optional<double> home = capital(app);
  const core::Value map = field(scene, "mapView");
  if (!home || map.isNil()) return {};
  const core::Value mgr(app.getManager(kWarMapMgr));
  const core::Value entry = byId(field(field(mgr, "m_tMapConfig"), "cities"), *home);
  const std::optional<double> next = number(byId(field(entry, "neibour"), 1));
  if (!next) return {};
  // The lower id goes first, so the two cities give the same arguments from either end: capital
  // 105 with neighbour 103 asks for 103, 105.
  const core::Value key =
      callIfAny(mgr, "BuildPathKey", {core::Value(std::min(*home, *next)), core::Value(std::max(*home, *next))});
  // This also catches a missing manager or method, for which callIfAny() gives nil; the camera
  // then stays put.
  if (!key.isNumber()) return {};
  callIfAny(map, "MoveCameraToPathBreak", {key, core::Value(false), core::Value(false)});
  return field(field(map, "m_tUsedCity"), "campaignmap.uiwarpathbreak_" + wholeText(key.numberOr(0)));
}

// Counts the unworn equipment by type, then returns the first slot, in ascending type order, that
// has a spare of its type and is an engine node.
core::Value equipSlot(app::MyApp& app, const core::Value& heroView) {
  const core::Ref<item::ItemManager> items = app.manager<item::ItemManager>();
  std::map<double, int> unworn;
  const core::Ref<core::Table> rows = data(app).GetPlayerDataAll("equip");
  if (rows)
    rows->forEach([&](const core::Value&, const core::Value& row) {
      // Only heroId 0 counts as unworn. A row without a numeric heroId reads as -1 and is left
      // out.
      if (field(row, "heroId").numberOr(-1) != 0) return;
      const std::optional<double> type =
          number(field(items->GetEquipTemplate(field(row, "tmplId").numberOr(0)), "type"));
      if (type) ++unworn[*type];
    });
  const core::Value slots = field(field(field(heroView, "m_mainView"), "m_tabView"), "equips");
  if (!slots.isTable()) return {};
  // The sorted map makes the choice independent of the table's iteration order: with spares of
  // types 3 and 1, slot 1 wins if it is a node.
  std::map<double, core::Value> byType;
  slots.asTable().forEach([&](const core::Value& type, const core::Value& slot) {
    if (type.isNumber()) byType.emplace(type.numberOr(0), slot);
  });
  for (const auto& [type, slot] : byType)
    if (unworn.count(type) && asNode(slot)) return slot;
  return {};
}

// False once heroTrain is set. Otherwise true while nothing is picked, or while the pick differs
// from the second entry of heroAry.
bool heroPick(const core::Value& trainView) {
  if (!field(trainView, "heroTrain").isNil()) return false;
  const core::Value picked = field(trainView, "hero");
  if (picked.isNil()) return true;
  const core::Value list = field(trainView, "heroAry");
  const core::Value second = list.isTable() ? list.asTable().get(2.0) : core::Value();
  // Here picked is not nil, so a list with fewer than two entries compares against nil and gives
  // true.
  return !(picked == second);
}

// "none" holds without a team at pos 2, "manned" when that team has a teamsoldier row, and "empty"
// when it has none. Any other state gives false.
bool secondTeam(app::MyApp& app, std::string_view state) {
  const core::Ref<core::HostObject> team = one(app, "team", {{core::Value("pos"), core::Value(2.0)}});
  if (state == "none") return !team;
  if (!team) return false;
  const bool manned = static_cast<bool>(one(app, "teamsoldier", {{core::Value("teamId"), team->member("dataId")}}));
  return state == "manned" ? manned : state == "empty" && !manned;
}

// No warguide row, a time of 0 and a time that is not a number all count as idle.
bool tutorialBattleIdle(app::MyApp& app) {
  const core::Ref<core::HostObject> g = data(app).GetPlayerDataOne("warguide");
  return !g || g->member("time").numberOr(0) == 0;
}

void defineGuideFilterModule() {
  auto m = app::ServiceModule::create("GuideFilters");
  // Checks for the app on each call, not at registration, so the module can be defined before the
  // app exists; until then the wrapped functions return nil.
  auto withApp = [](auto fn) {
    return core::function([fn](core::Args a) -> core::Value {
      if (!app::AppStatic) return {};
      return fn(*app::AppStatic, a);
    });
  };
  m->method("quest", withApp([](app::MyApp& app, core::Args a) {
              const std::optional<Quest> kind = questKind(core::arg(a, 0).textOr(""));
              return core::Value(kind && questTest(app, *kind, core::arg(a, 1).numberOr(0)));
            }));
  m->method("capital", withApp([](app::MyApp& app, core::Args) { return optionalNumber(capital(app)); }));
  m->method("listedCapital", withApp([](app::MyApp& app, core::Args) { return optionalNumber(listedCapital(app)); }));
  // The war map's city for a city of the war tutorial: nothing for one the
  // running tutorial's mapping lacks.
  m->method("tutorialCity", withApp([](app::MyApp& app, core::Args a) {
              const double id = core::arg(a, 0).numberOr(0);
              // Without a war tutorial manager the id comes back unchanged, so content can pass
              // every city through here.
              const core::Ref<guide::GuideWarMgr> war = app.managerIfAny<guide::GuideWarMgr>();
              return optionalNumber(war ? war->getOriginalCity(id) : std::optional<double>(id));
            }));
  // Reads only its arguments, so it needs no app. Only a boolean third argument moves the camera;
  // nil or a number just looks the marker up.
  m->method("marker", core::function([](core::Args a) {
              const core::Value move = core::arg(a, 2);
              return cityMarker(core::arg(a, 0), number(core::arg(a, 1)),
                                move.isBool() ? std::optional<bool>(move.truthy()) : std::nullopt);
            }));
  m->method(
      "privateBuilding", withApp([](app::MyApp& app, core::Args a) {
        return core::Value(privateBuilding(app, core::arg(a, 0), core::arg(a, 1).numberOr(0), number(core::arg(a, 2))));
      }));
  m->method("roadblock", withApp([](app::MyApp& app, core::Args a) { return roadblock(app, core::arg(a, 0)); }));
  m->method("equipSlot", withApp([](app::MyApp& app, core::Args a) { return equipSlot(app, core::arg(a, 0)); }));
  m->method("heroPick", core::function([](core::Args a) { return core::Value(heroPick(core::arg(a, 0))); }));
  m->method("secondTeam", withApp([](app::MyApp& app, core::Args a) {
              return core::Value(secondTeam(app, core::arg(a, 0).textOr("")));
            }));
  m->method("tutorialBattleIdle",
            withApp([](app::MyApp& app, core::Args) { return core::Value(tutorialBattleIdle(app)); }));
  script::defineModule(kModulePath, core::Value(m));
}

}  // namespace guide::filters
