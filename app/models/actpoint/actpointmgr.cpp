/*
 * Works out how full a self-refilling currency is and sells refills of it. Reads combine the table
 * row, the stored balance and the pool record with the server clock, so nothing computed is kept
 * between calls. A purchase runs from BuyActPoint through the dialog to confirmPurchase, which
 * checks the cost, sends the request and then reports it. init must have filled the tables first,
 * since an unknown currency has neither a pool value nor a tier. Cost checks elsewhere reach the
 * same values through the installed app::ActionPoints service.
 */
#include "app/models/actpoint/actpointmgr.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace actpoint {
namespace {

const core::LogDomain kLog("actpoint");

constexpr const char* kNoTierLeft = "购买次数不足";
constexpr const char* kMonthCardOffer = "购买次数不足，购买月卡可以额外获得购买次数，你是否需要购买月卡？";
constexpr const char* kMonthCardConfirm = "购买";
constexpr const char* kMonthCardCancel = "放弃";
constexpr const char* kMonthCardPage = "card";
constexpr int kPremium = currency::CURRENCY_TYPE::RMB;

// kMaxSeconds bounds the times that have a calendar date.
constexpr double kMaxSeconds = 9007199254740992.0;
constexpr int kMaxCount = 1000000000;

double serverNow() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

// The caller names the amount's key because the dialog's two lists differ: what is gained carries
// "amount", the price carries "value".
core::Value entry(const char* amountKey, int type, double param, double amount) {
  return core::Value(core::Table::map({{core::Value("type"), core::Value(type)},
                                       {core::Value("param"), core::Value(param)},
                                       {core::Value(amountKey), core::Value(amount)}}));
}

core::Value listOf(core::Value only) {
  auto t = core::Table::make();
  t->push(std::move(only));
  return core::Value(t);
}

}  // namespace

double poolValue(const RecoverTmpl& recover, double balance, double elapsed) {
  // Must come before the min below, which would cut a balance above the cap down to maxPoint.
  if (balance > recover.maxPoint) return balance;
  // Only whole periods count: with 300 seconds a period, 1 point each, a cap of 100 and a balance
  // of 90, 1000 elapsed seconds give 3 periods and a pool of 93.
  const double periods = recover.recoverTime > 0 ? std::max(0.0, std::floor(elapsed / recover.recoverTime)) : 0;
  return std::min(balance + periods * recover.recoverPoint, recover.maxPoint);
}

namespace {

// The pools the cost checks below this model read: the running app's
// action-point manager, made on first use as any manager is.
class AppActionPoints final : public app::ActionPoints {
 public:
  std::optional<double> currentActPoint(int code) override {
    if (!app::AppStatic) return std::nullopt;
    return app::AppStatic->manager<ActPointMgr>()->GetCurrentActPoint(code);
  }
};

// Holds no state and looks the manager up at each call, so one object can serve whichever app is
// running.
AppActionPoints appActionPoints;

}  // namespace

ActPointMgr::ActPointMgr(app::MyApp& app, std::string key) : ActPointMgr(app, std::move(key), Options{}) {}

ActPointMgr::ActPointMgr(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)), reader_(app::readerOr(std::move(options.reader))) {
  app::installService<app::ActionPoints>(appActionPoints);
}

void ActPointMgr::init() {
  tables_ = readPoolTables(reader_);
  for (const std::string& e : tables_.errors) kLog.error("%s", e.c_str());
}

const RecoverTmpl* ActPointMgr::GetRecoverTmpl(int code) const {
  auto it = tables_.recover.find(code);
  return it == tables_.recover.end() ? nullptr : &it->second;
}

core::Ref<core::HostObject> ActPointMgr::poolRecord(int code) const {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // Asked every second (the HUD's points): the kept filter.
  return data.GetPlayerDataOne("actPoint", playerdata::fieldFilter("currencyType", core::Value(code)));
}

std::optional<double> ActPointMgr::GetCurrentActPoint(int code) const {
  const RecoverTmpl* recover = GetRecoverTmpl(code);
  if (!recover) return std::nullopt;
  const double balance = getApp().manager<currency::CurrencyManager>()->GetCurrency(code);
  core::Ref<core::HostObject> record = poolRecord(code);
  // An untouched pool counts as full.
  if (!record) return recover->maxPoint > 0 ? recover->maxPoint : balance;
  return poolValue(*recover, balance, serverNow() - record->member("freshTime").numberOr(0));
}

ActPointMgr::Today ActPointMgr::GetCurrentActPointBuyTmpl(int code) const {
  // The smallest possible second key finds the currency's first tier whatever its buyAmt. If the
  // entry found belongs to another currency, this one has no tiers and the count stays unset too.
  auto first = tables_.buy.lower_bound({code, std::numeric_limits<int>::min()});
  if (first == tables_.buy.end() || first->first.first != code) return {};
  int count = 0;
  if (core::Ref<core::HostObject> record = poolRecord(code)) {
    const double bought = record->member("buyAmt").numberOr(0);
    // A count no tier can have finds none.
    count = core::wholeOr(bought, -1, {0, kMaxCount});
    const core::Value fresh = record->member("freshTime");
    // The count belongs to freshTime's day; a new day starts from none, and
    // a time without a date is no day of ours.
    if (fresh.isNumber() &&
        (!(std::fabs(fresh.asNumber()) <= kMaxSeconds) || !app::sameServerDay(fresh.asNumber(), serverNow())))
      count = 0;
  }
  // The match is exact: with tiers for 0, 1 and 2, a count of 3 gives no tier but still reports
  // the 3.
  auto it = tables_.buy.find({code, count});
  return {it == tables_.buy.end() ? nullptr : &it->second, count};
}

bool ActPointMgr::haveMonthlyCard() { return app::haveMonthlyCard(); }

void ActPointMgr::BuyActPoint(int code) {
  const Today today = GetCurrentActPointBuyTmpl(code);
  // A tier implies a count, which is why the count can be dereferenced further down without a
  // test.
  if (!today.tier) {
    app::toasts().show(kNoTierLeft, false);
    return;
  }
  if (today.tier->vip && !haveMonthlyCard()) {
    app::alerts().confirm(
        kMonthCardOffer,
        [] {
          const core::Value page[] = {core::Value(kMonthCardPage)};
          app::sceneViews().open(kActivityView, page);
        },
        {}, std::string(kMonthCardConfirm), std::string(kMonthCardCancel));
    return;
  }
  // The tier, its price and the count are those of now; the request names
  // only the currency.
  const double costValue = today.tier->costValue;
  // The price is copied instead of keeping the tier pointer, which a new read of the tables would
  // leave dangling. The dialog may also outlive the manager, so this is touched only while alive_
  // still exists.
  auto confirm = core::function([alive = std::weak_ptr<bool>(alive_), this, code, costValue](core::Args) {
    if (alive.lock()) confirmPurchase(code, costValue);
    return core::Value();
  });
  const core::Value argv[] = {listOf(entry("amount", 1, code, today.tier->point)),
                              listOf(entry("value", 1, kPremium, costValue)), core::Value(*today.count),
                              core::Value(confirm)};
  if (!app::sceneViews().open(kBuyView, argv)) kLog.info("purchase dialog for %d not shown", code);
}

void ActPointMgr::confirmPurchase(int code, double costValue) {
  auto costs = getApp().manager<cost::CostMgr>();
  // Checked at confirmation and not when the dialog opens, as the balance can change in between.
  if (!costs->CheckCost(cost::CostType::Currency, kPremium, costValue, true).first) return;
  // A request the delegate does not send is not a purchase.
  auto sent = std::make_shared<bool>(true);
  const core::Value fields[] = {core::Value(code)};
  app::MessageDelegate::SendSimpleWaitingMsg(
      native::MSG_TAG::ActPint_Buy, fields, true, {}, [sent](app::MessageDelegate::Drop why) {
        using Drop = app::MessageDelegate::Drop;
        if (why == Drop::Locked || why == Drop::AlreadyAwaited || why == Drop::NoConnection) *sent = false;
      });
  if (*sent) reportPurchase(costValue);
}

void ActPointMgr::reportPurchase(double costValue) {
  app::Session* session = app::session();
  if (!session) return;
  const core::Value values[] = {core::Value(costValue), core::Value(""), core::Value(1), core::Value(costValue)};
  session->gatherGameData(kPurchaseReport, values);
}

void registerActPointMgr() {
  app::registerManager<ActPointMgr>(ActPointMgr::kKey);
  // Installed at registration, so a cost check can ask for a pool before any code has made the
  // manager; the first such call makes it.
  app::installService<app::ActionPoints>(appActionPoints);
}

}  // namespace actpoint
