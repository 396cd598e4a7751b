#pragma once
// The rules of the mine currencies' income: the estimate of one currency's
// production over a span (city producers and loans, resource points, the
// country's war income; every term rounded down by itself, multiplying
// before dividing), the workshop bonus, the lump one collection yields,
// the hourly yield of a point, the give-ups counted today, the next token
// moment, the price of clearing the collection cooldown and the held point
// offered in exchange for a wanted one.
//
// The screens differ only in the span and in which points count: the
// resource point hint takes held points over the collection span, its
// gather panel every point over that span, and the collection panel held
// points once each over an hour.

#include <optional>

#include "core/value.hpp"

namespace app {
class MyApp;
}

namespace worldmap {

// floor(amount x span / period); 0 without an amount, or for a period that
// is missing, 0 or negative.
double termOver(std::optional<double> amount, std::optional<double> period, double span);

// The hourly yield of a resource point template, unrounded: yield /
// yieldPeriod x 3600 while the yield is above 0 and the period is too,
// else 0.
double hourlyYield(const core::Value& point);

struct IncomeRule {
  double span = 3600;      // seconds the terms are taken over
  bool heldOnly = true;    // count only points whose "building" record is held
  bool countOnce = false;  // a point listed by two "respoint" records counts once
};

struct Income {
  double city = 0;     // producers of the home city and loans
  double points = 0;   // resource points
  double country = 0;  // "warincome"
  double total() const { return city + points + country; }
};

Income incomeEstimate(app::MyApp& app, int currency, const IncomeRule& rule);

// v with the workshop bonus of the currency added: v + floor(v x b / 1000)
// with b the per mille of its workshop at its level; v for a currency
// without one (only coin to iron have one) or a bonus of 0.
double withWorkshopBonus(app::MyApp& app, int currency, double v);

// The lump one collection of the currency yields: the hourly total over
// BuildingCurrencyGatherTime, unrounded, with the workshop bonus.
double gatherAmount(app::MyApp& app, int currency, double hourlyTotal);

// The give-ups counted today: the "unoccupytimes" record's amount; 0
// without a record or an amount, and when its set refreshTime lies on
// another day of the server calendar than now.
double giveUpsToday(app::MyApp& app, double now);

// The moment of the next token: freshTime + recoverTime x (floor((now -
// freshTime) / recoverTime) + 1); none for a period that is not above 0.
std::optional<double> nextTokenAt(double freshTime, double recoverTime, double now);

// The held point of mine currency tab (1 to 4: coin to iron) offered to be
// given up for the wanted point: walking the tab's points in the order the
// building manager lists them, skipping points not held, without a yield
// above 0 and the wanted point itself, the lowest hourly yield; an equal
// yield met later does not replace the first. The wanted point's own
// currency plays no part.
struct ReplaceCandidate {
  core::Value building;  // its building template
  core::Value point;     // its resource point template
  double hourly = 0;
};
std::optional<ReplaceCandidate> replaceCandidate(app::MyApp& app, int tab, double wantedId);

// Diamonds that clear the cooldown with secondsLeft to go: one per
// started minute.
double clearPrice(double secondsLeft);

}  // namespace worldmap
