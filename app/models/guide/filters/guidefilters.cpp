/*
 * Gives guide scripts the tests and lookups that decide whether a step applies and which widget it
 * points at. defineGuideFilterModule publishes the functions as a script module, turning loose
 * script arguments into typed ones and supplying the running app. Record tests go through data()
 * and one(); the war map functions take the scene's mapView and, apart from cityMarker, start from
 * capital(). Nothing is cached, so each answer follows the records of the moment. cityMarker,
 * privateBuilding and roadblock can also move the map's camera, so calling them is more than a
 * question.
 */
#include "app/models/guide/filters/guidefilters.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/mapdesc/roadkeys.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/host.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"
#include "core/text.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace guide::filters {
namespace {

// Indexed by country id minus one: country 3 gives 105.
constexpr double kCapitals[] = {101, 103, 105, 107, 109, 111};

playerdata::PlayerDataMgr& data(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

core::Ref<core::HostObject> one(app::MyApp& app, const char* tag,
                                std::initializer_list<std::pair<core::Value, core::Value>> by) {
  // The Ref owns the filter while GetPlayerDataOne works on the raw pointer.
  const core::Ref<core::Table> filter = core::Table::map(by);
  return data(app).GetPlayerDataOne(tag, filter.get());
}

using app::recordField;

// A view's obj:method(args...), or nothing when obj has no such method:
// the war map's view comes from data, as the guide files hand it in.
core::Value callIfAny(const core::Value& obj, std::string_view method, std::vector<core::Value> args) {
  // A plain field of that name does not count as a method, so it is not called.
  if (!obj.isHost() || core::memberKindOf(obj.asHost(), method) != core::MemberKind::Method) return {};
  return obj.asHost().call(method, core::Args(args.data(), args.size()));
}

core::Ref<engine::Node> asNode(const core::Value& v) {
  if (!v.isHost()) return {};
  // A host object that is no node casts to null, so callers test the Ref and need not know the
  // type.
  return core::Ref<engine::Node>(dynamic_cast<engine::Node*>(&v.asHost()));
}

// With optionalNumber below this maps between script values and optionals: whatever is no number
// becomes none, and none goes back as nothing.
std::optional<double> number(const core::Value& v) {
  if (!v.isNumber()) return std::nullopt;
  return v.numberOr(0);
}

core::Value optionalNumber(std::optional<double> v) { return v ? core::Value(*v) : core::Value(); }

}  // namespace

// An unknown name gives none, which the module's quest method answers with false.
std::optional<Quest> questKind(std::string_view name) {
  if (name == "current") return Quest::Current;
  if (name == "absent") return Quest::Absent;
  if (name == "unfinished") return Quest::Unfinished;
  if (name == "finished") return Quest::Finished;
  if (name == "underway") return Quest::UnderWay;
  return std::nullopt;
}

bool questTest(app::MyApp& app, Quest kind, double tmplId) {
  const core::Ref<core::HostObject> row = one(app, "task", {{core::Value("tmplId"), core::Value(tmplId)}});
  // A value of -1 marks a finished quest. Without a row, Absent and Unfinished hold; with value 3,
  // Current, Unfinished and UnderWay; with -1, Current and Finished. Unfinished therefore covers
  // quests not yet taken, and UnderWay does not.
  const bool done = row && row->member("value") == core::Value(-1.0);
  switch (kind) {
    case Quest::Current: return static_cast<bool>(row);
    case Quest::Absent: return !row;
    case Quest::Unfinished: return !done;
    case Quest::Finished: return done;
    case Quest::UnderWay: return row && !done;
  }
  // Reached only by a kind outside the enumerators.
  return false;
}

std::optional<double> capital(app::MyApp& app) {
  // Before login no record is the player's.
  if (data(app).m_nPlayerID.isNil()) return std::nullopt;
  const core::Ref<campaignmap::CampaignMapMgr> war = app.managerIfAny<campaignmap::CampaignMapMgr>();
  return war ? number(war->GetPlayerHomeCityIdNew()) : std::nullopt;
}

// Unlike capital, this takes the city from the fixed list by the player's country and needs no
// campaign map manager.
std::optional<double> listedCapital(app::MyApp& app) {
  if (data(app).m_nPlayerID.isNil()) return std::nullopt;
  const double country = playerdata::warCountry(data(app)).id;
  // Comparing against each id, and not casting the number to an index, keeps 0, 7 or a fraction
  // from reaching the array.
  for (int c = 1; c <= 6; ++c)
    if (country == c) return kCapitals[c - 1];
  return std::nullopt;
}

core::Value cityMarker(const core::Value& scene, std::optional<double> city, std::optional<bool> animate) {
  const core::Value map = recordField(scene, "mapView");
  if (!city || map.isNil()) return {};
  // animate decides twice: without a value the camera stays put, and with one it is passed on as
  // the last argument, so false still moves the camera.
  if (animate) callIfAny(map, "MoveCameraToCity", {core::Value(*city), core::Value(false), core::Value(*animate)});
  // Read after the move, so the lookup sees the map's entries as the move left them. City 101 is
  // sought as "campaignmap.uiwarcity_101".
  return recordField(recordField(map, "m_tUsedCity"), "campaignmap.uiwarcity_" + core::formatNumber(*city));
}

// Goes through the building templates of the home city in list order and stops at the first one
// the player has built whose upgrade row has the wanted cyType. Only that match moves the camera;
// when there is none the view stays as it was.
bool privateBuilding(app::MyApp& app, const core::Value& scene, double cyType, std::optional<double> defaultLevel) {
  const std::optional<double> home = capital(app);
  const core::Value map = recordField(scene, "mapView");
  if (!home || map.isNil()) return false;
  const core::Ref<core::HostObject> city = one(app, "warcity", {{core::Value("cityId"), core::Value(*home)}});
  if (!city) return false;
  const core::Ref<campaignmap::CampaignMapMgr> war = app.managerIfAny<campaignmap::CampaignMapMgr>();
  if (!war) return false;
  const core::Ref<core::Table> tmpls = war->GetWarCityBuildingTmpls(*home, false);
  // The list counts from 1 and ends at its first gap; the test of tmpls covers a city without any
  // list.
  for (double i = 1; tmpls && !tmpls->get(i).isNil(); ++i) {
    const core::Value tmplid = recordField(tmpls->get(i), "tmplid");
    if (!tmplid.isNumber()) continue;
    // Buildings refer to the city record by its dataId, not by the cityId used to find that record
    // above.
    const core::Ref<core::HostObject> built = one(
        app, "warPrivateBuild", {{core::Value("warcityId"), city->member("dataId")}, {core::Value("tmplId"), tmplid}});
    if (!built) continue;
    // The wire gives 0 for a record without level.
    std::optional<double> level = number(built->member("level"));
    if (level && *level <= 0) level.reset();
    // Without a level of its own a building counts only if the caller names a default.
    if (!level && !defaultLevel) continue;
    const core::Value rows = war->GetWarCityBuildingUpgradeTmpl(tmplid);
    // One of the two levels is set by now, so the inner 0 is not used. Level 3 reads row 3; no
    // level with a default of 1 reads row 1.
    const core::Value row =
        rows.isTable() ? rows.asTable().get(level.value_or(defaultLevel.value_or(0))) : core::Value();
    if (!(recordField(row, "cyType") == core::Value(cyType))) continue;
    callIfAny(map, "MoveCameraToCitySub", {tmplid, core::Value(false), core::Value(false)});
    return true;
  }
  return false;
}

core::Value roadblock(app::MyApp& app, const core::Value& scene) {
  const std::optional<double> home = capital(app);
  const core::Value map = recordField(scene, "mapView");
  if (!home || map.isNil()) return {};
  const core::Ref<campaignmap::CampaignMapMgr> war = app.managerIfAny<campaignmap::CampaignMapMgr>();
  if (!war) return {};
  const core::Value neighbours = recordField(war->GetCityConfig(*home), "neibour");
  // Only the first neighbour is considered; a home city without one has no roadblock to show.
  const std::optional<double> next = number(neighbours.isTable() ? neighbours.asTable().get(1.0) : core::Value());
  if (!next) return {};
  // The key is built from both city ids, home first, and serves twice: as the camera's target and
  // in the widget's name.
  const double key = static_cast<double>(
      campaignmap::templateKey(core::wholeOr(*home, std::int64_t{0}), core::wholeOr(*next, std::int64_t{0})));
  callIfAny(map, "MoveCameraToPathBreak", {core::Value(key), core::Value(false), core::Value(false)});
  return recordField(recordField(map, "m_tUsedCity"), "campaignmap.uiwarpathbreak_" + core::formatNumber(key));
}

// Counts the unworn pieces by type, then answers the hero view's slot of the lowest type that has
// one.
core::Value equipSlot(app::MyApp& app, const core::Value& heroView) {
  const core::Ref<item::ItemManager> items = app.manager<item::ItemManager>();
  std::map<double, int> unworn;
  const core::Ref<core::Table> rows = data(app).GetPlayerDataAll("equip");
  if (rows)
    rows->forEach([&](const core::Value&, const core::Value& row) {
      // Only an explicit heroId of 0 means unworn; a row without the field reads as -1 and is
      // passed over.
      if (recordField(row, "heroId").numberOr(-1) != 0) return;
      const std::optional<double> type =
          app::numberFieldIf(items->GetEquipTemplate(recordField(row, "tmplId").numberOr(0)), "type");
      if (type) ++unworn[*type];
    });
  // A step absent from this path leaves slots without a table, and the answer is nothing.
  const core::Value slots = recordField(recordField(recordField(heroView, "m_mainView"), "m_tabView"), "equips");
  if (!slots.isTable()) return {};
  // Ordered by type, so the choice does not depend on the order in which the script table is
  // walked.
  std::map<double, core::Value> byType;
  slots.asTable().forEach([&](const core::Value& type, const core::Value& slot) {
    if (type.isNumber()) byType.emplace(type.numberOr(0), slot);
  });
  // With unworn pieces of types 3 and 5 and slots 1, 3 and 5, slot 3 is returned. An entry that is
  // no node is skipped in favour of the next type.
  for (const auto& [type, slot] : byType)
    if (unworn.count(type) && asNode(slot)) return slot;
  return {};
}

// Holds while the hero is still to be picked: no training view is up, and the picked hero is
// absent or is not the second of heroAry. With no second entry any picked hero differs from it, so
// the answer stays true.
bool heroPick(const core::Value& trainView) {
  if (!recordField(trainView, "heroTrain").isNil()) return false;
  const core::Value picked = recordField(trainView, "hero");
  if (picked.isNil()) return true;
  const core::Value list = recordField(trainView, "heroAry");
  const core::Value second = list.isTable() ? list.asTable().get(2.0) : core::Value();
  return !(picked == second);
}

bool secondTeam(app::MyApp& app, std::string_view state) {
  const core::Ref<core::HostObject> team = one(app, "team", {{core::Value("pos"), core::Value(2.0)}});
  if (state == "none") return !team;
  if (!team) return false;
  const bool manned = static_cast<bool>(one(app, "teamsoldier", {{core::Value("teamId"), team->member("dataId")}}));
  // Any other state word gives false. With no second team both manned and empty are false, since
  // the test above has already returned.
  return state == "manned" ? manned : state == "empty" && !manned;
}

bool tutorialBattleIdle(app::MyApp& app) {
  const core::Ref<core::HostObject> g = data(app).GetPlayerDataOne("warguide");
  // No record counts the same as a time of 0: no battle is running.
  return !g || g->member("time").numberOr(0) == 0;
}

void defineGuideFilterModule() {
  auto m = app::ServiceModule::create("GuideFilters");
  // AppStatic is looked up at each call, not when the module is defined, so the module may be
  // defined before the app exists; until then these methods answer nothing.
  auto withApp = [](auto fn) {
    return core::function([fn](core::Args a) -> core::Value {
      if (!app::AppStatic) return {};
      return fn(*app::AppStatic, a);
    });
  };
  m->method("quest", withApp([](app::MyApp& app, core::Args a) {
              const std::optional<Quest> kind = questKind(core::arg(a, 0).textOr(""));
              // kind is tested first because questTest needs its value.
              return core::Value(kind && questTest(app, *kind, core::arg(a, 1).numberOr(0)));
            }));
  m->method("capital", withApp([](app::MyApp& app, core::Args) { return optionalNumber(capital(app)); }));
  m->method("listedCapital", withApp([](app::MyApp& app, core::Args) { return optionalNumber(listedCapital(app)); }));
  // The war map's city for a city of the war tutorial: nothing for one the
  // running tutorial's mapping lacks.
  m->method("tutorialCity", withApp([](app::MyApp& app, core::Args a) {
              const double id = core::arg(a, 0).numberOr(0);
              const core::Ref<guide::GuideWarMgr> war = app.managerIfAny<guide::GuideWarMgr>();
              // Without the tutorial's manager the id is returned unchanged.
              return optionalNumber(war ? war->getOriginalCity(id) : std::optional<double>(id));
            }));
  m->method("marker", core::function([](core::Args a) {
              // Only a real boolean asks for the camera; a missing argument or a number just looks
              // the marker up.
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
  // Published last, when all methods are in place.
  script::defineModule(kModulePath, core::Value(m));
}

}  // namespace guide::filters
