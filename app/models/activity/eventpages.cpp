/*
 * Decides which event tabs are listed and what the sign-in, dinner and daily sale pages show,
 * using only the facts passed in. listTabs puts each page through pageListed and then expands the
 * recharge entry into one tab per running record. The page rules below it are independent of each
 * other and keep no state, so they can be called in any order.
 */
#include "app/models/activity/eventpages.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/whole.hpp"

namespace activity {

std::size_t growTiersTaken(double taken, std::size_t count) {
  const std::int64_t bits = core::wholeOr<std::int64_t>(std::floor(taken), 0);
  std::size_t n = 0;
  // Stopping at 63 keeps the shift inside the 64-bit value. With taken 5 and count 4, bits 0 and 2
  // are set and the result is 2.
  for (std::size_t i = 0; i < count && i < 63; ++i)
    if ((bits >> i) & 1) ++n;
  return n;
}

bool pageListed(const PageDef& page, const TabFacts& f) {
  // This test comes before the rules by name, so a page without a view is dropped whatever its
  // rule says. An unset haveView lets every page through.
  if (f.haveView && !f.haveView(page.pageview)) return false;
  const std::string& a = page.acname;
  if (a == "sign") return f.signAmount < static_cast<double>(f.signDays);
  if (a == "firstblood") return !f.haveFirstPay || f.firstPayAmount <= 0;
  if (a == "dinner" || a == "card") return true;
  if (a == "dailysell") return false;
  if (a == "aim") return f.aimFuncOpen && f.haveAim && f.aimEndTime > f.now && f.aimTmplId <= 7;
  // With no growth tiers both sides are 0, so the page is not listed.
  if (a == "growup") return growTiersTaken(f.growTaken, f.growTiers) != f.growTiers;
  if (a == "code") return !f.isExamine;
  if (a == "recharge")
    return std::any_of(f.recharge.begin(), f.recharge.end(), [&](const RechargeRow& r) { return r.endTime > f.now; });
  // These pages decide for themselves through classShowing; when it is not set, they stay hidden.
  if (a == "notice" || a == "bigwheel" || a == "jingdongcard") return f.classShowing && f.classShowing(page.pageview);
  return false;
}

std::vector<TabRecord> listTabs(const std::vector<PageDef>& pages, const TabFacts& f) {
  std::vector<TabRecord> tabs;
  auto add = [&](const PageDef& p, std::optional<double> re) {
    TabRecord t{p, re};
    // Numbered from the tabs added so far, so skipped pages leave no gaps and several recharge
    // tabs get consecutive numbers.
    t.page.index = static_cast<double>(tabs.size() + 1);
    tabs.push_back(std::move(t));
  };
  for (const PageDef& p : pages) {
    if (!pageListed(p, f)) continue;
    if (p.acname != "recharge") {
      add(p, std::nullopt);
      continue;
    }
    std::vector<RechargeRow> running;
    for (const RechargeRow& r : f.recharge)
      if (r.endTime > f.now) running.push_back(r);
    // Equal actIds keep their record order.
    std::stable_sort(running.begin(), running.end(),
                     [](const RechargeRow& a, const RechargeRow& b) { return a.actId < b.actId; });
    for (const RechargeRow& r : running) add(p, r.dataId);
  }
  return tabs;
}

int tabPosition(const std::vector<TabRecord>& tabs, const std::string& acname) {
  int pos = 1;
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i].page.acname == acname) pos = static_cast<int>(i) + 1;
  return pos;
}

std::optional<SignAction> signTouch(double d, double n, std::size_t days, bool signedToday) {
  // Written as a negated range so that a NaN day is refused too.
  if (!(d >= 1 && d <= static_cast<double>(days))) return std::nullopt;
  // With 3 days signed, day 2 gives mode 1 and day 5 gives mode 2. Day 4 is the next one: it sends
  // in mode 0, or gives mode 2 without sending if today is already signed.
  if (d <= n) return SignAction{1, false};
  if (d > n + 1) return SignAction{2, false};
  if (signedToday) return SignAction{2, false};
  return SignAction{0, true};
}

bool signHighlight(double d, double n, std::size_t days, bool signedToday) {
  return !signedToday && d == n + 1 && n < static_cast<double>(days);
}

std::optional<std::size_t> openDropWindow(const std::vector<DropWindow>& rows, double hour, double now,
                                          double acpointGetTime) {
  std::optional<std::size_t> open;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const DropWindow& w = rows[i];
    // The end hour is excluded: a window from 12 to 14 is open at 12 and 13. More than its length,
    // here 7200 seconds, must also have passed since acpointGetTime, so a time within the current
    // window closes it.
    if (w.from <= hour && hour < w.to && now - acpointGetTime > (w.to - w.from) * 3600) open = i;
  }
  return open;
}

bool foodTakeable(bool haveRecord, double takesToday, double gettimes, double times, double dinnerTimes) {
  return haveRecord && takesToday < gettimes && (times > 0 || dinnerTimes > 0);
}

namespace {
std::string num(double v) {
  // This format prints whole hours without decimals, so 12 becomes "12:00" in the hours text.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return buf;
}
}  // namespace

std::string dinnerHoursText(double fromHour, double toHour) { return num(fromHour) + ":00 - " + num(toHour) + ":00"; }

std::string dropWindowsText(const std::vector<std::string>& descs) {
  std::string out;
  for (const std::string& d : descs) out += " " + d;
  return out;
}

double salePackNumber(bool haveRow, double amount, double refreshTime, bool refreshEarlierDay) {
  // A count from an earlier day no longer applies, so numbering restarts at 1. A refreshTime of 0
  // skips this and lets the row's amount decide: amount 2 gives pack 3.
  if (refreshTime != 0 && refreshEarlierDay) return 1;
  return haveRow ? amount + 1 : 1;
}

std::optional<std::string> discountText(double cyValue, double showValue) {
  if (!(showValue > 0)) return std::nullopt;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", cyValue / showValue * 10);
  std::string s = buf;
  // Zeros are removed only after a decimal point: 30 of 40 gives "7.50" and then "7.5", while 40
  // of 40 gives "10.00" and then "10".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace activity
