/*
 * Answers questions about a war city's castellan from record data and plain numbers, and changes
 * no record. The lookups chain: castellanOf finds the city's record, garrisonHolds and
 * castellanFaceTeam take that record, and castellanHeroData takes the team found, with null
 * accepted at each of these steps. The garrison readers work on a template value instead and give
 * an empty result for anything that is not a table. unpackWorkId and workTitleIn are the two
 * halves that workTitleOf in the header joins.
 */
#include "app/models/campaignmap/castellanrules.hpp"

#include <cmath>
#include <cstdint>

#include "app/controls/common/recordfields.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/playerdata/playerdatamirror.hpp"
#include "app/models/team/wartunables.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace campaignmap {

namespace def = team::LogicGlobalDef;

double castellanProtectEnd(double endTime) { return endTime - def::War_CastellanTime + def::War_CastellanProtectTime; }

// An amount of 10 per 7200 seconds gives 5. The negated test also turns away a NaN period, which a
// plain "period <= 0" would let through.
double incomePerHour(double amount, double period) {
  if (!(period > 0)) return 0;
  const double v = std::floor(amount * 3600 / period);
  return std::isfinite(v) ? v : 0;
}

double barPercent(double value, double max) {
  if (!(max > 0)) return 0;
  const double p = std::floor(value * 100 / max);
  // Finiteness is tested first because a NaN would pass both range comparisons and reach the
  // caller.
  if (!std::isfinite(p) || p < 0) return 0;
  return p > 100 ? 100 : p;
}

std::string castellanRefusal(const CastellanChallenge& in) {
  if (in.self) return "不能挑战自己";
  if (in.attackCountry != 0) return "城市正在交战";
  if (in.fightUnderWay) return "有人正在争夺中";
  // The end itself is already outside the protection: a challenge at now == protectEnd goes on.
  if (in.now < in.protectEnd) return "保护期内无法争夺";
  return {};
}

std::vector<double> garrisonTeamIds(const core::Value& garrison, std::size_t limit) {
  std::vector<double> out;
  if (!garrison.isTable()) return out;
  const core::Table& list = garrison.asTable();
  // The limit is tested in both loops. With a limit of 5 and amounts 3 and 4, the first entry
  // gives three ids, the second gives two, and neither loop goes further.
  for (std::size_t i = 1; i <= list.length() && out.size() < limit; ++i) {
    const core::Value entry = list.get(static_cast<double>(i));
    const std::optional<double> team = app::numberFieldIf(entry, "teamId");
    if (!team) continue;
    // A count, so clamped: a huge amount still stops at the limit.
    const auto amount = core::clampWhole<std::int64_t>(app::numberField(entry, "amount"), 0, {0, 1000});
    for (std::int64_t n = 0; n < amount && out.size() < limit; ++n) out.push_back(*team);
  }
  return out;
}

// Looks at the first entry alone. If that one has no teamId the result is none, even where
// garrisonTeamIds would skip it and find a later one.
std::optional<double> firstGarrisonTeamId(const core::Value& garrison) {
  if (!garrison.isTable() || garrison.asTable().length() == 0) return std::nullopt;
  return app::numberFieldIf(garrison.asTable().get(1.0), "teamId");
}

core::Ref<core::HostObject> castellanOf(const playerdata::PlayerDataMirror& data, double cityId) {
  return recordWhere(data, "warcastellan", "cityId", core::Value(cityId));
}

// The null test must stay first, as it keeps the field from being read without a record.
bool garrisonHolds(const core::Ref<core::HostObject>& castellan) {
  return !castellan || app::numberField(castellan, "armyPlayerId") == 0;
}

core::Ref<core::HostObject> castellanFaceTeam(const playerdata::PlayerDataMirror& data,
                                              const core::Ref<core::HostObject>& castellan) {
  if (!castellan) return nullptr;
  core::Table filter;
  // Team rows point to their castellan by the record's dataId, not by the city id.
  filter.set("castellanId", app::recordField(core::Value(castellan), "dataId"));
  core::Ref<core::HostObject> first;
  data.GetPlayerDataAll("warcastellanteam", &filter)->forEach([&](const core::Value&, const core::Value& row) {
    if (!row.isHost()) return;
    core::Ref<core::HostObject> team = row.hostRef();
    const double pos = app::numberField(team, "teamPos");
    // The lower record id wins a tie, so the face does not hang on the
    // table's order.
    if (!first || pos < app::numberField(first, "teamPos") ||
        (pos == app::numberField(first, "teamPos") &&
         app::numberField(team, "dataId") < app::numberField(first, "dataId")))
      first = team;
  });
  return first;
}

core::Value castellanHeroData(const core::Ref<core::HostObject>& team) {
  if (!team) return {};
  return core::Value(core::Table::map({{core::Value("tmplId"), app::recordField(core::Value(team), "heroTmplId")},
                                       {core::Value("level"), app::recordField(core::Value(team), "heroLevel")},
                                       {core::Value("star"), app::recordField(core::Value(team), "heroStar")}}));
}

// The level sits in bits 16 to 27 and the entry in bits 0 to 11; other bits are ignored. 131075 is
// 2 * 65536 + 3, so it gives level 2, entry 3. A negative or fractional id gives none.
std::optional<std::pair<double, double>> unpackWorkId(double workId) {
  const std::optional<std::int64_t> packed = core::wholeIn<std::int64_t>(workId);
  if (!packed || *packed < 0) return std::nullopt;
  return std::make_pair(static_cast<double>((*packed >> 16) & 0xfff), static_cast<double>(*packed & 0xfff));
}

std::optional<WorkTitle> workTitleIn(const core::Value& work, std::optional<double> index) {
  if (!work.isTable()) return std::nullopt;
  const core::Table& list = work.asTable();
  // Lists count from 1, so the length is also the last entry's index. An entry that is neither
  // table nor host object ends as none below.
  const core::Value entry = index ? list.get(*index) : list.get(static_cast<double>(list.length()));
  if (!entry.isTable() && !entry.isHost()) return std::nullopt;
  return WorkTitle{app::textField(entry, "name"), app::recordField(entry, "icon")};
}

}  // namespace campaignmap
