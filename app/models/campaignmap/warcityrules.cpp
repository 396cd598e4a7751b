/*
 * Works out what a war city's marker and popup show: recovery, percentages, time plates, signs,
 * buttons and their places. The functions keep no state and read no records, so the caller passes
 * in the fields and the current time. positive guards the divisions by a maximum, share or length.
 * Some results feed one another: popupButtons gives the ids that placeButtons sets out, and a look
 * of Alternating is resolved by alternatingShowsAssembly.
 */
#include "app/models/campaignmap/warcityrules.hpp"

#include <algorithm>
#include <cmath>

#include "core/whole.hpp"

namespace campaignmap {

namespace {
bool positive(double v) { return v > 0 && std::isfinite(v); }
// NaN and infinities become 0; std::clamp alone would let NaN through.
double clampPercent(double p) { return std::isfinite(p) ? std::clamp(p, 0.0, 100.0) : 0.0; }
}  // namespace

double recoveredValue(double start, double max, double share, double elapsedSeconds) {
  if (!positive(max)) return start;
  if (!positive(share) || !(elapsedSeconds > 0)) return std::min(max, start);
  // Only whole minutes count: start 100, max 1000, share 0.05 and 150 s give 2 minutes and 100 +
  // 100 = 200.
  const double minutes = std::floor(elapsedSeconds / 60);
  return std::min(max, std::floor(start + max * share * minutes));
}

double wholePercent(double value, double max) {
  if (!positive(max)) return 100;
  return clampPercent(std::floor(value * 100 / max));
}

double markerRecoverySeconds(double start, double max) {
  if (!positive(max)) return 60;
  // Assumes a twentieth of max per minute and adds one minute: 500 of 1000 gives floor(10) + 1 =
  // 11 minutes, so 660 s. A full value gives 60.
  return (std::floor((max - start) * 20 / max) + 1) * 60;
}

double popupRecoverySeconds(double start, double max, double share) {
  if (!positive(max)) return 60;
  // Without a usable share there is no rate to divide by, so the answer is fixed.
  if (!positive(share)) return start < max ? 0 : 60;
  return (std::floor((max - start) / share / max) + 1) * 60;
}

double secondsLeft(double total, double elapsed) { return std::max(0.0, total - elapsed); }

TimePlate timePlateOf(const TimePlateInput& in) {
  if (in.activityType == 1) return in.holyRecord ? TimePlate::Holy : TimePlate::Hidden;
  if (in.activityType == 2) {
    if (!in.monsterRecord) return TimePlate::Hidden;
    // At the end second itself the monster is still waiting.
    return in.now > in.monsterEndTime ? TimePlate::MonsterAttacking : TimePlate::MonsterWaiting;
  }
  return in.safeEndTime > in.now ? TimePlate::Protected : TimePlate::None;
}

double fillingPercent(double left, double length) {
  if (!positive(length)) return 100;
  return clampPercent(100 * (length - left) / length);
}

double emptyingPercent(double left, double length) {
  if (!positive(length)) return 0;
  return clampPercent(100 * left / length);
}

double siegeScale(std::string_view icon) {
  static constexpr std::pair<std::string_view, double> kScales[] = {{"campaign/500.png", 0.7},
                                                                    {"campaign/501.png", 0.85},
                                                                    {"campaign/502.png", 1},
                                                                    {"campaign/503.png", 1.15},
                                                                    {"campaign/504.png", 1.3}};
  for (const auto& [name, scale] : kScales)
    if (name == icon) return scale;
  return 1;
}

Rgb CountryColor(double countryId) {
  static constexpr Rgb kColours[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                     {0, 255, 255}, {255, 0, 255}, {255, 255, 0}};
  if (countryId == -1) return {255, 255, 255};
  // Ids 1 to 6 map to entries 0 to 5; the range check keeps the index inside the array.
  if (const auto id = core::wholeIn<int>(countryId, {1, 6})) return kColours[*id - 1];
  return {0, 0, 0};
}

bool hasCountryFlag(double countryId) { return core::wholeIn<int>(countryId, {1, 6}).has_value(); }

SignLook signLookOf(bool tutorial, bool signCity, bool assemblyCity, bool ownedByMyCountry) {
  if (tutorial || (!signCity && !assemblyCity)) return SignLook::None;
  if (signCity && assemblyCity) return SignLook::Alternating;
  if (assemblyCity) return SignLook::Assembly;
  return ownedByMyCountry ? SignLook::Blue : SignLook::Red;
}

// Odd whole seconds show the assembly sign: 7.9 gives 7, so true. Negative times count as 0.
bool alternatingShowsAssembly(double t) { return static_cast<long long>(std::floor(std::max(0.0, t))) % 2 == 1; }

CampaignMapMgr::CityOpt signOperation(bool ownedByMyCountry, bool attacked) {
  using Opt = CampaignMapMgr::CityOpt;
  if (!ownedByMyCountry) return Opt::MOVEARMYATK;
  return attacked ? Opt::MOVEARMYDEF : Opt::MOVEARMY;
}

std::optional<double> firstBoxCity(const std::vector<double>& cities, double smallNum) {
  const auto n = core::wholeIn<std::size_t>(smallNum);
  // smallNum counts from 0: with three cities, 2 picks the last and 3 gives none.
  if (!n || *n >= cities.size()) return std::nullopt;
  return cities[*n];
}

bool isTutorialBox(double smallNum, double status, double warGuide) {
  return smallNum < 2 && status == 0 && warGuide == 0;
}

std::vector<int> popupButtons(const PopupCase& c) {
  if (c.tutorialCapital) return {5};
  // The order of the tests matters: a big city under attack gets this set, not the one for big
  // cities.
  if (c.ownedByMyCountry && c.attacked) return {7, 6, 1};
  if (c.ownedByMyCountry && c.big) return {6, 1, 2, 4};
  if (c.ownedByMyCountry) return {6, 1};
  return {7, 6, 5};
}

ButtonPlacing placeButtons(const std::vector<int>& buttons, const ButtonSlots& slots) {
  ButtonPlacing out;
  const bool even = buttons.size() % 2 == 0;
  for (std::size_t k = 0; k < buttons.size(); ++k) {
    ButtonPlace p{buttons[k], 0, 0};
    // An even count fills two columns row by row: buttons 0 and 1 on row1, 2 and 3 on row2. There
    // is no third row, so from index 4 on buttons would land on row2 again.
    if (even) {
      p.x = k % 2 == 0 ? slots.column1 : slots.column2;
      p.y = k / 2 == 0 ? slots.row1 : slots.row2;
      out.rows = std::max(out.rows, static_cast<int>(k / 2) + 1);
    } else {
      // An odd count stays on one row, and buttons beyond the last single slot share that slot.
      p.x = slots.single[std::min<std::size_t>(k, slots.single.size() - 1)];
      p.y = slots.row1;
      out.rows = 1;
    }
    out.places.push_back(p);
  }
  return out;
}

bool teleportFace(double warGuide, double assembleCityId, double assembleEndTime, double now, double cityId) {
  // A city id of 0 means no assembly city here, so it is ruled out before the comparison with
  // cityId.
  return warGuide >= 3 && assembleCityId != 0 && now < assembleEndTime && assembleCityId == cityId;
}

std::vector<RingPlace> ringPlaces(std::size_t n) {
  switch (n) {
    case 1: return {{0, -60}};
    case 2: return {{-60, -52}, {60, -52}};
    case 3: return {{-92, -38}, {0, -60}, {92, -38}};
    case 4: return {{-113, -16}, {-42, -61}, {42, -61}, {113, -16}};
    // Zero or more than four buttons give an empty list, so callers must check the size before
    // indexing.
    default: return {};
  }
}

}  // namespace campaignmap
