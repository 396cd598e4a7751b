#pragma once
// The event window's rules as plain queries: which tabs it lists, where its
// first selection goes, and the rules of the sign-in, dinner and daily sale
// pages. Inputs are read by the caller from the mirror and the tables.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/models/activity/activitydefs.hpp"

namespace activity {

// One listed tab: a copy of its page entry numbered by its place in the
// list (from 1); a recharge tab carries its record's dataId.
struct TabRecord {
  PageDef page;
  std::optional<double> reDataId;
  // The same tab: same acname and same record.
  bool sameTab(const TabRecord& o) const { return page.acname == o.page.acname && reDataId == o.reDataId; }
};

struct RechargeRow {
  double dataId = 0;
  double actId = 0;
  double endTime = 0;
};

// What the listing rules read.
struct TabFacts {
  double now = 0;
  double signAmount = 0;  // 0 without a record
  std::size_t signDays = 0;
  bool haveFirstPay = false;
  double firstPayAmount = 0;
  bool aimFuncOpen = false;
  bool haveAim = false;
  double aimEndTime = 0;
  double aimTmplId = 0;
  std::size_t growTiers = 0;
  double growTaken = 0;  // 0 without a record
  bool isExamine = false;
  std::vector<RechargeRow> recharge;
  // IsShowing of a page class; false for a class that has none.
  std::function<bool(const std::string& view)> classShowing;
  // Whether this build has the view; a page without one is not listed.
  std::function<bool(const std::string& view)> haveView;
};

// Whether the entry is listed (the recharge entry: when some record runs).
bool pageListed(const PageDef& page, const TabFacts& f);
// The tabs in order of the page list, numbered from 1; one recharge tab per
// running record by ascending actId.
std::vector<TabRecord> listTabs(const std::vector<PageDef>& pages, const TabFacts& f);
// The position of the last tab named acname; 1 when none is.
int tabPosition(const std::vector<TabRecord>& tabs, const std::string& acname);
// The growth tiers taken: tiers i of 1..count whose bit i-1 is set.
std::size_t growTiersTaken(double taken, std::size_t count);

// Sign-in. n is the days signed.
// The popup mode and whether to send for a touch on day d of days.
struct SignAction {
  int mode = 2;
  bool send = false;
};
std::optional<SignAction> signTouch(double d, double n, std::size_t days, bool signedToday);
// The highlighted day: n + 1 while it exists and not signed today.
bool signHighlight(double d, double n, std::size_t days, bool signedToday);

// Dinner: one row of the timed drop table.
struct DropWindow {
  double actpoint = 0;
  double from = 0;
  double to = 0;
};
// The last open row at hour of server time now, or none.
std::optional<std::size_t> openDropWindow(const std::vector<DropWindow>& rows, double hour, double now,
                                          double acpointGetTime);
bool foodTakeable(bool haveRecord, double takesToday, double gettimes, double times, double dinnerTimes);
// "fromhour:00 - tohour:00".
std::string dinnerHoursText(double fromHour, double toHour);
// A blank before each desc.
std::string dropWindowsText(const std::vector<std::string>& descs);

// Daily sale: the pack number from the row (amount, refreshTime) and
// whether refreshTime lies on an earlier day.
double salePackNumber(bool haveRow, double amount, double refreshTime, bool refreshEarlierDay);
// cyValue / showValue * 10 to two decimals without trailing zeros; none
// when showValue is 0 or less.
std::optional<std::string> discountText(double cyValue, double showValue);

}  // namespace activity
