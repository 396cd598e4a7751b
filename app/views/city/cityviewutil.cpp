/*
 * Free functions over the player's data and the bound nodes of a window. Some read records and
 * table rows into plain values, the others write such values into nodes. The two queue panels
 * combine them: startQueuePanel wires the events once, and the redraw it is given runs on data
 * changes and on a timer. The only state kept here is that timer's elapsed time, which lives in
 * the frame callback.
 */
#include "app/views/city/cityviewutil.hpp"
#include "app/controls/component/nodebits.hpp"

#include <memory>
#include <string>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

using app::nodebits::bound;
using app::nodebits::onClick;
using app::nodebits::setText;
using app::nodebits::show;

void localText(engine::Node* label, std::initializer_list<core::Value> args) {
  if (!label) return;
  // The copy gives Args one array that stays in place until SetLocalString has returned.
  std::vector<core::Value> a(args);
  app::ViewUtil::SetLocalString(label, core::Args(a.data(), a.size()));
}

void closePopup(engine::Node* parent, engine::Node& view) {
  // A view the popup stack holds has to leave through it; removing just the node would bypass the
  // stack's own closing. Without a parent the node is simply removed.
  if (parent && app::SecondaryView::isHeld(&view))
    app::SecondaryView::CloseSecondaryView(parent, &view);
  else
    view.removeFromParent();
}

void iconNow(engine::Node* node, const std::string& name) {
  app::PortraitUtil::IconOptions o;
  o.sync = true;
  app::PortraitUtil::SetIcon(node, core::Value(name), o);
}

int levelOf(const core::Value& level) { return core::clampWhole(level, 0, {0, kMaxLevel}); }
core::Value entry(const core::Value& t, double key) { return t.isTable() ? t.asTable().get(key) : core::Value(); }
core::Ref<core::HostObject> buildingRecord(app::MyApp& app, double buildingId) {
  auto filter = core::Table::map({{core::Value("tmplId"), core::Value(buildingId)}});
  return app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("homebuilding", filter.get());
}

// Gives 0 both when there is no player record and when the field is not a number, so callers
// cannot tell the two apart.
double playerField(app::MyApp& app, std::string_view f) {
  auto p = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player");
  return p ? p->member(f).numberOr(0) : 0;
}

// The checks run from the record outward, and the first that fails settles the answer.
bool canAskCountryHelp(app::MyApp& app, const core::Ref<core::HostObject>& record) {
  if (!record) return false;
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  if (!playerdata::myCountry(data).has()) return false;
  core::Value embassy;
  // An unreadable embassy table is reported; nobody asks then.
  if (!core::guarded([&] { embassy = app.manager<city::CityMgr>()->GetEmbassyTmpl(); })) return false;
  if (!embassy.isTable()) return false;
  // A key already on the record means help was asked for this step.
  if (!core::toDisplayText(record->member("upgradeCsKey")).empty()) return false;
  // With no structure known for the help records there is nothing to look up, so none can name
  // this building.
  if (!data.m_tDataStruct.count("countryBuildingHelp")) return true;
  auto filter = core::Table::map(
      {{core::Value("helpPlayerId"), data.m_nPlayerID}, {core::Value("helpBuilding"), record->member("tmplId")}});
  return !data.GetPlayerDataOne("countryBuildingHelp", filter.get());
}

std::string clock(double seconds) { return app::TimeUtil::FormatTime(app::TimeUtil::kDefaultFormat, seconds); }

// Costs keep the row's order; a row that is not a table gives an empty list.
std::vector<cost::Cost> priceOf(const core::Value& row) {
  std::vector<cost::Cost> out;
  if (row.isTable())
    for (const core::Value& c : row.asTable().arrayPart())
      if (auto parsed = cost::costOf(c)) out.push_back(*parsed);
  return out;
}

// The queues hold references to the records themselves, not copies of their fields. The training
// rows are asked for only when their structure is known; otherwise that queue stays empty.
BusyQueues busyQueues(app::MyApp& app) {
  BusyQueues q;
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  data.GetPlayerDataAll("homebuilding")->forEach([&](const core::Value&, const core::Value& r) {
    if (r.isHost() && city::isUpgrading(&r.asHost())) q.building.push_back(core::Ref<core::HostObject>(&r.asHost()));
  });
  if (data.m_tDataStruct.count("trainsoldier"))
    data.GetPlayerDataAll("trainsoldier")->forEach([&](const core::Value&, const core::Value& r) {
      if (r.isHost()) q.training.push_back(core::Ref<core::HostObject>(&r.asHost()));
    });
  return q;
}

void setQueueBadge(engine::Node& panel, int tab, double free) {
  engine::Node* bt = bound(panel, "btTab", tab);
  if (!bt) return;
  // At 0 or below only the background is switched off here, and the number keeps its last text.
  show(bound(*bt, "emptyAmtBg"), free > 0);
  if (free > 0) setText(bound(*bt, "emptyAmt"), core::formatNumber(free));
}

// Call it once per opened panel, since each call adds a listener and a frame callback. It does not
// draw at once: the first redraw comes with a data change or the timer.
void startQueuePanel(engine::Node& panel, const std::string& key, std::function<void(int tab)> selectTab,
                     std::function<void()> redraw) {
  for (int t = 1; t <= 2; ++t) {
    engine::Node* bt = bound(panel, "btTab", t);
    if (!bt) continue;
    iconNow(bound(*bt, "nodeIcon"), t == 1 ? "other/btn_build" : "other/btn_train");
    // Captured by value, because the tap comes long after this function and its loop variable are
    // gone.
    onClick(bt, [selectTab, t] { selectTab(t); });
  }
  // This listener takes its own copy of redraw and must be set up before the frame callback below,
  // which moves the original away.
  app::ViewUtil::ListenPlayerDataChange(&panel, {"homebuilding", "player", "trainsoldier"},
                                        [redraw](const core::Value&, const core::Value&) { redraw(); });
  // Shared: the frame stack calls a copy of the callback.
  auto sum = std::make_shared<float>(0.0f);
  app::ViewUtil::extendEnterFrame(&panel)->addEnterFrame(key, [sum, redraw = std::move(redraw)](float dt) {
    *sum += dt;
    // With frames of 0.4 s the sum reaches 0.4, 0.8, then 1.2, and the third frame redraws. The
    // sum restarts from 0, so the extra 0.2 is dropped and the interval is always a little over a
    // second.
    if (*sum <= 1) return;
    *sum = 0;
    redraw();
  });
}

void showSpeedUpPrice(app::MyApp& app, engine::Node& view, double remaining) {
  engine::Node* type = bound(view, "speedUpCostType");
  engine::Node* value = bound(view, "speedUpCostValue");
  // The limit itself still counts as priced: the free mark appears only once remaining is below
  // kFreeFinishSeconds. Both sides are set on every call, so a redraw can switch from price to
  // free mark as time runs down.
  const bool priced = remaining >= CityMgr::kFreeFinishSeconds;
  show(type, priced);
  show(value, priced);
  show(bound(view, "speedUpCostFree"), !priced);
  if (priced)
    app.manager<currency::CurrencyManager>()->SetCurrency(currency::CURRENCY_TYPE::RMB,
                                                          CityMgr::GetFastBuildCostGold(remaining), type,
                                                          dynamic_cast<engine::ui::Text*>(value), nullptr, false);
}

}  // namespace city
