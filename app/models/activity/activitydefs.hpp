#pragma once
// The events side's constant tables: event types, the configured page table
// of the event window, the payment template kinds and the recharge rules.

#include <string>
#include <vector>

namespace activity {

struct ACTIVITY_TYPE {
  static constexpr int SIGN = 1;
  static constexpr int FRISTBLOOD = 2;
  static constexpr int DINNER = 3;
  static constexpr int DAILYSELL = 4;
  static constexpr int AIM = 5;
  static constexpr int GROWUP = 6;
  static constexpr int CARD = 7;
  static constexpr int CODE = 8;
  static constexpr int NOTICE = 9;
  static constexpr int RECHARGE = 10;
  static constexpr int BIGWHEEL = 11;
  static constexpr int JINGDONGCARD = 12;
};

struct ACTIVITY_PAYMENT_TYPE {
  static constexpr int PayType_Monthly = 1;
  static constexpr int PayType_DailyFirst = 2;
  static constexpr int PayType_First = 3;
  static constexpr int PayType_GrowPlan = 4;
};

// The rule types of the recharge activities (the calendar's `type`).
struct RechargeActivityDef {
  static constexpr int RechargeType_DayPayment = 1;
  static constexpr int RechargeType_TotalPayment = 2;
  static constexpr int RechargeType_DayCost = 3;
  static constexpr int RechargeType_TotalCost = 4;
  static constexpr int RechargeType_PaymentTmpl = 5;
  static constexpr int RechargeType_PaymentSumDays = 6;
  static constexpr int RechargeType_DayPaymentTmpl = 7;
};

// One page of the event window.
struct PageDef {
  int type = 0;
  double index = 0;      // place in the tab list, ascending
  std::string name;      // tab label, a source text
  std::string acname;    // the key callers name the page by
  std::string pageview;  // the page's view
};

// The page table as configured, before the index override, by type.
inline const std::vector<PageDef>& configuredPages() {
  static const std::vector<PageDef> pages{
      {1, 1, "登录奖励", "sign", "activity.uiactivitycheckin"},
      {2, 2, "首充活动", "firstblood", "activity.uiactivityfirstblood"},
      {3, 3, "酒足饭饱", "dinner", "activity.uiactivitydinner"},
      {4, 4, "每日限购", "dailysell", "activity.uiactivitysales"},
      {5, 5, "七日目标", "aim", "activity.uiactivityaim"},
      {6, 6, "成长计划", "growup", "activity.uiactivitygrowup"},
      {7, 7, "月卡会员", "card", "activity.uiactivitycard"},
      {8, 8, "礼品兑换", "code", "activity.uiactivitycode"},
      {9, 9, "预充值返利", "notice", "activity.uiactivitynotice"},
      {10, 10, "累计充值", "recharge", "activity.uiactivityrecharge"},
      {11, 11, "大转盘", "bigwheel", "activity.uiactivitybigwheel"},
      {12, 12, "京东卡", "jingdongcard", "activity.uiactivitycardjingdong"},
  };
  return pages;
}

}  // namespace activity
