// What data and the features still asking by name reach of the events
// manager: the page list (fresh copies), the lookups, the dinner watch with
// its writable chance, the payment templates and the purchase flow.

#include "app/controls/component/tableviewutil.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "core/callable.hpp"
#include "core/host_loose.hpp"
#include "core/table.hpp"

namespace activity {

namespace {

using AM = ActivityManager;

// Builds a new table per call, so data that edits a page it received leaves the manager's own page
// alone. The index is the one after the override.
core::Value pageValue(const PageDef& p) {
  return core::Value(core::Table::map({{core::Value("type"), core::Value(p.type)},
                                       {core::Value("index"), core::Value(p.index)},
                                       {core::Value("name"), core::Value(p.name)},
                                       {core::Value("acname"), core::Value(p.acname)},
                                       {core::Value("pageview"), core::Value(p.pageview)}}));
}

// No price becomes nil, which lets data tell an unpriced template from one priced 0.
core::Value priceValue(const std::optional<Price>& p) {
  if (!p) return {};
  return core::Value(core::Table::map({{core::Value("symbol"), core::Value(p->symbol)},
                                       {core::Value("value"), core::Value(static_cast<double>(p->value))}}));
}

// Turns an argument that is not a number into "not given", rather than into 0, which
// GetPaymentTmpl would take for an id or kind. So (nil, 4) asks for the growth plan by kind alone,
// and a single number asks by id.
std::optional<double> numberArg(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  return v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt;
}

// The name table behind every access from data. It is built on the first call and shared by all
// managers from then on, so the entries capture nothing and receive the manager as their first
// parameter. Entries added with field have no setter here; dinnerTimes is added with writable
// because the dinner watch takes its chance count back from outside.
const core::MemberTable<AM>& members() {
  static const auto table = [] {
    core::MemberTable<AM> t;
    t.field("m_tSignTemplate", [](AM& m) { return m.m_tSignTemplate(); })
        .field("m_tAimTmplate", [](AM& m) { return app::rowsValue(m.m_tAimTmplate()); })
        .field("actTimeDropAry", [](AM& m) { return app::rowsValue(m.actTimeDropAry); })
        .field("activitydinnerTmpl", &AM::activitydinnerTmpl)
        .field("rechargeTimeTmpl", &AM::rechargeTimeTmpl)
        .field("RechargeActivityDef",
               [](AM&) {
                 using D = RechargeActivityDef;
                 // The rule types are compile-time constants without storage in the manager, so
                 // the getter ignores its argument and builds a name-to-number table.
                 return core::Value(core::Table::map(
                     {{core::Value("RechargeType_DayPayment"), core::Value(D::RechargeType_DayPayment)},
                      {core::Value("RechargeType_TotalPayment"), core::Value(D::RechargeType_TotalPayment)},
                      {core::Value("RechargeType_DayCost"), core::Value(D::RechargeType_DayCost)},
                      {core::Value("RechargeType_TotalCost"), core::Value(D::RechargeType_TotalCost)},
                      {core::Value("RechargeType_PaymentTmpl"), core::Value(D::RechargeType_PaymentTmpl)},
                      {core::Value("RechargeType_PaymentSumDays"), core::Value(D::RechargeType_PaymentSumDays)},
                      {core::Value("RechargeType_DayPaymentTmpl"), core::Value(D::RechargeType_DayPaymentTmpl)}}));
               })
        .field("payTmpl", [](AM& m) { return m.payTemplate(); })
        .writable("dinnerTimes", &AM::dinnerTimes)
        .method("GetActivityList",
                [](AM& m, core::Args) {
                  auto t = core::Table::make();
                  // GetActivityList has already sorted the pages, so the push order is the tab
                  // order and data need not sort again.
                  for (const PageDef& p : m.GetActivityList()) t->push(pageValue(p));
                  return core::Value(t);
                })
        .method("GetActivityPageDef",
                [](AM& m, core::Args a) {
                  // Looks up by index, not by type: in the configured table 2 finds firstblood,
                  // but an override can put another page there. An index no page has gives nil.
                  const auto page = m.GetActivityPageDef(core::argAs<double>(a, 0, "GetActivityPageDef"));
                  return page ? pageValue(*page) : core::Value();
                })
        .method("HaveMonthlyCard", core::ignoringArgs<&AM::HaveMonthlyCard>)
        .method("GetGrowupPlanlist", [](AM& m, core::Args) { return app::rowsValue(m.GetGrowupPlanlist()); })
        .method("growPanTmpl", &AM::growPanTmpl)
        .method("GetDailySellTemplate", &AM::GetDailySellTemplate)
        .method("GetTaskList",
                [](AM& m, core::Args a) {
                  auto t = core::Table::make();
                  const core::Value& day = core::arg(a, 0);
                  // A day that is not a number yields the same empty table as a day outside the
                  // list, so a caller can loop over the result without testing for nil.
                  if (day.isNumber())
                    for (double id : m.GetTaskList(day.asNumber())) t->push(core::Value(id));
                  return core::Value(t);
                })
        .method("getTimeStr",
                [](AM&, core::Args a) { return core::Value(getTimeStr(core::argAs<double>(a, 0, "getTimeStr"))); })
        .method("FormatTime2Time_t",
                [](AM&, core::Args a) {
                  // Only text is parsed; for any other value the answer is 0, so the caller
                  // receives a number either way.
                  const core::Value& v = core::arg(a, 0);
                  return core::Value(v.isText() ? FormatTime2Time_t(v.asText()) : 0.0);
                })
        .method("CheckHasDinnerTime", &AM::CheckHasDinnerTime)
        .method("ReturnHasDinnerTime", core::ignoringArgs<&AM::ReturnHasDinnerTime>)
        .method("GetPaymentTmpl",
                [](AM& m, core::Args a) { return m.GetPaymentTmpl(numberArg(a, 0), numberArg(a, 1)); })
        .method("GetPaymentAry", [](AM& m, core::Args) { return app::rowsValue(m.GetPaymentAry()); })
        .method("GetPaymentCost", [](AM& m, core::Args a) { return priceValue(m.GetPaymentCost(core::arg(a, 0))); })
        .method("DoPaymentBuy",
                [](AM& m, core::Args a) {
                  // The template goes on unchecked by this entry, and since the purchase call
                  // returns nothing, data gets nil and learns no outcome from it.
                  m.DoPaymentBuy(core::arg(a, 0));
                  return core::Value();
                })
        .method("ExecutePaymentBuy", core::ignoringArgs<&AM::ExecutePaymentBuy>)
        // The tier list of a group (its first answer; the name is the
        // calendar's).
        .method(
            "GetRechargeList",
            [](AM& m, core::Args a) { return app::rowsValue(m.GetRechargeList(core::arg(a, 0).numberOr(0)).tiers); })
        .method("HaveRechargeRewardGet", [](AM& m, core::Args a) {
          const core::Value& record = core::arg(a, 0);
          const core::Value& list = core::arg(a, 1);
          // Both kinds are tested before hostRef and listRows unpack the arguments; a missing
          // record or list therefore reads as "nothing to take", the same answer the manager gives
          // without a record or tiers.
          if (!record.isHost() || !list.isTable()) return core::Value(false);
          // The rows are unpacked into a local that lives only for this call, and the manager gets
          // its address. A list obtained from GetRechargeList can be handed back here as it is.
          const std::vector<core::Value> tiers = app::listRows(list);
          return core::Value(m.HaveRechargeRewardGet(record.hostRef(), &tiers));
        });
    return t;
  }();
  return table;
}

}  // namespace

// Gives the binding layer its way to the table above, which is otherwise private to this file; a
// new member for data needs an entry there, not here.
const core::MemberTable<ActivityManager>& ActivityManager::memberTable() { return members(); }

}  // namespace activity
