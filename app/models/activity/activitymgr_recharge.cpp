// The recharge activities: the calendar's rule types, the tier files read
// on first ask, the judgement of a tier against its record, and the rebate
// sums of the pre-recharge rows.

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace {

const core::LogDomain kLog("activity");

// Lives as long as the program, so GetRechargeList can point at it when the group is not valid.
const std::vector<core::Value> kNoTiers;

}  // namespace

// Looks up two independent things: the group's tiers, through a cache that this const method
// fills, and the activity's name, through the record's actId. Either can be missing without
// affecting the other.
ActivityManager::RechargeList ActivityManager::GetRechargeList(double group, std::optional<double> recordId) const {
  const std::vector<core::Value>* tiers = &kNoTiers;
  // Checked before the cache and the file name are touched, so a fractional, zero or negative
  // group reads no file and gets the empty list.
  if (core::wholeIn<std::int64_t>(group, {1, std::int64_t{1} << 40})) {
    auto it = rechargeTiers_.find(group);
    if (it == rechargeTiers_.end()) {
      const std::string file = kRechargeTierFolder + core::formatNumber(group);
      const core::Value v = app::readRecord(reader_, file);
      if (v.isNil()) kLog.printInfo("no tier file \"%s\"", file.c_str());
      // The result is stored even when the file is missing, so the read and the log line happen
      // once per group.
      it = rechargeTiers_.emplace(group, app::listRows(v)).first;
    }
    tiers = &it->second;
  }
  std::optional<std::string> name;
  if (recordId)
    if (auto record = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("recharge", *recordId)) {
      // actId is the row's position in the calendar table, counted from 1. If it is not a valid
      // position or has no row there, the name stays unset.
      const std::optional<std::size_t> act =
          core::wholeIn<std::size_t>(app::numberField(record, "actId"), {1, std::size_t{1} << 30});
      const core::Value row =
          act && rechargeTimeTmpl.isTable() ? rechargeTimeTmpl.asTable().get(static_cast<double>(*act)) : core::Value();
      if (row.isTable()) name = app::textField(row, "name");
    }
  return {*tiers, std::move(name)};
}

// Gives none when the calendar is not loaded, has no row at actId, or the row's type is not a
// whole number from 0 to 2^20.
std::optional<int> ActivityManager::rechargeType(double actId) const {
  if (!core::wholeIn<std::size_t>(actId, {1, std::size_t{1} << 30}) || !rechargeTimeTmpl.isTable()) return std::nullopt;
  const core::Value row = rechargeTimeTmpl.asTable().get(actId);
  if (!row.isTable()) return std::nullopt;
  return core::wholeIn<int>(app::recordField(row, "type"), {0, 1 << 20});
}

// Gathers what judgeTier needs from the record, the tier and the calendar, so that the judgement
// itself works on plain values.
TierFacts ActivityManager::rechargeFacts(const core::Ref<core::HostObject>& record, const core::Value& tier) const {
  TierFacts f;
  f.type = rechargeType(app::numberField(record, "actId"));
  f.progress = app::numberField(record, "rechargeParam");
  f.taken = app::numberField(record, "bitGetReward");
  // The day is compared on the server's clock, so the device's own time has no influence.
  f.sameDay = app::sameServerDay(app::numberField(record, "refreshTime"), app::serverTime());
  f.value = app::numberField(tier, "value");
  f.id = app::numberField(tier, "id");
  return f;
}

Judgement ActivityManager::JudgeSingleRewardCanget(const core::Ref<core::HostObject>& record,
                                                   const core::Value& tier) const {
  if (!record) return {};
  return judgeTier(rechargeFacts(record, tier));
}

// Stops at the first tier that is reached but not yet taken. A null record or tier list counts as
// nothing to collect.
bool ActivityManager::HaveRechargeRewardGet(const core::Ref<core::HostObject>& record,
                                            const std::vector<core::Value>* tiers) const {
  if (!record || !tiers) return false;
  for (const core::Value& tier : *tiers) {
    const Judgement j = JudgeSingleRewardCanget(record, tier);
    if (j.reached && !j.taken) return true;
  }
  return false;
}

RebateSums ActivityManager::rebateSums() const {
  if (!rebateDrops_) {
    // The rebate table never changes during a run: its drops by record.
    rebateDrops_.emplace();
    // The map was created before this read, so a failed read leaves it empty and later calls don't
    // try again.
    const core::Value table = app::readRecord(reader_, kRebateFile);
    if (table.isTable())
      table.asTable().forEach([&](const core::Value& key, const core::Value& row) {
        if (key.isNumber()) (*rebateDrops_)[key.asNumber()] = app::listRows(app::recordField(row, "dropList"));
      });
  }
  RebateSums sums;
  auto rows = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("yuchongzhireward");
  rows->forEach([&](const core::Value&, const core::Value& r) {
    if (!r.isHost()) return;
    const core::Ref<core::HostObject> row = r.hostRef();
    // Only rows whose nNewPlayerId is 0 enter the sums.
    if (app::numberField(row, "nNewPlayerId") != 0) return;
    auto it = rebateDrops_->find(app::numberField(row, "nItemId"));
    if (it == rebateDrops_->end()) return;
    for (const core::Value& d : it->second) {
      RebateDrop drop;
      drop.param = app::numberField(d, "param");
      // The drop's param is a payment template id. With no kind given, the lookup goes by id
      // alone, so readPayments must have run before the sums can find any template.
      const core::Value tmpl = GetPaymentTmpl(drop.param, std::nullopt);
      drop.haveTemplate = tmpl.isTable();
      // A template without a lastDay counts as 1 day; haveTemplate tells addRebateDrop whether
      // there was a template at all.
      drop.lastDay = app::numberField(tmpl, "lastDay", 1);
      drop.currencyValue = app::numberField(tmpl, "currencyValue");
      addRebateDrop(sums, drop);
    }
  });
  return sums;
}

}  // namespace activity
