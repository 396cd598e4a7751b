/*
 * Turns battle, army and team records into the flags, texts, colours and choices a battle view
 * shows. The functions keep no state between calls: ids, records and a country name lookup come
 * in, plain values go out. Ids enter paths and texts through idText.
 */
#include "app/models/citybattle/battlehud.hpp"

#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/citybattle/records.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace citybattle {

namespace {

// An id that wholeIn cannot turn into a 64-bit integer becomes "0", so flag and skeleton paths
// carry no fraction.
std::string idText(double id) {
  const std::optional<std::int64_t> w = core::wholeIn<std::int64_t>(id);
  return w ? std::to_string(*w) : std::string("0");
}

}  // namespace

SideHead defenderHead(double owner, const CountryName& nameOf) {
  if (owner == 0) return {kNoFlag, kDarkGuard};
  return {"nation/flag" + idText(owner), nameOf(owner)};
}

SideHead attackerHead(const core::Value& attackCountry, const CountryName& nameOf) {
  const std::vector<int> countries = attackingCountries(attackCountry);
  if (countries.empty()) return {kNoFlag, kMonsterAttack};
  // The empty list has returned above, so front() is valid. With several attackers this first
  // country lends both its flag and the name put into the text.
  const double main = countries.front();
  const std::string name = nameOf(main);
  if (countries.size() == 1) return {"nation/flag" + idText(main), name};
  return {"nation/flag" + idText(main),
          app::Localization::GetDescText("{1}等{2}个国家", name,
                                         app::Localization::GetZhNum(static_cast<double>(countries.size())))};
}

bool closeRefused(bool inTutorial, double cityId) { return inTutorial && cityId == kTutorialCity; }

ActionButton actionButton(double owner, double ownCountry) {
  // Owner 0 and own country 0 are equal, yet the answer is Attack: 0 counts as no country to
  // defend.
  return owner == ownCountry && ownCountry != 0 ? ActionButton::Defend : ActionButton::Attack;
}

StripRow stripRow(const core::Value* army, const core::Value* battleTeam, double cityId) {
  StripRow row;
  if (!army || army->isNil()) return row;
  // Battle comes before march: status -1 at this city settles the row, and the battle team record
  // then only picks the text. Without that record the team is still queued; with it, battlePos 1
  // is fighting and any other place waits.
  if (app::numberField(*army, "status") == -1 && app::numberField(*army, "cityId") == cityId) {
    row.kind = StripRow::Kind::InBattle;
    if (!battleTeam || battleTeam->isNil())
      row.status = "队列中";
    else
      row.status = app::numberField(*battleTeam, "battlePos") == 1 ? "战斗中" : "等待中";
    return row;
  }
  const std::optional<March> march = marchEnd(*army);
  // A march to another city leaves the row Empty, as does having no march at all.
  if (march && static_cast<double>(march->city) == cityId) {
    row.kind = StripRow::Kind::Marching;
    row.status = "行军中";
    row.arrival = march->arrival;
  }
  return row;
}

bool devotePanelShown(double owner, double ownCountry, bool bigCity) { return owner != ownCountry && bigCity; }

// Entries count from 1, so a value of 0 shows none of them.
bool cityMarkShown(std::size_t number, double value) { return static_cast<double>(number) == value; }

std::string rankView(double defHomeCity, double cityId) {
  return defHomeCity == cityId ? kCapitalRankView : kCityRankView;
}

HolyTexts holyTexts(double score, double rank) {
  // A score that is infinite or not a number reads like 0, and the rank is then ignored even when
  // one is given.
  if (score == 0 || !std::isfinite(score)) return {"无", "无"};
  return {idText(score), idText(rank)};
}

std::string missingHeroError(double heroId) { return "can't find team hero " + idText(heroId); }

TeamMarks teamMarks(const TeamFacts& facts) {
  TeamMarks m;
  m.heroSkeleton = facts.heroSkeletonExists ? "skeleton/hero/" + idText(facts.heroResId) : "skeleton/hero/0";
  std::string name = facts.ownName.empty() ? facts.heroName : facts.ownName;
  // The prefix goes before whichever name was picked, the team's own or the hero's.
  if (facts.shadow) name = "幻影" + name;
  m.name = name;
  m.tag = "[" + app::ViewUtil::CheckLongString(facts.countryName, 1, "") + "]";
  const bool friendly = facts.ownTeam || facts.ownCountry;
  m.nameColour = friendly ? kFriendName : kWhite;
  m.tagColour = friendly ? kFriendTag : kWhite;
  return m;
}

bool friendlyTeam(double armyPlayerId, double teamCountry, double playerId, std::optional<double> ownCountry) {
  // The test against 0 keeps an army with player id 0 from matching a player whose id is 0 too.
  return (armyPlayerId == playerId && playerId != 0) || (ownCountry && *ownCountry == teamCountry);
}

core::Value templateHintTeams(const core::Value& team, double heroTmplId) {
  const core::Value hero = app::recordField(team, "heroInfo");
  auto entry = core::Table::make();
  entry->set("heroTmplId", core::Value(heroTmplId));
  entry->set("heroStar", core::Value(app::numberField(hero, "star")));
  entry->set("heroLevel", core::Value(app::numberField(hero, "level")));
  auto soldiers = core::Table::make();
  const core::Value list = app::recordField(team, "soldiers");
  if (list.isTable()) {
    for (int p = 1;; ++p) {
      const core::Value s = list.asTable().get(core::Value(p));
      // The first gap ends the list: soldiers at 1, 2 and 4 give two rows. If the field is no
      // table, "npcteamsoldier" is still set, as an empty table.
      if (s.isNil()) break;
      const core::Value info = app::recordField(s, "info");
      auto row = core::Table::make();
      row->set("tmplId", core::Value(app::numberField(app::recordField(info, "template"), "tmplid")));
      row->set("star", core::Value(app::numberField(info, "star")));
      row->set("level", core::Value(app::numberField(info, "level")));
      row->set("amount", core::Value(app::numberField(s, "count")));
      row->set("pos", core::Value(p));
      soldiers->set(core::Value(p), core::Value(row));
    }
  }
  entry->set("npcteamsoldier", core::Value(soldiers));
  auto teams = core::Table::make();
  teams->set(core::Value(1), core::Value(entry));
  return core::Value(teams);
}

}  // namespace citybattle
