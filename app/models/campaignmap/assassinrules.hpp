#pragma once
// How many assassinations a war player has left today: the daily number,
// less those used, when the count was last refreshed on today's server day
// (another year or another day of the year is a new day); never below 0.

namespace campaignmap {

double assassinationsLeft(double daily, double used, double refreshTime, double now);

}  // namespace campaignmap
