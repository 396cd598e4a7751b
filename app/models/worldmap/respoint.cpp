/*
 * Answers questions about map buildings by joining cached templates with the player's records and
 * the server clock. A building id leads to its building template, whose "param" is the id of the
 * kind template in the manager's own RecordFamily. Records are looked up afresh on each call and
 * not changed here: buying and refilling only send messages. Each manager's init drops what it has
 * cached, so the next request loads it again.
 */
#include "app/models/worldmap/respoint.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/tables.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace worldmap {
namespace {

const core::LogDomain kLog("worldmap");

// The kind template (`param`) of a building, through its building template.
core::Value kindTemplate(app::MyApp& app, double buildId, const std::function<core::Value(double)>& lookup) {
  // The lookup is handed in so that each manager reads through its own cache. A building template
  // without "param" is looked up as id 0.
  const core::Value b = app.manager<BuildingManager>()->GetBuildingTmpl(buildId);
  if (!b.isTable()) return {};
  return lookup(numberField(b, "param"));
}

std::string idText(double id) { return core::formatNumber(id); }

// A price entry in coin: drop type 1 (currency), currency 2.
constexpr double kCurrencyDrop = 1;
constexpr double kCoin = 2;

}  // namespace

// ---- resource points ----

void ResPoint::init() {
  templates_.clear();
  // An empty cd_ makes the next cooldown request read the table again.
  cd_.reset();
}

core::Value ResPoint::GetResPointTmpl(double id) {
  // Has to come before get(), which fills the cache: the path is logged when a file is about to be
  // read, not on later hits.
  if (!templates_.cached().count(id)) kLog.printInfo("%s%s", kDir, core::formatNumber(id).c_str());
  return templates_.get(id);
}

// Checks the building's type before using "param", which kindTemplate does not: in a building of
// another kind the same field holds an id from another set of templates.
core::Value ResPoint::GetBuildingResPointTmpl(double buildId) {
  // The building manager reports a building it has no template of.
  const core::Value b = getApp().manager<BuildingManager>()->GetBuildingTmpl(buildId);
  if (b.isNil()) return {};
  if (core::toDisplayText(app::recordField(b, "buildingtype")) != "respoint") {
    core::printError("building template %s not respoint", idText(buildId).c_str());
    return {};
  }
  const double tmplId = numberField(b, "param");
  const core::Value p = GetResPointTmpl(tmplId);
  if (p.isNil()) core::printError("can't find respoint template %s", idText(tmplId).c_str());
  return p;
}

// With rows 1 = 60 and 5 = 300, gatherTimes 0 gives 0, 3 gives 60, and 5 or more gives 300. A null
// record counts as gatherTimes 0.
double ResPoint::GetResPointCdTime(const core::Ref<core::HostObject>& record) {
  // A missing table is kept as an empty list, so it is looked for and logged once until init
  // resets cd_.
  if (!cd_) {
    std::vector<std::pair<double, double>> rows;
    const core::Value t = readTableFile(kCdFile);
    if (t.isTable())
      t.asTable().forEach([&](const core::Value& k, const core::Value& row) {
        if (k.isNumber() && row.isTable()) rows.emplace_back(k.asNumber(), numberField(row, "cdtime"));
      });
    else
      kLog.info("%s is missing: gatherings have no cooldown", kCdFile);
    // The search below stops at the first count above gatherTimes, so it needs the rows in
    // ascending order, whatever order forEach visits them in.
    std::sort(rows.begin(), rows.end());
    cd_ = std::move(rows);
  }
  const double times = numberField(record, "gatherTimes");
  double cd = 0;
  for (const auto& [count, seconds] : *cd_) {
    if (count > times) break;
    cd = seconds;
  }
  return cd;
}

double ResPoint::GetGatherRemainTime(const core::Table* filter) {
  core::Ref<core::HostObject> r = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("respoint", filter);
  if (!r || numberField(r, "teamId") == 0) return 0;
  const core::Value p =
      kindTemplate(getApp(), numberField(r, "buildId"), [this](double id) { return GetResPointTmpl(id); });
  if (!p.isTable()) return 0;
  // A start at 1000 with a gatherTime of 600 leaves 150 at clock 1450 and gives -100 at 1700;
  // callers get the negative value unclamped.
  return numberField(r, "startTime") + numberField(p, "gatherTime") - serverNow();
}

// ---- recruiting camps ----

core::Value BootCampManager::GetBootCampTmpl(double id) { return templates_.get(id); }

core::Value BootCampManager::campOf(double buildId) {
  return kindTemplate(getApp(), buildId, [this](double id) { return GetBootCampTmpl(id); });
}

// The refill is due from the exact second freshTime + time. A template without "time" uses
// kDefaultRefill.
bool BootCampManager::refillDue(const core::Value& camp, const core::Ref<core::HostObject>& record) {
  return serverNow() - numberField(record, "freshTime") >= numberField(camp, "time", kDefaultRefill);
}

double BootCampManager::GetMaxAmount(double buildId) {
  core::Ref<core::HostObject> r = recordWhere(getApp(), "bootcamp", "buildId", buildId);
  if (!r) return 0;
  const core::Value camp = campOf(buildId);
  if (!camp.isTable()) return 0;
  // Once the refill is due the template's full amount counts, even though the record still holds
  // the old stock; before that the record's remainder counts.
  return refillDue(camp, r) ? numberField(camp, "amount") : numberField(r, "amount");
}

void BootCampManager::RefreshSoldier() {
  core::Ref<core::Table> records = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("bootcamp");
  // The flag makes the remaining visits of forEach do nothing, so one call sends at most one
  // request and other due camps wait for a later call.
  bool sent = false;
  records->forEach([&](const core::Value&, const core::Value& v) {
    if (sent || !v.isHost()) return;
    core::Ref<core::HostObject> r(&v.asHost());
    const double buildId = numberField(r, "buildId");
    const core::Value camp = campOf(buildId);
    if (!camp.isTable() || !refillDue(camp, r)) return;
    // A count of 0 marks the message as a refill request; BootCampBuy uses the same message with
    // counts above 0.
    const core::Value fields[] = {core::Value(buildId), core::Value(0)};
    app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Building_BootCampBuy, fields);
    sent = true;
  });
}

BootCampManager::OlderCamp BootCampManager::HaveSoldierToBuy(double buildId) {
  OlderCamp out;
  const core::Value camp = campOf(buildId);
  if (!camp.isTable()) return out;
  // Without a player record this is 0 and have stays false, but tmpl is still filled from the camp
  // template.
  out.left = GetMaxAmount(buildId);
  out.have = out.left > 0;
  double coin = 0;
  const core::Value prices = app::recordField(camp, "price");
  // The price table is keyed by the camp's own level; a level without a row leaves the price at 0.
  const core::Value row = prices.isTable() ? prices.asTable().get(app::recordField(camp, "level")) : core::Value();
  if (row.isTable())
    row.asTable().forEach([&](const core::Value&, const core::Value& c) {
      // The coin == 0 test keeps the first coin entry with a value: of 0, 50 and 80 the result is
      // 50.
      if (numberField(c, "type") == kCurrencyDrop && numberField(c, "param") == kCoin && coin == 0)
        coin = numberField(c, "value");
    });
  auto t = core::Table::make();
  t->set("id", core::Value(buildId));
  t->set("soldierTmplId", app::recordField(camp, "soldierTmplId"));
  t->set("price", core::Value(coin));
  out.tmpl = core::Value(t);
  return out;
}

void BootCampManager::BootCampBuy(const core::Value& counts) {
  if (!counts.isTable()) return;
  counts.asTable().forEach([](const core::Value& id, const core::Value& n) {
    const std::optional<std::int64_t> count = core::wholeIn<std::int64_t>(n);
    // Counts such as 2.5, 0 or -1 are skipped one by one, and the other entries still go out.
    if (!id.isNumber() || !count || *count <= 0) return;
    const core::Value fields[] = {id, core::Value(static_cast<double>(*count))};
    app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::Building_BootCampBuy, fields, true);
  });
}

// ---- training grounds ----

app::RecordFamily::Options BrushMgr::stageLists() {
  app::RecordFamily::Options options = app::RecordFamily::translated();
  // Reshapes a record after loading, so sorting is done once per cached template and not on each
  // GetBrushTmpl. Anything but a table becomes nil.
  options.check = [](double, core::Value t) {
    if (!t.isTable()) return core::Value();
    std::vector<core::Value> stages;
    // The original keys are dropped and entries that are no tables are left out, so the new list
    // is numbered without gaps.
    t.asTable().forEach([&](const core::Value&, const core::Value& row) {
      if (row.isTable()) stages.push_back(row);
    });
    // Rows without an id sort as 0, and rows of equal id keep the order in which forEach gave
    // them.
    std::stable_sort(stages.begin(), stages.end(), [](const core::Value& a, const core::Value& b) {
      return numberField(a, "id") < numberField(b, "id");
    });
    auto list = core::Table::make();
    for (const core::Value& s : stages) list->push(s);
    return core::Value(list);
  };
  return options;
}

core::Value BrushMgr::GetBrushTmpl(double id) { return templates_.get(id); }

void registerResPoint() { app::registerManager<ResPoint>(ResPoint::kKey); }
void registerBootCampManager() { app::registerManager<BootCampManager>(BootCampManager::kKey); }
void registerBrushMgr() { app::registerManager<BrushMgr>(BrushMgr::kKey); }

}  // namespace worldmap
