#pragma once
// The phantom window's rules as plain functions: the tests of placing a
// phantom in their order, the placing button's normal state, the position
// a new phantom takes and a phantom's remaining strength.

#include <optional>
#include <set>
#include <string>

namespace campaignmap::shadow {

// What one tap (or one redraw) knows of the team, the player and the city.
struct Place {
  bool standsInCity = false;  // its army is in the city (either id) and not marching
  bool ownCountry = false;    // the city is the player's country's
  bool attacked = false;
  double total = 0;         // the player's phantoms
  double heroTotal = 0;     // this hero's phantoms over all cities
  bool heroInCity = false;  // this hero has a phantom in the city
  double inCity = 0;        // the player's phantoms in the city
  double shadowAmount = 0;  // the title's limit
  double heroShadowAmount = 0;
  double cityLimit = 0;  // by whether the player holds a fief in the city
};

// The refusal text of the first failing test (1 to 7), none when all pass;
// withHeroLimit: the text takes heroShadowAmount as {1}.
struct Refusal {
  std::string text;
  bool withHeroLimit = false;
};
std::optional<Refusal> placeRefusal(const Place& p);

// The button is normal when the team stands in the city and every limit
// allows one more; grey otherwise.
bool placeButtonNormal(const Place& p);

// The team's position, or that + 3 when a phantom of the player already
// holds it in the city.
double placePosition(double teamPos, const std::set<double>& taken);

// floor(100 * alive / total), shown only while alive < total; none for a
// phantom at full strength or without soldiers (total 0).
std::optional<double> strengthPercent(double total, double alive);

// No phantom is cast once the war is past its first stage (the player's
// "warstatus" above 1).
inline constexpr const char* kBarredText = "灭国阶段无法施放幻影";
inline bool barred(double warStatus) { return warStatus > 1; }

}  // namespace campaignmap::shadow
