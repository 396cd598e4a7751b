#include "app/views/city/buildingpanels.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/tavern/tavernmgr.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/city/cityviewutil.hpp"
#include "core/whole.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

using app::nodebits::bound;
using app::nodebits::show;

namespace {

// The level of the heroes the tavern yields at that tavern level: its level
// row's heroLevel (the tavern model's GetTavernLvTmpl), none without a row.
core::Value tavernHeroLevel(app::MyApp& app, int level) {
  core::Ref<tavern::TavernMgr> tavern = app.managerIfAny<tavern::TavernMgr>();
  const core::Value row = tavern ? tavern->GetTavernLvTmpl(level) : core::Value();
  return fieldValue(row, "heroLevel");
}

core::Value churchShown(CityMgr& city, int level) { return core::Value(std::floor(city.GetChurchProtect(level) / 10)); }

core::Value coinOf(CityMgr& city, int level) { return fieldValue(city.GetStorageTmpl(level), "coin"); }

core::Value desc(const core::Value& b) { return fieldValue(b, "desc"); }

// A barracks-level answer of the soldier model, none without that model.
core::Value soldiers(app::MyApp& app, double (soldier::SoldierManager::*ask)(std::optional<int>), int level) {
  core::Ref<soldier::SoldierManager> m = app.managerIfAny<soldier::SoldierManager>();
  return m ? core::Value(((*m).*ask)(level)) : core::Value();
}

// The hourly yield of an ore row, none without the row or its build time.
core::Value hourly(const core::Value& row) {
  const double t = field(row, "buildTime");
  if (!row.isTable() || !(t > 0)) return {};
  return core::Value(std::floor(field(row, "buildAmt") * 3600 / t));
}

bool isWorkshop(int func) {
  return func >= CityMgr::BuildingFunc_CurrencyIncrease2 && func <= CityMgr::BuildingFunc_CurrencyIncrease5;
}

// Workshops 14 to 17 raise the gathering of currencies 2 to 5.
int workshopCurrency(const core::Value& b) { return core::wholeOr(field(b, "func"), 0) - 14 + 2; }

core::Value currencyName(int type) { return app::Localization::GetDesc(currency::CURRENCY_NAME(type)); }

core::Value increase(CityMgr& city, int type, int level) { return core::Value(city.GetCurrencyIncrease(type, level)); }

// The node's left edge put gap pixels right of the other's right edge.
void placeAfter(engine::Node* node, engine::Node* other, float gap) {
  if (!node || !other) return;
  const float otherRight =
      other->getPosition().x + (1 - other->getAnchorPoint().x) * other->getContentSize().width * other->getScaleX();
  node->setPosition(otherRight + gap + node->getAnchorPoint().x * node->getContentSize().width * node->getScaleX(),
                    node->getPosition().y);
}

// The attribute a school row raises: the largest bonus, the first name on a
// tie; none without a numeric field.
std::optional<std::pair<std::string, double>> schoolAttribute(const core::Value& row) {
  std::optional<std::pair<std::string, double>> best;
  if (!row.isTable()) return best;
  row.asTable().forEach([&](const core::Value& k, const core::Value& v) {
    if (!k.isText() || !v.isNumber()) return;
    const std::pair<std::string, double> here{k.asText(), v.asNumber()};
    if (!best || here.second > best->second || (here.second == best->second && here.first < best->first)) best = here;
  });
  return best;
}

// The buildings the hall's level reveals: each other building whose first
// step is shown from that hall level, by id.
std::vector<core::Value> revealedBy(CityMgr& city, double hallId, int hallLevel) {
  std::vector<core::Value> out;
  city.GetBuildingTmpls()->forEach([&](const core::Value&, const core::Value& b) {
    if (field(b, "id") == hallId) return;
    const core::Value show = fieldValue(fieldValue(entry(fieldValue(b, "upgrade"), 0), "condition"), "show");
    if (field(show, "build") == hallId && field(show, "level") == hallLevel) out.push_back(b);
  });
  std::sort(out.begin(), out.end(),
            [](const core::Value& a, const core::Value& b) { return field(a, "id") < field(b, "id"); });
  return out;
}

void fillCastleList(BuildingPanel& p, const core::Value& hall, int level) {
  engine::Node* holder = bound(p, "buildingListNode");
  if (!holder) return;
  const engine::Size size = holder->getContentSize();
  const float cell = size.height > 0 ? size.height : 90;
  core::Ref<app::UtilTableView> list = app::TableViewUtil::CreateTableView(
      size.width, cell, CastleInfoNode::kViewName, cell, cell,
      revealedBy(*p.getApp().manager<city::CityMgr>(), field(hall, "id"), level + 1),
      [](engine::Node& view, const core::Value& row, int) {
        if (auto* n = dynamic_cast<CastleInfoNode*>(&view)) n->onUpdate(row);
      },
      [](const core::Value& row, int, engine::Node& view) {
        app::BaseUtil::HintString(core::toDisplayText(fieldValue(row, "desc")), &view, app::HintBase::DOWN);
      });
  list->setDirection(engine::ui::ScrollView::Direction::Horizontal);
  list->setName("buildingList");
  holder->addChild(list);
}

}  // namespace

void CastleInfoNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void CastleInfoNode::onUpdate(const core::Value& building) {
  const core::Value first = entry(fieldValue(building, "icon"), 1);
  if (first.isText()) iconNow(bound(*this, "buildIcon"), "city/icon_" + std::string(first.asText()));
}

void BuildingPanel::put(std::string_view node, const core::Value& value) {
  engine::Node* n = bound(*this, node);
  if (!n) return;
  show(n, !value.isNil());
  if (!value.isNil()) localText(n, {value});
}

void BuildingPanel::put2(std::string_view node, const core::Value& first, const core::Value& second) {
  engine::Node* n = bound(*this, node);
  if (!n) return;
  show(n, true);
  localText(n, {first, second});
}

void BuildingPanel::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value building = core::arg(args, 0);
  const int level = getApp().manager<city::CityMgr>()->GetBuildingLevel(field(building, "id"));
  const std::string module = getName().substr(getName().rfind('.') + 1);
  for (const PanelKind& k : buildingPanelKinds())
    if (module == k.module) k.fill(*this, building, level);
}

const std::vector<PanelKind>& buildingPanelKinds() {
  static const std::vector<PanelKind> kinds = {
      {"uichurchinfo", "ui/city/city_building_church",
       [](BuildingPanel& p, const core::Value&, int l) {
         CityMgr& c = *p.getApp().manager<city::CityMgr>();
         p.put("buildAmount", churchShown(c, l));
         p.put("buildNextAmount", churchShown(c, l + 1));
       }},
      {"uichurchmaxlv", "ui/city/city_building_churchmaxLv",
       [](BuildingPanel& p, const core::Value& b, int l) {
         p.put("buildDesc", desc(b));
         p.put("buildAmount", churchShown(*p.getApp().manager<city::CityMgr>(), l));
       }},
      {"uiteaminfo", "ui/city/city_building_troops",
       [](BuildingPanel& p, const core::Value&, int l) {
         CityMgr& c = *p.getApp().manager<city::CityMgr>();
         p.put("buildAmount", core::Value(c.GetMaxTeam(l)));
         p.put("buildNextAmount", core::Value(c.GetMaxTeam(l + 1)));
       }},
      {"uiteammaxlv", "ui/city/city_building_troopsmaxLv",
       [](BuildingPanel& p, const core::Value& b, int l) {
         p.put("buildDesc", desc(b));
         p.put("buildAmount", core::Value(p.getApp().manager<city::CityMgr>()->GetMaxTeam(l)));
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
         CityMgr& c = *p.getApp().manager<city::CityMgr>();
         const core::Value now = coinOf(c, l);
         // Level 0 has no row: the first level's capacity, and no next.
         p.put("buildStorage", now.isNil() ? coinOf(c, l + 1) : now);
         p.put("buildNextStorage", now.isNil() ? core::Value() : coinOf(c, l + 1));
       }},
      {"uistroagemaxlv", "ui/city/city_building_maxLv",
       [](BuildingPanel& p, const core::Value& b, int l) {
         p.put("buildDesc", desc(b));
         p.put("buildStorage", coinOf(*p.getApp().manager<city::CityMgr>(), l));
         p.put("buildAmount", core::Value());
       }},
      {"uibarrackinfo", "ui/city/city_building_barrack",
       [](BuildingPanel& p, const core::Value&, int l) {
         p.put("buildAmount", soldiers(p.getApp(), &soldier::SoldierManager::GetSoldierBuildLimit, l));
         p.put("buildNextAmount", soldiers(p.getApp(), &soldier::SoldierManager::GetSoldierBuildLimit, l + 1));
         const bool more = soldiers(p.getApp(), &soldier::SoldierManager::GetSoldierBuildQueue, l + 1).numberOr(0) >
                           soldiers(p.getApp(), &soldier::SoldierManager::GetSoldierBuildQueue, l).numberOr(0);
         show(bound(p, "buildNew"), more);
       }},
      {"uibarrackmaxlv", "ui/city/city_building_barrackmaxLv",
       [](BuildingPanel& p, const core::Value& b, int l) {
         p.put("buildDesc", desc(b));
         p.put("buildAmount", soldiers(p.getApp(), &soldier::SoldierManager::GetSoldierBuildLimit, l));
       }},
      {"uiheadquarterinfo", "ui/city/city_building_command",
       [](BuildingPanel& p, const core::Value&, int l) {
         CityMgr& c = *p.getApp().manager<city::CityMgr>();
         p.put("buildAmount", core::Value(field(c.GetHeadQuarterAttrs(l + 1), "soldiers") -
                                          field(c.GetHeadQuarterAttrs(l), "soldiers")));
       }},
      {"uioreinfo", "ui/city/city_building_ore",
       [](BuildingPanel& p, const core::Value& b, int l) {
         const core::Value rows = p.getApp().manager<city::CityMgr>()->GetOreTmpl(field(b, "tmplId"));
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
         const core::Value row = entry(p.getApp().manager<city::CityMgr>()->GetOreTmpl(field(b, "tmplId")), l);
         p.put("buildDesc", desc(b));
         p.put("buildAmount", hourly(row));
         p.put("buildStorage", fieldValue(row, "storage"));
       }},
      {"uicurrencyincreaseinfo", "ui/city/city_building_outres",
       [](BuildingPanel& p, const core::Value& b, int l) {
         CityMgr& c = *p.getApp().manager<city::CityMgr>();
         const int type = workshopCurrency(b);
         if (!isWorkshop(core::wholeOr(field(b, "func"), 0))) return;
         p.put2("buildAmount", currencyName(type), increase(c, type, l));
         p.put("buildNextAmount", increase(c, type, l + 1));
         placeAfter(bound(p, "buildNextAmount"), bound(p, "buildAmount"), 10);
       }},
      {"uicurrencyincreasemaxlv", "ui/city/city_building_outresmaxLv",
       [](BuildingPanel& p, const core::Value& b, int l) {
         p.put("buildDesc", desc(b));
         const int type = workshopCurrency(b);
         if (!isWorkshop(core::wholeOr(field(b, "func"), 0))) return;
         p.put2("buildAmount", currencyName(type), increase(*p.getApp().manager<city::CityMgr>(), type, l));
       }},
      {"uisoldierschoolinfo", "ui/city/city_building_train",
       [](BuildingPanel& p, const core::Value& b, int l) {
         const int func = core::wholeOr(field(b, "func"), 0);
         if (func < CityMgr::BuildingFunc_SoldierSchoolTp1 || func > CityMgr::BuildingFunc_SoldierSchoolTp3) return;
         const auto attr = schoolAttribute(p.getApp().manager<city::CityMgr>()->GetSoldierSchoolTmpl(func, l + 1));
         // Without the next row the layout keeps its own texts.
         if (!attr) return;
         const core::Value kind[] = {core::Value(1 + func - 11)};
         p.put("buildAmount", app::Localization::GetDesc("soldierType", kind));
         iconNow(bound(p, "attrIcon"), "feat/" + attr->first);
         p.put2("attrVal", app::Localization::GetDesc(attr->first), core::Value(attr->second));
       }},
      {"uicastleinfo", "ui/city/city_building_castle", fillCastleList},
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
  static const app::ViewClassFields node{.RESOURCE_FILENAME = "ui/city/city_building_castlenode"};
  app::ModuleCatalog::instance().addView(
      std::string("app.views.") + std::string(CastleInfoNode::kViewName),
      [](app::MyApp& app, const std::string& name, core::Args args) {
        core::Ref<CastleInfoNode> v(new CastleInfoNode(app, name, args));
        v->create(&node);
        return core::Ref<app::ViewBase>(v);
      },
      &node);
}

}  // namespace city
