#pragma once
// The events manager ("activity.activitymgr"): the event tables and payment
// templates, read once at creation, the lookups the event pages, the city
// bar and other features ask (page list, month card, growth tiers, daily
// sale packs, aim quests, date texts), the client-side dinner watch, and
// the purchase flow that hands a payment template to the login manager's
// channel payment. It owns no server state and handles no server message:
// every figure it answers comes from its tables and the player-data mirror.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/activity/activitydefs.hpp"
#include "app/models/activity/activityrules.hpp"
#include "app/models/activity/rechargerules.hpp"
#include "core/bound.hpp"
#include "core/table.hpp"
#include "packages/mvc/managerbase.hpp"

namespace activity {

class ActivityManager final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "activity.activitymgr";

  static constexpr const char* kAimFile = "config/aimtask/aimtask";
  static constexpr const char* kSignFile = "config/activity/sign/sign";
  static constexpr const char* kPaymentFile = "config/payment/payment.json";
  static constexpr const char* kGrowPlanFile = "config/payment/paygrowplan";
  static constexpr const char* kTimeDropFile = "config/activity/acttimedrop/activitytimedrop";
  static constexpr const char* kDinnerFile = "config/activity/activitydinner";
  static constexpr const char* kDailySellFile = "config/activity/dailysell/dailysell";
  static constexpr const char* kRechargeFile = "config/activity/activityrecharge";
  static constexpr const char* kRechargeTierFolder = "config/activity/recharge/";
  static constexpr const char* kRebateFile = "config/payment/yuchongzhireward";

  struct Options {
    app::FileReader reader;  // the game's files when empty
    // acname to the index that replaces the configured one; the tunable
    // when none is given.
    std::optional<std::map<std::string, double>> pageIndex;
    // Whether the client runs where purchases need the pre-pay check
    // first; never on our builds.
    std::function<bool()> needsPrePay;
    // The channel side; each the login manager's when empty: the running
    // channel's key ("" without one), an SDK operation, the payment.
    std::function<std::string()> channelName;
    std::function<void(int opt)> platformOpt;
    std::function<void(const core::Ref<core::Table>& payInfo)> pay;
  };

  ActivityManager(app::MyApp& app, std::string key);
  ActivityManager(app::MyApp& app, std::string key, Options options);

  // Reads every table in order, then applies the page index override. A
  // missing or unreadable table: an error line and an empty cache.
  void init() override;

  // Every page, by ascending index; each call gives fresh copies.
  std::vector<PageDef> GetActivityList() const;
  std::optional<PageDef> GetActivityPageDef(double index) const;
  // True while some month card's "paydailyreward" record ends after now.
  bool HaveMonthlyCard() const;
  const std::vector<core::Value>& GetGrowupPlanlist() const { return growPanTmplAry; }
  core::Value growPanTmpl(double tier) const;
  core::Value GetDailySellTemplate(double worldLevel, double pack) const;
  // The day's quest template ids, ascending; empty for a day not listed.
  std::vector<double> GetTaskList(double day) const;
  // A table file read now through the manager's reader (nothing when it is
  // missing or no table); the event pages whose files are read per record.
  core::Value readTable(std::string_view file) const;
  // The dinner watch at server time t (the city bar's second timer).
  void CheckHasDinnerTime(double t);
  // Dinner takes made today; 0 without the record.
  double ReturnHasDinnerTime() const;

  // Payment templates (activitymgr_payment.cpp).
  // Kind 4: the growth plan; kind 1: the month cards; else by id.
  core::Value GetPaymentTmpl(std::optional<double> id, std::optional<double> kind) const;
  // Every template but month cards and the growth plan, by ascending id.
  std::vector<core::Value> GetPaymentAry() const;
  // The price in the channel's currency ("CNY" without one); none when the
  // template has no whole id or no such price.
  std::optional<Price> GetPaymentCost(const core::Value& tmpl) const;
  // Remembers the template for the run, then the pre-pay check where it is
  // needed, else ExecutePaymentBuy.
  void DoPaymentBuy(const core::Value& tmpl);
  // The confirmation of the remembered template, then the purchase record
  // to the channel payment.
  void ExecutePaymentBuy();
  // The purchase record of a template (fields in the channel's order).
  core::Ref<core::Table> buildPayInfo(const core::Value& tmpl, const Price& price) const;

  // Recharge activities (activitymgr_recharge.cpp).
  // A group's tiers in file order (read on first ask and kept; a missing
  // file gives none) and, for a record id whose record and calendar row
  // exist, the activity's name.
  struct RechargeList {
    const std::vector<core::Value>& tiers;
    std::optional<std::string> name;
  };
  RechargeList GetRechargeList(double group, std::optional<double> recordId = std::nullopt) const;
  // The rule type of the calendar row of actId; none without one.
  std::optional<int> rechargeType(double actId) const;
  // What judging a tier of the record reads (the daily test at server time).
  TierFacts rechargeFacts(const core::Ref<core::HostObject>& record, const core::Value& tier) const;
  Judgement JudgeSingleRewardCanget(const core::Ref<core::HostObject>& record, const core::Value& tier) const;
  // Some tier reached and not taken; false without a record or tiers. The
  // activity's window is not tested.
  bool HaveRechargeRewardGet(const core::Ref<core::HostObject>& record, const std::vector<core::Value>* tiers) const;
  // The rebate sums of the unclaimed "yuchongzhireward" rows; the rebate
  // table is read once.
  RebateSums rebateSums() const;

  const std::vector<core::Value>& m_tAimTmplate() const { return aim_; }
  const core::Value& m_tSignTemplate() const { return sign_; }
  const std::vector<core::Value>& cardTemplates() const { return m_cardTmplate; }
  const core::Value& growupTemplate() const { return m_growupTmplate; }
  const core::Value& payTemplate() const { return payTmpl; }
  const std::vector<double>& m_tWorldLvNum() const { return worldLvNum_; }

  std::vector<core::Value> actTimeDropAry;
  core::Value activitydinnerTmpl;
  core::Value rechargeTimeTmpl;
  double dinnerTimes = 0;

  std::string_view typeName() const override { return "ActivityManager"; }
  // The members data may use: activitymgr_binding.cpp.
  CORE_BOUND_WRITABLE_MEMBERS(ActivityManager, ManagerBase)

 private:
  std::vector<core::Value> readRows(const char* file) const;
  void readPayments();
  void readDailySell();

  app::FileReader reader_;
  std::map<std::string, double> pageIndex_;
  std::function<bool()> needsPrePay_;
  std::function<std::string()> channelName_;
  std::function<void(int)> platformOpt_;
  std::function<void(const core::Ref<core::Table>&)> pay_;

  std::vector<PageDef> pages_;
  std::vector<core::Value> aim_;
  core::Value sign_;
  std::map<double, core::Value> m_paymentTmpl;
  core::Value m_growupTmplate;
  std::vector<core::Value> m_cardTmplate;
  std::vector<core::Value> m_purchaseTmplate;
  std::vector<core::Value> growPanTmplAry;
  std::map<double, std::vector<core::Value>> dailySell_;
  std::vector<double> worldLvNum_;
  DinnerWatch watch_;
  core::Value payTmpl;
  mutable std::map<double, std::vector<core::Value>> rechargeTiers_;
  mutable std::optional<std::map<double, std::vector<core::Value>>> rebateDrops_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerActivityMgr();

}  // namespace activity
