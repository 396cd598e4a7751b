#include "app/views/city/buildingpanels.hpp"

#include <cmath>
#include <map>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/views/city/cityviewutil.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

namespace {

constexpr const char* kTavernKey = "tavern.tavernmgr";

// The level of the heroes the tavern yields at that tavern level: its level
// row's heroLevel (the tavern model's GetTavernLvTmpl), none without a row.
core::Value tavernHeroLevel(app::MyApp& app, int level) {
  core::Ref<core::HostObject> tavern = app.optionalManager(kTavernKey);
  const core::Value row = tavern ? tavern->invoke("GetTavernLvTmpl", core::Value(level)) : core::Value();
  return fieldValue(row, "heroLevel");
}

core::Value churchShown(CityMgr& city, int level) { return core::Value(std::floor(city.GetChurchProtect(level) / 10)); }

core::Value coinOf(CityMgr& city, int level) { return fieldValue(city.GetStorageTmpl(level), "coin"); }

core::Value desc(const core::Value& b) { return fieldValue(b, "desc"); }

core::Value soldiers(app::MyApp& app, const char* method, int level) {
  core::Ref<core::HostObject> m = app.optionalManager("soldier.soldiermanager");
  return m ? m->invoke(method, core::Value(level)) : core::Value();
}

// The hourly yield of an ore row, none without the row or its build time.
core::Value hourly(const core::Value& row) {
  const double t = field(row, "buildTime");
  if (!row.isTable() || !(t > 0)) return {};
  return core::Value(std::floor(field(row, "buildAmt") * 3600 / t));
}

}  // namespace

void BuildingPanel::put(std::string_view node, const core::Value& value) {
  engine::Node* n = bound(*this, node);
  if (!n) return;
  showNode(n, !value.isNil());
  if (!value.isNil()) localText(n, {value});
}

void BuildingPanel::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value building = core::arg(args, 0);
  const int level = cityMgr(getApp()).GetBuildingLevel(field(building, "id"));
  const std::string module = getName().substr(getName().rfind('.') + 1);
  for (const PanelKind& k : buildingPanelKinds())
    if (module == k.module) k.fill(*this, building, level);
}

const std::vector<PanelKind>& buildingPanelKinds() {
  static const std::vector<PanelKind> kinds = {
      {"uichurchinfo", "ui/city/city_building_church",
       [](BuildingPanel& p, const core::Value&, int l) {
         CityMgr& c = cityMgr(p.getApp());
         p.put("buildAmount", churchShown(c, l));
         p.put("buildNextAmount", churchShown(c, l + 1));
       }},
      {"uichurchmaxlv", "ui/city/city_building_churchmaxLv",
       [](BuildingPanel& p, const core::Value& b, int l) {
         p.put("buildDesc", desc(b));
         p.put("buildAmount", churchShown(cityMgr(p.getApp()), l));
       }},
      {"uiteaminfo", "ui/city/city_building_troops",
       [](BuildingPanel& p, const core::Value&, int l) {
         CityMgr& c = cityMgr(p.getApp());
         p.put("buildAmount", core::Value(c.GetMaxTeam(l)));
         p.put("buildNextAmount", core::Value(c.GetMaxTeam(l + 1)));
       }},
      {"uiteammaxlv", "ui/city/city_building_troopsmaxLv",
       [](BuildingPanel& p, const core::Value& b, int l) {
         p.put("buildDesc", desc(b));
         p.put("buildAmount", core::Value(cityMgr(p.getApp()).GetMaxTeam(l)));
       }},
      {"uitaverninfo", "ui/city/city_building_tarven",
       [](BuildingPanel& p, const core::Value&, int l) {
         p.put("buildAmount", tavernHeroLevel(p.getApp(), l));
         p.put("buildNextAmount", tavernHeroLevel(p.getApp(), l + 1));
       }},
      {"uitavernmaxlv", "ui/city/city_building_tarvenmaxLv",
       [](BuildingPanel& p, const core::Value& b, int l) {
         p.put("buildDesc", desc(b));
         p.put("buildAmount", tavernHeroLevel(p.getApp(), l));
       }},
      {"uistorageinfo", "ui/city/city_building_storage",
       [](BuildingPanel& p, const core::Value&, int l) {
         CityMgr& c = cityMgr(p.getApp());
         const core::Value now = coinOf(c, l);
         // Level 0 has no row: the first level's capacity, and no next.
         p.put("buildStorage", now.isNil() ? coinOf(c, l + 1) : now);
         p.put("buildNextStorage", now.isNil() ? core::Value() : coinOf(c, l + 1));
       }},
      {"uistroagemaxlv", "ui/city/city_building_maxLv",
       [](BuildingPanel& p, const core::Value& b, int l) {
         p.put("buildDesc", desc(b));
         p.put("buildStorage", coinOf(cityMgr(p.getApp()), l));
         p.put("buildAmount", core::Value());
       }},
      {"uibarrackinfo", "ui/city/city_building_barrack",
       [](BuildingPanel& p, const core::Value&, int l) {
         p.put("buildAmount", soldiers(p.getApp(), "GetSoldierBuildLimit", l));
         p.put("buildNextAmount", soldiers(p.getApp(), "GetSoldierBuildLimit", l + 1));
         const bool more = soldiers(p.getApp(), "GetSoldierBuildQueue", l + 1).numberOr(0) >
                           soldiers(p.getApp(), "GetSoldierBuildQueue", l).numberOr(0);
         showNode(bound(p, "buildNew"), more);
       }},
      {"uibarrackmaxlv", "ui/city/city_building_barrackmaxLv",
       [](BuildingPanel& p, const core::Value& b, int l) {
         p.put("buildDesc", desc(b));
         p.put("buildAmount", soldiers(p.getApp(), "GetSoldierBuildLimit", l));
       }},
      {"uiheadquarterinfo", "ui/city/city_building_command",
       [](BuildingPanel& p, const core::Value&, int l) {
         CityMgr& c = cityMgr(p.getApp());
         p.put("buildAmount", core::Value(field(c.GetHeadQuarterAttrs(l + 1), "soldiers") -
                                          field(c.GetHeadQuarterAttrs(l), "soldiers")));
       }},
      {"uioreinfo", "ui/city/city_building_ore",
       [](BuildingPanel& p, const core::Value& b, int l) {
         const core::Value rows = cityMgr(p.getApp()).GetOreTmpl(field(b, "tmplId"));
         const core::Value now = entry(rows, l), next = entry(rows, l + 1);
         // Level 0 has no row: the first level's values, and no next.
         const core::Value shown = now.isTable() ? now : next;
         p.put("buildAmount", hourly(shown));
         p.put("buildStorage", fieldValue(shown, "storage"));
         p.put("buildNextAmount", now.isTable() ? hourly(next) : core::Value());
         p.put("buildNextStorage", now.isTable() ? fieldValue(next, "storage") : core::Value());
       }},
      {"uioremaxlv", "ui/city/city_building_maxLv",
       [](BuildingPanel& p, const core::Value& b, int l) {
         const core::Value row = entry(cityMgr(p.getApp()).GetOreTmpl(field(b, "tmplId")), l);
         p.put("buildDesc", desc(b));
         p.put("buildAmount", hourly(row));
         p.put("buildStorage", fieldValue(row, "storage"));
       }},
      {"uimaxlv", "ui/city/city_building_maxLv",
       [](BuildingPanel& p, const core::Value& b, int) {
         p.put("buildDesc", desc(b));
         p.put("buildAmount", core::Value());
         p.put("buildStorage", core::Value());
       }},
  };
  return kinds;
}

void registerBuildingPanels() {
  // One class, a layout per panel: the fields live as long as the catalog.
  static std::map<std::string, app::ViewClassFields> fields;
  for (const PanelKind& k : buildingPanelKinds()) {
    app::ViewClassFields& f = fields[k.module];
    f.RESOURCE_FILENAME = k.layout;
    const app::ViewClassFields* own = &f;
    app::ModuleCatalog::instance().addView(
        std::string("app.views.city.building.") + k.module,
        [own](app::MyApp& app, const std::string& name, core::Args args) {
          core::Ref<BuildingPanel> v(new BuildingPanel(app, name, args));
          v->create(own);
          return core::Ref<app::ViewBase>(v);
        },
        own);
  }
}

}  // namespace city
