/*
 * Entries for one tab at a time are rebuilt from the building manager, sorted and handed to the
 * table view, whose cells draw themselves from their entry and the window's current tab. Picking a
 * tab and any change of player or building data both take that path; only picking a tab also marks
 * its points as opened. Yields and quota are worked out again at each redraw, not stored. A row's
 * occupy and give up check their limit here and then send a message, leaving the entries as they
 * are until the next redraw.
 */
#include "app/views/worldmap/respoint/uimapresource.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/gathering.hpp"
#include "app/models/worldmap/logicglobaldef.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/models/worldmap/respoint.hpp"
#include "app/models/worldmap/tables.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/format.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace worldmap {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::setFormat;
using app::nodebits::show;

namespace {

void fill(engine::Node* n, std::initializer_list<core::Value> values) {
  setFormat(n, core::Args(values.begin(), values.size()));
}

// Without a toast service the message is dropped and the caller still refuses the action.
void badToast(const char* key) {
  if (app::hasService<app::Toasts>()) app::toasts().show(app::Localization::GetDescText(key), false);
}

// Held is stored as 1 or 0, not as a boolean, because heldEntry reads it back as a number.
core::Value entry(const core::Value& tmpl, bool held) {
  return core::Value(core::Table::map({{core::Value("tmpl"), tmpl}, {core::Value("held"), core::Value(held ? 1 : 0)}}));
}

bool heldEntry(const core::Value& e) { return numberField(e, "held") == 1; }
double entryId(const core::Value& e) { return numberField(e.asTable().get("tmpl"), "id"); }

// Allowed and held, as the window and its rows count them.
std::pair<double, double> quota(app::MyApp& app) {
  // A missing quota counts as 0 allowed, so occupy then refuses even with nothing held, 0 being no
  // less than 0.
  auto& buildings = *app.manager<BuildingManager>();
  const auto allowed = buildings.GetResLvOccypyNum();
  return {allowed ? allowed->first : 0, static_cast<double>(buildings.GetOccupiedResNum())};
}

}  // namespace

// The order matters: the list is made before the first tab is selected, since load skips a list
// that is not there yet, and the popup opens only once everything is filled.
void UIMapResouce::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value p = core::arg(args, 0);
  // An argument that is not a node leaves the parent null.
  parent_ = p.isHost() ? dynamic_cast<engine::Node*>(&p.asHost()) : nullptr;
  onClick(bound(*this, "btClose"), [this] { app::SecondaryView::CloseSecondaryView(parent_, this); });
  onClick(bound(*this, "btnEnterCity"), [this] { enterCity(); });
  if (engine::Node* area = bound(*this, "scrollViewTab")) {
    const engine::Size size = area->getContentSize();
    // The cell callback reads tab_ when a cell is drawn, so this one list serves every tab.
    list_ =
        app::TableViewUtil::CreateTableView(size.width, size.height, UIMapResourceNode::kViewName, kRowWidth,
                                            kRowHeight, {}, [this](engine::Node& cell, const core::Value& row, int) {
                                              if (auto* n = dynamic_cast<UIMapResourceNode*>(&cell))
                                                n->onUpdate(row, tab_);
                                            });
    area->addChild(list_);
  }
  tabs_ = app::Tab::create();
  for (int k = 1; k <= kTabs; ++k)
    if (auto* bt = app::nodebits::boundButton(*this, "btnTab", k))
      tabs_->AddTabButton(core::Ref<engine::ui::Button>(bt), [this](int pos) {
        selectTab(pos);
        return true;
      });
  // Without a first button the tab is selected directly, so the entries are loaded either way.
  if (auto* first = app::nodebits::boundButton(*this, "btnTab", 1))
    tabs_->ClickTabButton(first);
  else
    selectTab(1);
  // Selecting a tab fills only the list; the yields, the held count and the give-up limit are
  // written here.
  onUpdate();
  app::ViewUtil::ListenPlayerDataChange(this, {"player", "building"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// With mark set, the listed points are also recorded as opened in the building manager, a change
// that outlasts this window's own state.
std::vector<core::Value> UIMapResouce::entriesOf(int tab, bool mark) {
  auto& buildings = *getApp().manager<BuildingManager>();
  std::vector<core::Value> out;
  for (const core::Value& tmpl : buildings.GetResBuildingTmplList(tab)) {
    const double id = numberField(tmpl, "id");
    // A point is known only if the player's building data has a record with its template id;
    // others are left out and not marked.
    if (!recordWhere(getApp(), "building", "tmplId", id)) continue;
    if (mark) buildings.m_tHasOpenRes->set(core::Value(id), core::Value(true));
    out.push_back(entry(tmpl, buildings.IsBuildingOccupied(id)));
  }
  // Held entries come first, and each group runs from the highest id down: held 5 and 9 with free
  // 7 and 12 give 9, 5, 12, 7.
  std::stable_sort(out.begin(), out.end(), [](const core::Value& a, const core::Value& b) {
    if (heldEntry(a) != heldEntry(b)) return heldEntry(a);
    return entryId(a) > entryId(b);
  });
  return out;
}

// The entries are kept even without a list, so entries() still answers for the current tab.
void UIMapResouce::load(std::vector<core::Value> entries) {
  entries_ = std::move(entries);
  if (list_) app::TableViewUtil::UpdateData(*list_, entries_);
}

// tab_ is set before loading because the cells read it while they draw.
void UIMapResouce::selectTab(int tab) {
  tab_ = tab;
  load(entriesOf(tab, true));
}

// Each tab gets a key, with 0 when nothing is held there. Whether a point is held goes by the
// building's id, but its yield comes from the resource point that the template's param names. Two
// held points yielding 100 and 250 an hour give 350.
std::map<int, double> UIMapResouce::CalculateComData() {
  auto& buildings = *getApp().manager<BuildingManager>();
  auto& points = *getApp().manager<ResPoint>();
  std::map<int, double> out;
  for (int k = 1; k <= kTabs; ++k) {
    double sum = 0;
    for (const core::Value& tmpl : buildings.GetResBuildingTmplList(k))
      if (buildings.IsBuildingOccupied(numberField(tmpl, "id")))
        sum += hourlyYield(points.GetResPointTmpl(numberField(tmpl, "param")));
    out[k] = sum;
  }
  return out;
}

void UIMapResouce::onUpdate() {
  const std::map<int, double> totals = CalculateComData();
  for (int k = 1; k <= kTabs; ++k) {
    engine::Node* gate = bound(*this, "ndgate", k);
    auto it = totals.find(k);
    fill(gate ? bound(*gate, "lbYield") : nullptr, {core::Value(it == totals.end() ? 0 : it->second)});
  }
  // A redraw passes false, so a data change never marks points as opened; only selecting a tab
  // does.
  load(entriesOf(tab_, false));
  const auto [allowed, held] = quota(getApp());
  // The held count comes first and the quota second, the reverse of the pair quota returns.
  fill(bound(*this, "lbcanGet"), {core::Value(held), core::Value(allowed)});
  // This is the day's whole limit, not what is left of it.
  fill(bound(*this, "lbGiveupTimes"), {core::Value(LogicGlobalDef::Resource_Get_Times)});
}

void UIMapResouce::enterCity() {
  // With the city view already in the scene, closing this window is enough and no transition runs.
  if (app::ViewUtil::FindSceneView(kCityView)) {
    app::SecondaryView::CloseSecondaryView(parent_, this);
    return;
  }
  const core::Ref<core::HostObject> info = playerdata::myCountry(*getApp().manager<playerdata::PlayerDataMgr>()).info;
  // A country without a name may not enter the city yet: the player gets a toast and the window
  // stays open.
  if (!info || core::toDisplayText(info->member("name")).empty()) {
    badToast(kNoName);
    return;
  }
  app::TransitionUtil::TransitionScene(kDoor, kCityView);
}

void UIMapResourceNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

void UIMapResourceNode::onUpdate(const core::Value& e, int tab) {
  // An entry that is not a table leaves the row as it was last drawn.
  if (!e.isTable()) return;
  const core::Value tmpl = e.asTable().get("tmpl");
  const double id = numberField(tmpl, "id");
  const bool isHeld = heldEntry(e);
  // Currency codes run one ahead of the tabs: tab 1 shows code 2 and tab 4 shows code 5.
  if (engine::Node* icon = bound(*this, "currencyIcon"))
    getApp().manager<currency::CurrencyManager>()->SetCurrency(tab + 1, std::nullopt, icon, nullptr, nullptr);
  // Both handlers capture the id by value, so they are bound again at each draw to act on the
  // entry now shown.
  onClick(bound(*this, "btnGet"), [this, id] { occupy(id); });
  onClick(bound(*this, "btnGiveup"), [this, id] { giveUp(id); });
  fill(bound(*this, "name"), {core::Value(core::toDisplayText(tmpl.asTable().get("name")))});
  const core::Value point = getApp().manager<ResPoint>()->GetResPointTmpl(numberField(tmpl, "param"));
  fill(bound(*this, "lbYield"), {core::Value(hourlyYield(point))});
  // A map without a transfer record shows its number.
  const double mapId = std::floor(id / 1000000);
  // The map number is what stands above the last six digits of the building id: 12000345 gives 12.
  const core::Value map = getApp().manager<MapManager>()->getTransferMap(mapId);
  const core::Value mapName = map.isTable() ? map.asTable().get("name") : core::Value();
  fill(bound(*this, "mapname"), {mapName.isText() ? mapName : core::Value(core::formatNumber(mapId))});
  show(bound(*this, "btnGiveup"), isHeld);
  show(bound(*this, "get"), isHeld);
  show(bound(*this, "btnGet"), !isHeld);
  show(bound(*this, "notGet"), !isHeld);
}

void UIMapResourceNode::occupy(double id) {
  // The quota is read at the click, not at the draw, so a row drawn earlier still meets the
  // current count. With 3 allowed, holding 2 goes on and holding 3 is refused.
  const auto [allowed, held] = quota(getApp());
  if (held >= allowed) {
    badToast(BuildingManager::kQuotaFullText);
    return;
  }
  const core::Value fields[] = {core::Value(id)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_Occupy, fields, true);
}

void UIMapResourceNode::giveUp(double id) {
  // The day is judged by server time. With a limit of 3, the third give-up is sent and the fourth
  // is refused.
  if (giveUpsToday(getApp(), serverNow()) >= LogicGlobalDef::Resource_Get_Times) {
    badToast(kNoGiveUps);
    return;
  }
  const core::Value fields[] = {core::Value(id)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_GiveUpOccupy, fields, false);
}

// The row is registered beside the window because the table view is given only its name to create
// cells by.
void registerUIMapResouce() {
  app::registerView<UIMapResouce>(UIMapResouce::kViewName);
  app::registerView<UIMapResourceNode>(UIMapResourceNode::kViewName);
}

}  // namespace worldmap
