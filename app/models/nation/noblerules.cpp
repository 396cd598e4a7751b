/*
 * Works out what the older nation screens show by scanning the player records and war-map
 * templates anew on each call. The one thing kept between calls is the member list, in a single
 * process-wide cache: memberRequestDue tells when it is stale and takeMembers refills it from a
 * reply. Title lists come from nobleTitles, whose last entry stands for the commoners, so ownTitle
 * falls back on it while titleRows drops it. The country's rank is its place in the list from
 * countriesByForce, so it agrees with that order.
 */
#include "app/models/nation/noblerules.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/nation/warshoprules.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace nation {

using app::numberField;

namespace {

playerdata::PlayerDataMgr& mirror(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }
campaignmap::CampaignMapMgr& warMap(app::MyApp& app) { return *app.manager<campaignmap::CampaignMapMgr>(); }

// Assigning a fresh value empties the cache in place, so references already handed out by
// memberCache stay valid across a reset.
void resetCache() { memberCache() = MemberCache{}; }
[[maybe_unused]] const bool kResetListed = app::addStaticReset("nation::memberCache", &resetCache);

}  // namespace

// ---- noble titles

std::vector<core::Value> nobleTitles(const core::Value& levelRecord) {
  const core::Value work = app::recordField(levelRecord, "work");
  std::vector<core::Value> out;
  if (!work.isTable()) return out;
  const core::Table& list = work.asTable();
  for (std::size_t i = 1; i <= list.length(); ++i) {
    core::Value title = list.get(static_cast<double>(i));
    // A nil within the counted length ends the list, so the result has no holes and title n sits
    // at index n - 1.
    if (title.isNil()) break;
    out.push_back(std::move(title));
  }
  return out;
}

std::string nobleIcon(const core::Value& title) {
  const std::optional<double> icon = app::numberFieldIf(title, "icon");
  return "nation/noble" + core::formatNumber(icon ? *icon : 1);
}

// ---- the member title cache

MemberCache& memberCache() {
  static MemberCache cache;
  return cache;
}

// At exactly the expiry time the list still counts as fresh. A reply with no members also counts
// as held, because the test is on the optional and not on its size. A changed country level forces
// a new request before the time is up.
bool memberRequestDue(const MemberCache& cache, double now, double countryLevel) {
  return !cache.list || now > cache.expiry || cache.countryLevel != countryLevel;
}

void takeMembers(MemberCache& cache, std::vector<core::Value> entries, double playerId, double now,
                 double countryLevel) {
  // Cleared first, so a reply without the player leaves no entry from the earlier list. If the id
  // occurs twice, the last match wins.
  cache.own = core::Value();
  for (const core::Value& e : entries)
    if (numberField(e, "playerId") == playerId) cache.own = e;
  // Has to follow the search above, since the move takes the entries away.
  cache.list = std::move(entries);
  cache.expiry = now + kMemberCacheFor;
  cache.countryLevel = countryLevel;
}

// workLv is a 1-based index. With 5 titles, a workLv of 2 gives titles[1] and number 2; a workLv
// of 9 gives the last title but keeps number 9; no entry gives the last title and number 5.
OwnTitle ownTitle(const std::vector<core::Value>& titles, const core::Value& own) {
  OwnTitle out;
  out.number = static_cast<double>(titles.size());
  if (!own.isNil()) {
    out.number = numberField(own, "workLv");
    if (const std::optional<std::size_t> i = core::wholeIn<std::size_t>(out.number, {1, titles.size()})) {
      out.title = titles[*i - 1];
      return out;
    }
  }
  if (!titles.empty()) out.title = titles.back();
  return out;
}

// ---- the my-country tab

int countryRank(app::MyApp& app, double countryId) {
  const std::vector<core::Value> sorted = countriesByForce(app);
  for (std::size_t i = 0; i < sorted.size(); ++i)
    if (numberField(sorted[i], "countryId") == countryId) return static_cast<int>(i + 1);
  return 1;
}

double progressPercent(double force, double nextForce) {
  // The negated comparison sends NaN this way too and keeps the division from meeting 0. A force
  // of 50 towards 200 gives 25; 300 towards 200 is held at 100.
  if (!(nextForce > 0)) return 100;
  return std::min(100.0, force / nextForce * 100);
}

int citiesOf(app::MyApp& app, double countryId) {
  int n = 0;
  // Capitals and cities without a template count here but not in forceBreakdown, so the two totals
  // can differ for the same country.
  mirror(app).GetPlayerDataAll("warcity")->forEach([&](const core::Value&, const core::Value& r) {
    if (numberField(r, "countryId") == countryId) ++n;
  });
  return n;
}

double myCountryId(app::MyApp& app) { return playerdata::myCountry(mirror(app)).id; }

core::Value myCountryRecord(app::MyApp& app) {
  const playerdata::MyCountry mine = playerdata::myCountry(mirror(app));
  return mine.record ? core::Value(mine.record) : core::Value();
}

// ---- the force breakdown

ForceBreakdown forceBreakdown(app::MyApp& app, double countryId) {
  ForceBreakdown out;
  campaignmap::CampaignMapMgr& war = warMap(app);
  // The map's order by level is what puts the finished rows in ascending order.
  std::map<double, ForceRow> rows;
  mirror(app).GetPlayerDataAll("warcity")->forEach([&](const core::Value&, const core::Value& r) {
    const double cityId = numberField(r, "cityId");
    if (war.IsCityHomePlace(cityId)) return;
    const core::Value tmpl = war.GetWarMapTmpl(cityId);
    if (tmpl.isNil()) return;
    const double level = numberField(tmpl, "level"), force = numberField(tmpl, "force");
    // The row is made before the holder is checked, so a level where the country holds nothing
    // still appears with held 0. An existing row keeps its force, while the total below adds each
    // city's own.
    auto [row, made] = rows.try_emplace(level, ForceRow{level, force, 0});
    // Without the test for 0 or less, a player with no country could match city records whose
    // countryId is 0.
    if (numberField(r, "countryId") != countryId || countryId <= 0) return;
    ++row->second.held;
    ++out.held;
    out.force += force;
  });
  for (auto& [level, row] : rows) out.rows.push_back(row);
  return out;
}

// ---- the noble title table

std::vector<TitleRow> titleRows(app::MyApp& app, int levels) {
  campaignmap::CampaignMapMgr& war = warMap(app);
  std::vector<TitleRow> rows;
  for (int level = 1; level <= levels; ++level) {
    std::vector<core::Value> titles = nobleTitles(war.GetCountryWorkTmpl(level));
    if (!titles.empty()) titles.pop_back();  // the commoners have no row
    for (const core::Value& t : titles) {
      const double icon = numberField(t, "icon");
      auto row = std::find_if(rows.begin(), rows.end(), [&](const TitleRow& r) { return r.icon == icon; });
      // The name comes from the lowest level where the icon appears. The insertion can move the
      // rows, so the iterator is taken anew from its result before the amount is written.
      if (row == rows.end()) row = rows.insert(rows.end(), TitleRow{icon, app::textField(t, "name"), {}});
      row->amounts[level] = numberField(t, "amount");
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const TitleRow& a, const TitleRow& b) { return a.icon > b.icon; });
  return rows;
}

// ---- the country picker

std::vector<double> pickerIds(app::MyApp& app, std::size_t buttons) {
  std::vector<double> ids;
  for (std::size_t i = 1; i <= buttons; ++i) ids.push_back(static_cast<double>(i));
  const core::Ref<core::Table> all = mirror(app).GetPlayerDataAll("warcountry");
  // The mapping by homeCity applies to the whole picker or not at all: with a different number of
  // records, each button keeps its own number.
  if (all->size() != buttons) return ids;
  all->forEach([&](const core::Value&, const core::Value& r) {
    if (const std::optional<std::size_t> at = core::wholeIn<std::size_t>(numberField(r, "homeCity"), {1, buttons}))
      ids[*at - 1] = numberField(r, "countryId");
  });
  return ids;
}

// ---- the season notice

double seasonShown(const core::Value& wartime) {
  const double season = numberField(wartime, "season");
  if (numberField(wartime, "seasonTime") >= numberField(wartime, "startTime")) return season;
  // Season 4 with a seasonTime before its startTime is shown as 3; season 1 stays 1, having none
  // before it.
  return season > 1 ? season - 1 : season;
}

std::optional<std::string> endTimeText(double endTime) {
  // Asked before the date is taken apart, so a time without a date never reaches GetLocalDate.
  if (!app::SyncTimer::HasLocalDate(endTime)) return std::nullopt;
  const core::Ref<core::Table> d = app::SyncTimer::GetLocalDate(endTime);
  auto part = [&](const char* k) { return core::wholeOr(d->get(k), 0); };
  char buf[48];
  std::snprintf(buf, sizeof buf, "%d-%02d-%02d  %02d:%02d:%02d", part("year"), part("month"), part("day"), part("hour"),
                part("min"), part("sec"));
  return std::string(buf);
}

}  // namespace nation
