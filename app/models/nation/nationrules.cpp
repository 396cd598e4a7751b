/*
 * Works out what the country panels show from the player's records in the mirror, the templates of
 * the war manager and the limits in LogicGlobalDef. Nothing is kept between calls. Record lists
 * come through all, which fixes their order, and fiefs builds the kind of list that raceBonuses
 * and hourlyIncome walk through eachPrivateBuilding. buildFeed gathers records of several tables
 * into entries of one shape, sorts them by time and passes them to withSeparators. The chariot
 * functions start from the joiner record, whose title level sets the cap.
 */
#include "app/models/nation/nationrules.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/fiefrules.hpp"
#include "app/models/campaignmap/officemgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace nation {

using app::numberField;
using app::recordField;
using app::textField;
namespace def = team::LogicGlobalDef;

namespace {

playerdata::PlayerDataMgr& mirror(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }
campaignmap::CampaignMapMgr& war(app::MyApp& app) { return *app.manager<campaignmap::CampaignMapMgr>(); }

core::Ref<core::Table> filter(std::initializer_list<std::pair<const char*, core::Value>> fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(k, v);
  return t;
}

std::vector<core::Value> all(app::MyApp& app, std::string_view tag, const core::Table* f = nullptr) {
  std::vector<core::Value> out;
  mirror(app).GetPlayerDataAll(tag, f)->forEach([&](const core::Value&, const core::Value& r) {
    if (r.isHost()) out.push_back(r);
  });
  // Record id order, so every run walks them alike.
  std::sort(out.begin(), out.end(), [](const core::Value& a, const core::Value& b) {
    return numberField(a, "dataId") < numberField(b, "dataId");
  });
  return out;
}

core::Value rowOf(const core::Value& table, double key) {
  return table.isTable() ? table.asTable().get(key) : core::Value();
}

double myCountryId(app::MyApp& app) { return playerdata::myCountry(mirror(app)).id; }

core::Value me(app::MyApp& app) { return mirror(app).m_nPlayerID; }

}  // namespace

// ---- tabs

int chosenTab(const core::Value& arg) { return core::wholeOr<int>(arg, kMineTab, {.lo = 1, .hi = kTabCount}); }

// Nil when the player has no warjoiner record, which chariotsOpen and chariotDot both answer with
// false.
core::Value myJoiner(app::MyApp& app) {
  // Asked every second (the country's red dot).
  core::Ref<core::HostObject> r =
      mirror(app).GetPlayerDataOne("warjoiner", playerdata::fieldFilter("warPlayerId", me(app)));
  return r ? core::Value(r) : core::Value();
}

bool embassyBuilt(app::MyApp& app) {
  auto city = app.manager<city::CityMgr>();
  const core::Value tmpl = city->GetBuildingTmplOne("func", city::CityMgr::BuildingFunc_Embassy);
  const core::Value id = recordField(tmpl, "id");
  return id.isNumber() && city->GetBuildingLevel(id.asNumber()) > 0;
}

bool chariotsOpen(app::MyApp& app) {
  const core::Value joiner = myJoiner(app);
  // Reaching the title level is enough: with a limit of 5, a workId of 5 opens the chariots and 4
  // does not.
  return !joiner.isNil() && numberField(joiner, "workId") >= def::War_ChariotWarTitleLeveLimit;
}

std::string chariotLockText(app::MyApp& app) {
  // The title getter falls back to level 1; only the exact level names it.
  const core::Value titles = war(app).GetWarTitleTmpl();
  const core::Value title = rowOf(titles, def::War_ChariotWarTitleLeveLimit);
  const core::Value name(title.isTable() ? textField(title, "name") : std::string());
  return app::Localization::GetDescText(kTitleTooLow, name);
}

// ---- my country

double highestBigCityLevel(app::MyApp& app, double countryId) {
  double best = 0;
  const auto f = filter({{"countryId", core::Value(countryId)}});
  for (const core::Value& city : all(app, "warcity", f.get())) {
    const double id = numberField(city, "cityId");
    const core::Value tmpl = war(app).GetWarMapTmpl(id);
    // Cities without a map template and those that are not big are passed over, so a country
    // without a big city gives 0.
    if (!tmpl.isTable() || !war(app).IsWarBigCity(id)) continue;
    best = std::max(best, numberField(tmpl, "level"));
  }
  return best;
}

std::optional<NextLevel> nextLevel(app::MyApp& app, double level, double force, double countryId) {
  // An unknown current level has no answer at all, while a known level with no row above it is the
  // top, where force and cityLv are not filled in.
  if (!war(app).GetCountryWorkTmpl(level).isTable()) return std::nullopt;
  NextLevel out;
  const core::Value next = war(app).GetCountryWorkTmpl(level + 1);
  if (!next.isTable()) {
    out.top = true;
    return out;
  }
  out.force = numberField(next, "force");
  out.forceMet = force >= out.force;
  out.cityLv = numberField(next, "cityLv");
  // The country's cities are scanned only when the next level asks for a city; otherwise cityMet
  // keeps the default of NextLevel.
  if (out.cityLv > 0) out.cityMet = highestBigCityLevel(app, countryId) >= out.cityLv;
  return out;
}

std::vector<Fief> fiefs(app::MyApp& app) {
  std::vector<Fief> out;
  for (const core::Value& r : all(app, "warplyPowerCity")) {
    const double id = numberField(r, "cityId");
    const core::Value tmpl = war(app).GetWarMapTmpl(id);
    if (!tmpl.isTable()) continue;
    out.push_back({id, numberField(tmpl, "level"), textField(tmpl, "name")});
  }
  std::stable_sort(out.begin(), out.end(), [](const Fief& a, const Fief& b) {
    return a.level != b.level ? a.level < b.level : a.cityId < b.cityId;
  });
  return out;
}

double privateBuildLevel(app::MyApp& app, double warCityDataId, double tmplId) {
  const auto f = filter({{"warcityId", core::Value(warCityDataId)}, {"tmplId", core::Value(tmplId)}});
  core::Ref<core::HostObject> r = mirror(app).GetPlayerDataOne("warPrivateBuild", f.get());
  // A building without a record counts as level 1, so its upgrade row for that level still
  // applies.
  return r ? numberField(r, "level") : 1;
}

namespace {

// Each private building of buildType in the fief's city with its level's
// row, through fn(row, the building template).
template <class Fn>
void eachPrivateBuilding(app::MyApp& app, const Fief& fief, double buildType, Fn fn) {
  const auto byCity = filter({{"cityId", core::Value(fief.cityId)}});
  core::Ref<core::HostObject> city = mirror(app).GetPlayerDataOne("warcity", byCity.get());
  // privateBuildLevel filters by the dataId of the warcity record, not by the city id, hence this
  // extra lookup; a city without a record gives 0.
  const double cityRecord = city ? numberField(city, "dataId") : 0;
  core::Ref<core::Table> tmpls = war(app).GetWarCityBuildingTmpls(fief.cityId, false);
  tmpls->forEach([&](const core::Value&, const core::Value& b) {
    if (numberField(b, "buildtype") != buildType) return;
    const double tmplId = numberField(b, "tmplid");
    const double level = privateBuildLevel(app, cityRecord, tmplId);
    const core::Value row = rowOf(war(app).GetWarCityBuildingUpgradeTmpl(core::Value(tmplId), fief.cityId), level);
    // The upgrade template is indexed by level; a level without a row is skipped, so fn can count
    // on row being a table.
    if (row.isTable()) fn(row, b);
  });
}

void addBonus(RaceBonus& sums, double race, double idx, double value) {
  const std::optional<int> r = core::wholeIn<int>(race);
  // Index 1 to 3 maps to slot 0 to 2: index 3 of race 2 adds to sums[2][2]. Other indexes and
  // non-finite values are dropped, as a single NaN would spoil the running sum.
  const std::optional<int> i = core::wholeIn<int>(idx, {.lo = 1, .hi = 3});
  if (!r || !i || !std::isfinite(value)) return;
  sums[*r][static_cast<std::size_t>(*i - 1)] += value;
}

}  // namespace

RaceBonus raceBonuses(app::MyApp& app, const std::vector<Fief>& list) {
  RaceBonus sums;
  for (const Fief& fief : list) {
    eachPrivateBuilding(app, fief, 4, [&](const core::Value& row, const core::Value&) {
      // A row can name one bonus in showIdx, race and showVal, or many in show, keyed by race and
      // then index. The two are read independently, so a row with both contributes both.
      if (const std::optional<double> idx = app::numberFieldIf(row, "showIdx"))
        addBonus(sums, numberField(row, "race"), *idx, numberField(row, "showVal"));
      const core::Value show = recordField(row, "show");
      if (!show.isTable()) return;
      show.asTable().forEach([&](const core::Value& race, const core::Value& byIdx) {
        if (!race.isNumber() || !byIdx.isTable()) return;
        byIdx.asTable().forEach([&](const core::Value& idx, const core::Value& v) {
          if (idx.isNumber() && v.isNumber()) addBonus(sums, race.asNumber(), idx.asNumber(), v.asNumber());
        });
      });
    });
  }
  return sums;
}

// The fief panel's own yield rule, so both panels show the same amount.
double buildingIncome(double buildAmt, double buildTime, double bonusPercent) {
  return campaignmap::hourlyYield(buildAmt, buildTime, bonusPercent);
}

// The rate is in thousandths: at a rate of 100 an income of 255 gives floor(25.5), which is 25.
double lordShare(double income) { return std::floor(income * def::War_CastellanIncomeIncrease / 1000); }

Income hourlyIncome(app::MyApp& app, const std::vector<Fief>& list, double castellanCityId) {
  std::map<int, double> sums;
  for (const Fief& fief : list) {
    eachPrivateBuilding(app, fief, 3, [&](const core::Value& row, const core::Value&) {
      const std::optional<int> type = core::wholeIn<int>(numberField(row, "cyType"));
      if (!type) return;
      double v = buildingIncome(numberField(row, "buildAmt"), numberField(row, "buildTime"),
                                war(app).GetWarBuildOreAddPrecent(*type));
      // The share is added, and so rounded down, per building: at a rate of 100, two buildings of
      // 15 give 16 each, 32 in all, where one share on the sum of 30 would give 33.
      if (castellanCityId == fief.cityId) v += lordShare(v);
      sums[*type] += v;
    });
  }
  return {sums.begin(), sums.end()};
}

bool canEditAnnouncement(app::MyApp& app) {
  const auto f = filter({{"warPlayerId", me(app)}});
  core::Ref<core::HostObject> servant = mirror(app).GetPlayerDataOne("warCountryServant", f.get());
  // A tmplId of 0 counts as holding no office; the comparison is negated so that NaN fails too.
  if (!servant || !(numberField(servant, "tmplId") > 0)) return false;
  core::Ref<campaignmap::OfficeMgr> offices = app.managerIfAny<campaignmap::OfficeMgr>();
  const core::Value tmpl = offices ? offices->getOfficeTmpl(servant->member("tmplId")) : core::Value();
  if (!tmpl.isTable()) return false;
  const auto authority = core::wholeIn<long long>(numberField(tmpl, "authority"));
  // One set bit of authority grants the right, whatever the other bits are.
  return authority && (*authority & static_cast<long long>(def::WarServant_Authority_ChangeDesc)) != 0;
}

// ---- the feed

core::Value feedEntry(const core::Value& data, double time) {
  // Wraps records of different tables alike, so they can be sorted by time without knowing which
  // field each kind keeps it in.
  return core::Value(core::Table::map({{core::Value("data"), data}, {core::Value("time"), core::Value(time)}}));
}

std::vector<core::Value> withSeparators(std::vector<core::Value> newestFirst) {
  std::vector<core::Value> out;
  // Walked oldest first; each separator goes on the older side of its entry.
  std::vector<core::Value> oldestFirst(newestFirst.rbegin(), newestFirst.rend());
  std::optional<double> before;
  std::vector<core::Value> built;
  for (const core::Value& e : oldestFirst) {
    const double t = numberField(e, "time");
    // The gap is measured from the entry before, not from the last separator, and the oldest entry
    // always gets one. If the gap were 300, times 100, 200 and 900 would come out as 900,
    // separator, 200, 100, separator.
    if (!before || t - *before > kSeparatorGap) {
      auto sep = core::Table::map({{core::Value("tag"), core::Value("time")}, {core::Value("dataId"), core::Value(t)}});
      built.push_back(feedEntry(core::Value(sep), t));
    }
    built.push_back(e);
    before = t;
  }
  out.assign(built.rbegin(), built.rend());
  return out;
}

Feed buildFeed(app::MyApp& app, double now, bool loadComplete) {
  Feed feed;
  const double country = myCountryId(app);
  // Keeps the earliest time seen; 0 means none yet, so the first time is taken as it is.
  auto take = [&](double t) { feed.oldest = feed.oldest == 0 ? t : std::min(feed.oldest, t); };
  std::vector<core::Value> entries;
  const auto ofCountry = filter({{"countryId", core::Value(country)}});
  for (const core::Value& red : all(app, "countryRed", ofCountry.get())) {
    take(numberField(red, "time"));
    entries.push_back(feedEntry(red, numberField(red, "time")));
  }
  for (const core::Value& help : all(app, "countryBuildingHelp", ofCountry.get())) {
    // Counts towards oldest even when the help is over or full and gets no entry.
    take(numberField(help, "helpTime"));
    const auto helpers = filter({{"countryBuildingHelpId", recordField(help, "dataId")}});
    const auto count = static_cast<double>(mirror(app).GetPlayerDataAmount("countryBuildingHelpmember", helpers.get()));
    // Shown while it runs and has room: with 10 wanted, 9 helpers keep it in and the tenth removes
    // it.
    if (numberField(help, "endTime") > now && count < numberField(help, "helpTotleAmount"))
      entries.push_back(feedEntry(help, numberField(help, "helpTime")));
  }
  auto currencies = app.managerIfAny<currency::CurrencyManager>();
  for (const core::Value& loan : all(app, "countryBorrow", ofCountry.get())) {
    const double asked = numberField(loan, "borrowTime");
    take(asked);
    // A lendPlayerId of 0 marks a loan nobody has granted; it shows for kLoanShownFor after it was
    // asked and then disappears. A granted one becomes a line of text instead, dated by lendTime.
    if (numberField(loan, "lendPlayerId") == 0) {
      if (now - asked <= kLoanShownFor) entries.push_back(feedEntry(loan, asked));
      continue;
    }
    const std::optional<int> type = core::wholeIn<int>(numberField(loan, "borrowType"));
    const std::string currencyName = currencies && type ? currencies->GetCurrencyName(*type) : std::string();
    const std::string content = app::Localization::GetDescText(
        kLoanLine, core::Value(textField(loan, "lendPlayerName")), core::Value(textField(loan, "borrowPlayerName")),
        core::Value(numberField(loan, "borrowAmt")), core::Value(currencyName));
    auto line = core::Table::map({{core::Value("content"), core::Value(content)},
                                  {core::Value("type"), core::Value(0)},
                                  {core::Value("dataId"), recordField(loan, "dataId")},
                                  {core::Value("tag"), core::Value("talk")},
                                  {core::Value("time"), core::Value(numberField(loan, "lendTime"))}});
    entries.push_back(feedEntry(core::Value(line), numberField(loan, "lendTime")));
  }
  for (const core::Value& talk : all(app, "talk")) {
    const auto type = core::wholeIn<long long>(numberField(talk, "type"));
    // The low four bits of type are the channel: 0x23 is channel 3, whatever the higher bits hold.
    if (!type || (*type & 0xF) != kCountryChannel) continue;
    const double t = numberField(talk, "time");
    // Until loading is complete, talk no newer than the oldest record of the other tables is held
    // back, so those loops have to run first. With no such record oldest is 0, and any positive
    // time passes.
    if (t > feed.oldest || loadComplete) entries.push_back(feedEntry(talk, t));
  }
  // Newest first; equal times by kind and id, so a run repeats.
  std::stable_sort(entries.begin(), entries.end(), [](const core::Value& a, const core::Value& b) {
    // The stable sort keeps the push order for equal times: red, help, loan, talk, each by record
    // id.
    return numberField(a, "time") > numberField(b, "time");
  });
  feed.entries = withSeparators(std::move(entries));
  return feed;
}

bool canHelpAll(app::MyApp& app, double now) {
  for (const core::Value& help : all(app, "countryBuildingHelp")) {
    if (!(numberField(help, "endTime") > now)) continue;
    const auto helpers = filter({{"countryBuildingHelpId", recordField(help, "dataId")}});
    const auto mine = filter({{"countryBuildingHelpId", recordField(help, "dataId")}, {"helpPlayerId", me(app)}});
    // A request the player has already helped is passed over, as is a full one; the first one left
    // decides.
    if (mirror(app).GetPlayerDataAmount("countryBuildingHelpmember", mine.get()) > 0) continue;
    if (static_cast<double>(mirror(app).GetPlayerDataAmount("countryBuildingHelpmember", helpers.get())) <
        numberField(help, "helpTotleAmount"))
      return true;
  }
  return false;
}

std::string chatBadge(app::MyApp& app) {
  const auto f = filter({{"warPlayerId", me(app)}});
  core::Ref<core::HostObject> servant = mirror(app).GetPlayerDataOne("warCountryServant", f.get());
  if (!servant || !(numberField(servant, "tmplId") > 0)) return "";
  core::Ref<campaignmap::OfficeMgr> offices = app.managerIfAny<campaignmap::OfficeMgr>();
  const core::Value tmpl = offices ? offices->getOfficeTmpl(servant->member("tmplId")) : core::Value();
  // No office, no office manager and no template all end in an empty badge.
  if (!tmpl.isTable()) return "";
  return core::toDisplayText(recordField(tmpl, "icon"));
}

// ---- chariots

double chariotCap(app::MyApp& app, const core::Value& joiner) {
  return numberField(war(app).GetWarTitleTmpl(numberField(joiner, "workId")), "chariotlvlimit");
}

Chariot chariot(app::MyApp& app, const core::Value& joiner, int type, double cap) {
  Chariot c;
  c.type = type;
  const double raw = numberField(joiner, type == 1 ? "crossbowChariotLv" : "attackCityChariotLv");
  // A level of 0 counts as 1, so the cost is looked up from level 1 on.
  c.level = raw == 0 ? 1 : raw;
  c.cap = cap;
  const core::Value row = rowOf(recordField(war(app).GetWarCarTmpl(type), "levelcost"), c.level);
  c.cost = numberField(row, "costVal");
  c.desc = recordField(row, "desc");
  const double silver = app.manager<currency::CurrencyManager>()->GetCurrency(currency::CURRENCY_TYPE::Silver);
  // Silver equal to the cost is enough: at a cost of 500, 500 silver can raise and 499 cannot,
  // provided the level is below the cap.
  c.costShort = c.cost > silver;
  c.atCap = c.level >= c.cap;
  c.raisable = !c.costShort && c.level < c.cap;
  return c;
}

bool chariotDot(app::MyApp& app) {
  const core::Value joiner = myJoiner(app);
  if (joiner.isNil()) return false;
  // Both chariots share the cap of the player's title, so it is read once; the second is worked
  // out only when the first cannot be raised.
  const double cap = chariotCap(app, joiner);
  return chariot(app, joiner, 1, cap).raisable || chariot(app, joiner, 2, cap).raisable;
}

}  // namespace nation
