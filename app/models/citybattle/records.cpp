/*
 * Reads single fields of battle, team and army records into checked values for the battle screens.
 * Numbers pass through range checks first, so a malformed field becomes 0, an empty list or no
 * answer, depending on the function.
 */
#include "app/models/citybattle/records.hpp"

#include <cmath>
#include <string>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/mapdesc/roadkeys.hpp"
#include "app/models/team/logicglobaldef.hpp"
#include "app/models/team/wartunables.hpp"
#include "core/whole.hpp"

namespace citybattle {

namespace {

// Higher bits are ignored by attackingCountries.
constexpr int kCountryBits = 16;

// The ids of a comma-separated list, or nothing when a piece is no id.
std::optional<std::vector<std::int64_t>> cityIds(const std::string& text) {
  std::vector<std::int64_t> out;
  std::size_t start = 0;
  // The comparison includes the end of the text, so an empty text or a trailing comma yields an
  // empty piece and the whole list is refused.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    const std::string piece = text.substr(start, end - start);
    // Twelve digits at most keep std::stoll within range, so it cannot throw here.
    if (piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos || piece.size() > 12)
      return std::nullopt;
    out.push_back(std::stoll(piece));
    start = end + 1;
  }
  return out;
}

}  // namespace

std::array<double, kQueuePlaces> queuePlaces(const core::Value& battle, Side side) {
  std::array<double, kQueuePlaces> out{};
  const char* prefix = side == Side::Attack ? "atkQueue" : "defQueue";
  for (int i = 0; i < kQueuePlaces; ++i) {
    const core::Value id = app::recordField(battle, std::string(prefix) + std::to_string(i + 1));
    out[static_cast<std::size_t>(i)] =
        static_cast<double>(core::wholeOr<std::int64_t>(id, 0, {0, std::int64_t{1} << 53}));
  }
  return out;
}

// A value of 5 has bits 0 and 2 set and gives countries 1 and 3.
std::vector<int> attackingCountries(const core::Value& attackCountry) {
  const std::optional<std::int64_t> bits = core::wholeIn<std::int64_t>(attackCountry, {0, INT64_MAX});
  std::vector<int> out;
  if (!bits) return out;
  for (int k = 0; k < kCountryBits; ++k)
    if ((*bits >> k) & 1) out.push_back(k + 1);
  return out;
}

double fatigue(const core::Value& team, double now) {
  return team::tiredPoints(app::numberField(team, "tiredTime") - now);
}

// For moveEndTime 1000 and movePath "12,15" the march ends in city 15 at 1000 plus twice
// War_ArmyMoveTime; with an empty movePath it ends at the road's second city at 1000.
std::optional<March> marchEnd(const core::Value& army) {
  const std::optional<std::int64_t> road =
      core::wholeIn<std::int64_t>(app::recordField(army, "pathKey"), {1, INT64_MAX});
  const double moveEnd = app::numberField(army, "moveEndTime");
  if (!road || !(moveEnd > 0)) return std::nullopt;
  const core::Value path = app::recordField(army, "movePath");
  const std::string text = path.isText() ? std::string(path.asText()) : std::string();
  if (text.empty()) return March{campaignmap::GetPathCity(*road).second, moveEnd};
  const std::optional<std::vector<std::int64_t>> ids = cityIds(text);
  if (!ids) return std::nullopt;
  // back() is valid because cityIds returns at least one id whenever it returns a list.
  return March{ids->back(), moveEnd + static_cast<double>(ids->size()) * team::LogicGlobalDef::War_ArmyMoveTime};
}

double todayCount(double count, double changedAt, double now) { return app::sameServerDay(changedAt, now) ? count : 0; }

}  // namespace citybattle
