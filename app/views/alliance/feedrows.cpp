/*
 * Builds the alliance feed by merging several kinds of mirrored records into one list of {type,
 * data, time} rows. build turns the talk into rows first, because the oldest talk time decides
 * which other records may appear. It then adds red packets, help requests, loans and raid calls,
 * sorts everything newest first and passes the result to withSeparators, which depends on that
 * order. The caller supplies the current time.
 */
#include "app/views/alliance/feedrows.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/views/alliance/listbits.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace alliance::feed {
namespace {

using app::numberField;
using app::recordField;
using app::textField;

core::Value table(std::initializer_list<std::pair<const char*, core::Value>> fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(core::Value(k), v);
  return core::Value(t);
}

// Shapes a lent loan like a talk record, so it can travel as the data of a TALK row. The currency
// name is empty when there is no currency manager or the type is not a whole number.
core::Value loanLine(app::MyApp& app, const Record& loan) {
  auto currencies = app.managerIfAny<currency::CurrencyManager>();
  const std::optional<int> type = core::wholeIn<int>(numberField(loan, "borrowType"));
  const std::string name = currencies && type ? currencies->GetCurrencyName(*type) : std::string();
  const std::string content = app::Localization::GetDescText(
      kLoanLine, core::Value(textField(loan, "lendPlayerName")), core::Value(textField(loan, "borrowPlayerName")),
      core::Value(numberField(loan, "borrowAmt")), core::Value(name));
  return table({{"type", core::Value(0)},
                {"content", core::Value(content)},
                {"talkType", core::Value(kLoanTalkType)},
                {"dataId", recordField(loan, "dataId")},
                {"time", core::Value(numberField(loan, "lendTime"))}});
}

}  // namespace

double ownGuildId(app::MyApp& app) {
  const Records mine = listbits::mirrorRows(app, "guildmember", "memPlayerId", listbits::playerId(app));
  return mine.empty() ? 0 : numberField(mine.front(), "guildId");
}

core::Value row(int type, const core::Value& data, double time) {
  return table({{"type", core::Value(type)}, {"data", data}, {"time", core::Value(time)}});
}

double guildHelps(app::MyApp& app, double requestId) {
  return static_cast<double>(
      listbits::mirrorRows(app, "guildbuildinghelpmember", "guildbuildinghelpId", requestId).size());
}

// Times 1000, 650 and 600 are walked as 600, 650, 1000. The first gets a separator, 650 is only 50
// later and gets none, and 1000 is 350 later and gets one. After the final reversal each separator
// stands just after its row, on the older side.
std::vector<core::Value> withSeparators(const std::vector<core::Value>& newestFirst) {
  std::vector<core::Value> out;
  out.reserve(newestFirst.size() * 2);
  double before = 0;
  for (std::size_t i = newestFirst.size(); i-- > 0;) {
    const double t = numberField(newestFirst[i], "time");
    if (i + 1 == newestFirst.size() || t - before > kSeparatorGap)
      out.push_back(row(TIME, table({{"time", core::Value(t)}, {"dataId", core::Value(1)}}), t));
    out.push_back(newestFirst[i]);
    before = t;
  }
  std::reverse(out.begin(), out.end());
  return out;
}

Feed build(app::MyApp& app, double guildId, double now, bool loadComplete) {
  Feed feed;
  std::vector<core::Value> rows;
  auto of = [&](const char* tag) { return listbits::mirrorRows(app, tag, "guildId", guildId); };

  feed.talk = of("guildtalk");
  double earliest = 0;
  for (std::size_t i = 0; i < feed.talk.size(); ++i) {
    const double t = numberField(feed.talk[i], "time");
    earliest = i == 0 ? t : std::min(earliest, t);
    rows.push_back(row(TALK, core::Value(feed.talk[i]), t));
  }
  // With an unfinished history and an oldest talk line at 500, a record at 500 or earlier is held
  // back. Without any talk the limit stays 0, so every record with a positive time passes.
  auto admitted = [&](double t) { return loadComplete || t > earliest; };

  for (const Record& red : of("guildred"))
    if (admitted(numberField(red, "time"))) rows.push_back(row(RED, core::Value(red), numberField(red, "time")));
  for (const Record& help : of("guildbuildinghelp")) {
    const double t = numberField(help, "helpTime");
    if (!admitted(t) || !(numberField(help, "endTime") > now)) continue;
    // A request for 10 helps is listed while it has 9 and drops out at 10, even if its time has
    // not run out.
    if (guildHelps(app, numberField(help, "dataId")) < numberField(help, "helpTotleAmount"))
      rows.push_back(row(HELP, core::Value(help), t));
  }
  for (const Record& loan : of("guildborrow")) {
    const double asked = numberField(loan, "borrowTime");
    if (!admitted(asked)) continue;
    // A lender id of 0 means nobody has lent yet, and such a request is listed for 86400 seconds
    // after it was made. Once lent, the loan is a talk line placed at the lending time and the age
    // limit no longer applies, though the history limit above still uses the time of asking.
    if (numberField(loan, "lendPlayerId") == 0) {
      if (asked > now - kLoanShownFor) rows.push_back(row(INVEST, core::Value(loan), asked));
    } else {
      rows.push_back(row(TALK, loanLine(app, loan), numberField(loan, "lendTime")));
    }
  }
  for (const Record& call : of("guildraidinvite"))
    if (admitted(numberField(call, "time")))
      rows.push_back(row(ASSIST_RAID, core::Value(call), numberField(call, "time")));
  for (const Record& call : of("guildraiddefinvite"))
    if (admitted(numberField(call, "time")))
      rows.push_back(row(ASSIST_DEF, core::Value(call), numberField(call, "time")));

  auto newer = [](const auto& a, const auto& b) { return numberField(a, "time") > numberField(b, "time"); };
  std::stable_sort(feed.talk.begin(), feed.talk.end(), newer);
  // The stable sort keeps rows of equal time in the order they were added, so talk comes ahead of
  // a red packet from the same second.
  std::stable_sort(rows.begin(), rows.end(), newer);
  feed.rows = withSeparators(rows);
  return feed;
}

}  // namespace alliance::feed
