#pragma once
// The rules the war-city marker and the war-city popup draw: the durable
// and defence recovery by whole minutes, which time plate a city shows, the
// siege sign's scale, the country colours, the command sign's animation and
// operation, the treasure box of the tutorial, the popup's buttons and their
// places, and the option ring's fan. Pure functions over numbers; a zero
// divisor (a template without durable, an empty garrison, a zero share or
// length) never gives NaN or infinity: nothing to recover counts as full.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "app/models/campaignmap/campaignmapmgr.hpp"

namespace campaignmap {

// ---- durable and defence ----

// The value after whole minutes of recovery from start toward max at share
// of max per minute: min(max, floor(start + max * share * minutes)).
// Without a maximum or a share the start stays (capped at max when max > 0).
double recoveredValue(double start, double max, double share, double elapsedSeconds);
// floor(value * 100 / max) from 0 to 100; a city without maximum is full.
double wholePercent(double value, double max);
// The marker's recovery: (floor((max - start) * 20 / max) + 1) * 60 seconds,
// 20 fixed steps; 60 without a maximum.
double markerRecoverySeconds(double start, double max);
// The popup's recovery: (floor((max - start) / share / max) + 1) * 60
// seconds; 60 without a maximum (nothing to recover), 0 without a share
// while something is missing (it never fills, so nothing counts down).
double popupRecoverySeconds(double start, double max, double share);
// max(0, total - elapsed).
double secondsLeft(double total, double elapsed);

// ---- the marker's time plate ----

enum class TimePlate { Holy, MonsterWaiting, MonsterAttacking, Hidden, Protected, None };
struct TimePlateInput {
  double activityType = 0;
  bool holyRecord = false;
  bool monsterRecord = false;
  double monsterEndTime = 0;
  double safeEndTime = 0;
  double now = 0;
};
TimePlate timePlateOf(const TimePlateInput& in);
// 100 * (length - left) / length, clamped to 0..100; 100 without a length.
double fillingPercent(double left, double length);
// 100 * left / length, clamped to 0..100; 0 without a length.
double emptyingPercent(double left, double length);

// ---- look ----

// The siege sign's scale by the city's icon; 1 for an icon outside the table.
double siegeScale(std::string_view icon);
struct Rgb {
  unsigned char r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
// The country colours: 1 to 6 their own, -1 white (fiefs, lost and monster
// cities), 0 and every other id black.
Rgb CountryColor(double countryId);
// Countries 1 to 6 show a flag.
bool hasCountryFlag(double countryId);

// ---- command sign ----

enum class SignLook { None, Blue, Red, Assembly, Alternating };
// What the sign over a city shows: none in the tutorial or over a city that
// is neither the sign city nor the assembly city.
SignLook signLookOf(bool tutorial, bool signCity, bool assemblyCity, bool ownedByMyCountry);
// The animation of an alternating sign after t seconds: the sign's on even
// whole seconds, the assembly's on odd ones.
bool alternatingShowsAssembly(double t);
// The operation a tap on the sign runs.
CampaignMapMgr::CityOpt signOperation(bool ownedByMyCountry, bool attacked);

// ---- treasure ----

// Entry smallNum + 1 (counting from 1) of the tutorial's first-box cities;
// none past the list's end or for a count that is no whole number >= 0.
std::optional<double> firstBoxCity(const std::vector<double>& cities, double smallNum);
// Whether the box is the tutorial's: fewer than two boxes passed, status 0,
// the war tutorial not finished.
bool isTutorialBox(double smallNum, double status, double warGuide);

// ---- the popup's buttons ----

struct PopupCase {
  bool tutorialCapital = false;
  bool ownedByMyCountry = false;
  bool big = false;
  bool attacked = false;
};
// The buttons shown, in slot order (the first matching row of the table).
std::vector<int> popupButtons(const PopupCase& c);
struct ButtonSlots {
  double row1 = 0, row2 = 0;              // y of the two rows
  double column1 = 0, column2 = 0;        // x of the two columns
  std::array<double, 3> single{0, 0, 0};  // x of the single-row places
};
struct ButtonPlace {
  int button = 0;
  double x = 0, y = 0;
};
struct ButtonPlacing {
  std::vector<ButtonPlace> places;
  int rows = 0;
};
// Even counts fill the two columns row by row; odd ones take the single-row
// places in order (beyond three, the last place again).
ButtonPlacing placeButtons(const std::vector<int>& buttons, const ButtonSlots& slots);
// Button 1 shows its teleport face: the tutorial is past stage 3, the
// country has an assembly city that is this one and it has not ended.
bool teleportFace(double warGuide, double assembleCityId, double assembleEndTime, double now, double cityId);

// ---- the option ring ----

struct RingPlace {
  double x = 0, y = 0;
};
// The places of n shown buttons (1 to 4); none for other counts (the
// layout's places stay).
std::vector<RingPlace> ringPlaces(std::size_t n);

}  // namespace campaignmap
