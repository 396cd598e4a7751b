/*
 * Answers the siege scene's questions from plain numbers: which columns and tiles are visible, how
 * the wall and its ending read, what a slot offers and who garrisons. Most functions keep no
 * state; ShownWall remembers the last durability shown and WallRock the hits not yet played, so
 * those two depend on the order of calls. Queue places and screens count from 1, columns from 0.
 */
#include "app/models/citybattle/gatesiege.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/models/citybattle/records.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace citybattle {

namespace {

constexpr int kCountries = 6;

// Column indexes far beyond any queue are clamped: a field scrolled by
// garbage never asks for millions of sprites.
int column(double v) { return core::clampWhole<int>(v, 0, {-1000, 1000}); }

}  // namespace

QueueCell queueCell(int place) {
  // Places below 1 count as 1. Place 5 gives p = 4, so column 1, row 1.
  const int p = std::max(place, 1) - 1;
  return {p / kQueueRows, p % kQueueRows};
}

PlaceRange shownPlaces(double a, double w, double left, double right) {
  if (!(w > 0)) return {};
  // Columns run leftwards from a, each half a width to either side of its centre. With a = 500, w
  // = 100, left = 0 and right = 400, cR is 1 and cL is 6, giving places 4 to 18.
  const int cR = std::max(0, column(std::floor((a + w / 2 - right) / w)));
  const int cL = column(std::ceil((a + w / 2 - left) / w));
  if (cL < cR) return {};
  return {kQueueRows * cR + 1, kQueueRows * cL};
}

double scrollLeftBound(double posamount) {
  // Seven places need 3 columns, so the bound is 235 * 4 = 940. An infinite amount falls back to
  // the two-column bound, 705.
  const double columns = std::max(2.0, std::ceil(posamount / kQueueRows));
  return kScrollColumn * (std::isfinite(columns) ? columns + 1 : 3);
}

TileCover attackTiles(double x, double b, double left, double right, int count) {
  if (!(b > 0)) return {0, std::min(count, 1)};
  const int last = column(std::ceil((x + b / 2 - left) / b));
  const int first = std::max(0, column(std::floor((x + b / 2 - right) / b)));
  return {first, std::clamp(last - first + 1, 0, count)};
}

std::set<int> wantedScreens(double a, double w, double c, double attackAmt, double screennum) {
  const int s = (w > 0 ? std::max(0, column(std::floor((a - c) / w))) : 0) + 1;
  std::set<int> out{s};
  if (attackAmt > screennum) out.insert(s + 1);
  return out;
}

SideHead gateAttackerHead(const core::Value& attackCountry, const CountryName& nameOf) {
  const std::vector<int> countries = attackingCountries(attackCountry);
  if (countries.empty() || countries.front() > kCountries) return {kNoFlag, kMonsterAttack};
  const int main = countries.front();
  return {"nation/flag" + std::to_string(main), nameOf(main)};
}

std::optional<double> ShownWall::update(double durable, bool raidPlaying, double reducedurable) {
  if (!last_) last_ = durable;
  // While a raid plays, its loss is added back: a drop from 1000 to 950 with reducedurable 50
  // keeps the target at 1000. The first update after the raid returns 50.
  const double target = durable + (raidPlaying ? reducedurable : 0);
  if (!(target < *last_)) return std::nullopt;
  const double loss = *last_ - target;
  last_ = target;
  return loss;
}

double wallBarPercent(double shown, double full) {
  if (!(full > 0)) return 0;
  // Rounding up keeps a sliver visible: 1 of 1000 still shows 1 percent.
  return std::clamp(std::ceil(shown * 100 / full), 0.0, 100.0);
}

GateEnd gateEnd(bool recordThere, double shownDurable, double cityDurable) {
  if (recordThere) return GateEnd::Running;
  if (shownDurable <= 0) return GateEnd::Fallen;
  if (cityDurable > 0) return GateEnd::Standing;
  return GateEnd::Running;
}

RaidControl raidControl(bool inGateBattle, std::optional<double> isAuto, bool inCooldown, double isInQueue) {
  if (!inGateBattle) return {};
  if (inCooldown) return {true, true};
  // Only exactly 1 counts as on. A missing record leaves the raid button available, although
  // autoTickShown shows the tick in that case.
  const bool autoOn = isAuto && *isAuto == 1;
  return {!autoOn && !(isInQueue > 0), false};
}

bool autoTickShown(std::optional<double> isAuto) { return !(isAuto && *isAuto == 0); }

std::string slotStatus(std::optional<double> battlePlace, bool marching) {
  if (marching) return "行军中";
  if (!battlePlace) return "队列中";
  return *battlePlace == 1 ? "战斗中" : "等待战斗中";
}

std::vector<double> garrisonTeams(const core::Value& entries) {
  std::vector<double> out;
  if (!entries.isTable()) return out;
  const core::Table& list = entries.asTable();
  // Keys run from 1 and the first entry that is no table ends the list. Amounts 2 and 5 yield the
  // first team twice and the second once.
  for (double i = 1; out.size() < kGarrisonMax; ++i) {
    const core::Value e = list.get(i);
    if (!e.isTable()) break;
    const int amount = core::clampWhole<int>(app::recordField(e, "amount"), 0, {0, kGarrisonMax});
    for (int k = 0; k < amount && out.size() < kGarrisonMax; ++k) out.push_back(app::numberField(e, "teamId"));
  }
  return out;
}

core::Value garrisonEntries(const core::Value& warMapTmpl, double oreLevel, const core::Value& cityArmyTable) {
  const core::Value army = warMapTmpl.isTable() ? warMapTmpl.asTable().get("army") : core::Value();
  if (army.isTable()) return army.asTable().get(oreLevel);
  return cityArmyTable;
}

std::optional<std::string> WallRock::add(int amount, const std::optional<std::string>& running) {
  count_ += std::max(amount, 0);
  if (count_ == 0) return running ? std::nullopt : std::optional<std::string>("animation");
  const std::string want = count_ > 5 ? "effect2" : "effect1";
  // The count is kept here, not reset: 3 hits during "effect2" return none, and 3 more make 6,
  // which starts "effect2" again.
  if (want == "effect1" && running == std::optional<std::string>("effect2")) return std::nullopt;
  count_ = 0;
  return want;
}

}  // namespace citybattle
