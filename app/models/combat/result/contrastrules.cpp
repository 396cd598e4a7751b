/*
 * Scores a team record on six items and holds the small rules for setting two scores side by side.
 * GetScore walks the soldiers first, then the hero and its skills, because talent scores need the
 * finished list of stacks. Powers, templates and weights come in through ScoreSources, and a
 * function left unset there adds nothing.
 */
#include "app/models/combat/result/contrastrules.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/controls/common/listed.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/models/soldier/talentmatch.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace combatresult {

// Scores of 50 and 200 give 0.25 and 1. With scores that are not negative, the divisor is the
// larger one and so never 0.
Shares CompareShares(double own, double enemy) {
  if (own > enemy) return {1, enemy / own};
  if (own < enemy) return {own / enemy, 1};
  if (own == 0) return {0, 0};
  return {1, 1};
}

int ShareValue(double share) { return core::clampWhole(std::floor(share * 100), 0); }

Lead CompareLead(int own, int enemy) {
  if (own > enemy) return Lead::Own;
  if (own < enemy) return Lead::Enemy;
  return Lead::Level;
}

// First teams meet in the middle: own team 1 stands in head 3, enemy team 1 in head 4.
std::optional<int> HeadOf(bool ownSide, int teamIndex) {
  if (teamIndex < 1 || teamIndex > 3) return std::nullopt;
  return ownSide ? 4 - teamIndex : 3 + teamIndex;
}

// With dt in seconds, 0.2 adds a quarter; the cap stops a long frame from overshooting.
double BarProgress(double progress, double dt) { return std::min(1.0, progress + dt / kBarSeconds); }

namespace {

using app::eachListed;
using app::recordField;
using soldier::ratioOf;

double num(const core::Value& v, std::string_view key) { return recordField(v, key).numberOr(0); }

// Talent matches over the team's stacks, capped, times the hero's weight.
double talentScore(const core::Value& skill, const std::vector<soldier::MatchStack>& stacks, double ratio) {
  const core::Value tmpl = recordField(skill, "template");
  const core::Value match = recordField(tmpl, "soldierMatch");
  const std::optional<double> matches =
      soldier::talentMatches(match.isCallable() ? &match.asCallable() : nullptr, recordField(tmpl, "soldierMatchMax"),
                             num(skill, "level"), stacks, soldier::MatchTruth::AnyTruthy);
  // No match result counts as 0.
  return matches ? *matches * ratio : 0;
}

}  // namespace

std::array<double, 7> GetScore(const core::Value& teamInfo, const ScoreSources& src) {
  std::array<double, 7> score{};
  std::vector<soldier::MatchStack> stacks;
  eachListed(recordField(teamInfo, "soldiers"), [&](double, const core::Value& s) {
    const core::Value info = recordField(s, "info");
    stacks.push_back({recordField(info, "template"), num(info, "level"), num(info, "star")});
    // The star is passed as 0, so this item follows the level alone; stars are scored separately
    // in the next one.
    if (src.soldierPower) score[1] += src.soldierPower(num(info, "level"), 0);
    if (src.starPower) score[2] += src.starPower(num(info, "star"));
    score[3] += num(s, "count");
  });
  const core::Value hero = recordField(teamInfo, "heroInfo");
  const core::Value attrs = recordField(hero, "attributes");
  score[5] = (num(attrs, "attack") + num(attrs, "defence") + num(attrs, "magic")) / 3;
  const core::Value heroTmpl =
      src.heroTemplate ? src.heroTemplate(num(recordField(hero, "template"), "tmplid")) : core::Value();
  const core::Value ownRatio = recordField(heroTmpl, "talentRatio");
  // A numeric talentRatio in the hero's template takes precedence over the weight for its quality.
  const double talentRatio =
      ownRatio.isNumber() ? ownRatio.asNumber() : ratioOf(src.talentRatio, num(heroTmpl, "quality"));
  eachListed(recordField(hero, "skills"), [&](double, const core::Value& skill) {
    // Blocks of 256 positions form a class: 0 to 255 is class 0, 256 to 511 class 1, 768 to 1023
    // class 3. A missing pos reads as 0 and so lands in class 0.
    const int cls = core::wholeOr(std::floor(num(skill, "pos") / 256), -1);
    if (cls == 0 || cls == 3) {
      // The level raises the quality's weight by a twentieth per level, so level 10 counts 1.5
      // times.
      score[6] +=
          ratioOf(src.skillRatio, num(recordField(skill, "template"), "quality")) * (1 + num(skill, "level") / 20);
    } else if (cls == 1) {
      score[4] += talentScore(skill, stacks, talentRatio);
    }
  });
  return score;
}

}  // namespace combatresult
