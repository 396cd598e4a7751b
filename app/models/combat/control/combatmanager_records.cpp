// Battle control: the records that go up and come back (teams, losses,
// round results, rewards), the level table, and replays.
#include <cmath>
#include <optional>
#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/combat/battlelog.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/combat/diagnostics.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace combat {

namespace {

using records::attr;
using records::listOf;
using records::number;

// Does nothing when record is no table, so callers can write to a part such as a missing heroInfo
// without testing for it first.
void setField(const core::Value& record, std::string_view name, core::Value v) {
  if (record.isTable()) record.asTable().set(name, std::move(v));
}

// A hero or soldier template id of a stored record: a record whose id is
// no number is refused as a whole, as the by-name look-up did, rather than
// played with a hole in a team (a skill id goes through wholeOrRaise).
double templateId(const core::Value& id, const char* kind) {
  if (!id.isNumber()) core::raise(std::string("replay record: a ") + kind + " template id is no number");
  return id.asNumber();
}

// A null team gives a default result, so a side that has no current team can still be reported.
SideResult sideOf(const CombatTeam* team) {
  SideResult side;
  if (!team) return side;
  side.isOut = team->isOut;
  const std::size_t inRecord = listOf(records::field(team->info, "soldiers")).size();
  for (std::size_t i = 0; i < team->m_tSoldiers.size(); ++i) {
    const CombatSoldier& unit = *team->m_tSoldiers[i];
    // Counts only the stacks the record brought in. With 3 stacks in the record and 5 units on the
    // field, units 3 and 4 are left out, as is any unit marked as a summon.
    if (unit.isSummon || i >= inRecord) continue;
    // Counts are keyed by template id, so for two stacks of one template the later count is the
    // one kept.
    side.counts[unit.templateId()] = unit.count;
  }
  return side;
}

}  // namespace

// Builds one flat list: the team count, then per team its id, four hero attributes, the stack
// count and six attributes per stack. One team with two stacks gives 1 + 1 + 4 + 1 + 12 = 19
// values.
std::optional<std::vector<core::Value>> teamInfoFields(const std::vector<core::Value>& teams) {
  std::vector<core::Value> out{core::Value(static_cast<double>(teams.size()))};
  for (const core::Value& info : teams) {
    const core::Value hero = records::field(info, "heroInfo");
    // One team without a hero discards the whole list, so the caller cannot send half of it.
    if (!hero.isTable()) return std::nullopt;
    const core::Value heroAttrs = records::field(hero, "attributes");
    out.push_back(core::Value(number(info, "teamId")));
    for (const char* key : {"attack", "defence", "magic", "soldiers"}) out.push_back(core::Value(attr(heroAttrs, key)));
    const std::vector<core::Value> stacks = listOf(records::field(info, "soldiers"));
    out.push_back(core::Value(static_cast<double>(stacks.size())));
    for (const core::Value& stack : stacks) {
      const core::Value attrs = records::field(records::field(stack, "info"), "attributes");
      for (const char* key : {"attack", "defence", "speed", "hp", "dmgMin", "dmgMax"})
        out.push_back(core::Value(attr(attrs, key)));
    }
  }
  return out;
}

// The result goes first and the number of team blocks second. With result 0, a field that is not
// valid or no attacking army, that number is 0 and nothing follows it.
std::vector<core::Value> battleEndFields(const CombatField& f) {
  std::vector<core::Value> out{core::Value(f.m_nResult)};
  printInfo("combat battle result = %d", f.m_nResult);
  const CombatArmy* army = f.m_tAtkArmy.get();
  if (f.m_nResult == 0 || !f.CheckValid() || !army) {
    out.push_back(core::Value(0));
    printInfo("client combat team teamAmt =0");
    return out;
  }
  // One block per finished round, but no more than there are teams: in round 3 with 5 teams that
  // is 2. The max with 0 comes before the cast, since a negative number would turn into a huge
  // unsigned one.
  const std::size_t blocks =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(0, f.m_nCurRound - 1)), army->m_tTeamList.size());
  printInfo("client combat team teamAmt =%zu", blocks);
  out.push_back(core::Value(static_cast<double>(blocks)));
  for (std::size_t t = 0; t < blocks; ++t) {
    const CombatTeam& team = *army->m_tTeamList[t];
    const double teamId = number(team.info, "teamId");
    const std::vector<core::Value> stacks = listOf(records::field(team.info, "soldiers"));
    std::vector<core::Value> rows;
    // Units and recorded stacks are matched by index, so the loop stops at the shorter list.
    for (std::size_t i = 0; i < stacks.size() && i < team.m_tSoldiers.size(); ++i) {
      const CombatSoldier& unit = *team.m_tSoldiers[i];
      if (unit.isSummon) continue;
      // The loss is the recorded count minus what is left: a stack of 100 with 35 standing reports
      // 65 dead.
      const double dead = number(stacks[i], "count") - unit.count;
      rows.insert(rows.end(), {core::Value(unit.templateId()), core::Value(dead), core::Value(unit.initPos)});
      printInfo("combat team id =%s tmpl %s name %s dead %s", core::formatNumber(teamId).c_str(),
                core::formatNumber(unit.templateId()).c_str(),
                core::toDisplayText(records::field(unit.tmpl, "name")).c_str(), core::formatNumber(dead).c_str());
    }
    out.push_back(core::Value(teamId));
    // Each stack adds three values to rows (template, dead, position), so 6 values mean 2 rows.
    // The count is written ahead of the rows it describes.
    out.push_back(core::Value(static_cast<double>(rows.size() / 3)));
    out.insert(out.end(), rows.begin(), rows.end());
  }
  return out;
}

RoundResult clientRoundResult(CombatField& f) {
  RoundResult r;
  r.atk = sideOf(f.m_tAtkTeam.get());
  r.def = sideOf(f.m_tDefTeam.get());
  int index = 0;
  for (const auto& [tmpl, count] : r.atk.counts)
    printInfo("combat clt res team %d tmpl %s count %s", ++index, core::formatNumber(tmpl).c_str(),
              core::formatNumber(count).c_str());
  // The log lines are added only when the field gathers them; otherwise logs stays as RoundResult
  // sets it up.
  if (f.log().gathering()) r.logs = f.log().lines();
  return r;
}

// Reads in message order: player experience, a counted list of hero experience, protect, then
// counted drops of three numbers each. The reads go into locals one by one because the order of
// evaluation inside a nested call is not one to rely on.
core::Value readReward(native::QelNetMsg& m) {
  auto reward = core::Table::make();
  reward->set("playerExp", core::Value(m.ReadNumber()));
  auto exp = core::Table::make();
  const double n = m.ReadNumber();
  for (double i = 0; i < n; ++i) exp->push(core::Value(m.ReadNumber()));
  reward->set("exp", core::Value(exp));
  reward->set("protect", core::Value(m.ReadNumber()));
  auto drops = core::Table::make();
  const double d = m.ReadNumber();
  for (double i = 0; i < d; ++i) {
    const double type = m.ReadNumber();
    const double param = m.ReadNumber();
    const double amount = m.ReadNumber();
    drops->push(core::Value(core::Table::map({{core::Value("type"), core::Value(type)},
                                              {core::Value("param"), core::Value(param)},
                                              {core::Value("amount"), core::Value(amount)}})));
  }
  reward->set("drops", core::Value(drops));
  return core::Value(reward);
}

// Finds the entry with the highest playerLv that is not above level. With entries for 10, 20 and
// 30, level 25 gives the one for 20, and level 5 gives nothing.
std::optional<core::Value> CombatManager::levelEntry(double tmplId, double level) {
  const std::string file = "config/playerlevelmonster/" + core::formatNumber(tmplId);
  // A missing table gives nothing; one that does not read is logged by the
  // kit with its place.
  const core::Value table = app::readTableFile(app::gameFileReader(), file);
  if (!table.isTable()) {
    // A nil table means there is no such file, which is normal and stays quiet; any other value
    // that is no table is reported.
    if (!table.isNil()) printError("level table %s does not read", file.c_str());
    return std::nullopt;
  }
  // The first of equal playerLv wins: entries in list order, then the
  // other keys in the order the table holds them.
  std::optional<core::Value> best;
  double bestLv = 0;
  table.asTable().forEach([&](const core::Value&, const core::Value& entry) {
    if (!entry.isTable()) return;
    const double lv = number(entry, "playerLv");
    // The test of best lets the first fitting entry in even when its playerLv is 0 or less, which
    // bestLv's starting value of 0 would otherwise keep out.
    if (lv > level || (best && lv <= bestLv)) return;
    best = entry;
    bestLv = lv;
  });
  return best;
}

double CombatManager::PlayerLvMonsterHeroLv(double tmplId, double level) {
  std::optional<core::Value> entry = levelEntry(tmplId, level);
  return entry ? number(*entry, "heroLv") : 0;
}

// Raises a monster team to the player's level by writing into the tables of teamInfo, so whoever
// shares those tables sees the change. Without a fitting entry nothing is touched.
void CombatManager::ApplyPlayerLvMonster(core::Value& teamInfo, double tmplId, double level) {
  std::optional<core::Value> entry = levelEntry(tmplId, level);
  if (!entry || !teamInfo.isTable()) return;
  const double heroLv = number(*entry, "heroLv");
  const double soldierLv = number(*entry, "soldierLv");
  const double soldierAmt = number(*entry, "soldierAmt");
  const core::Value hero = records::field(teamInfo, "heroInfo");
  if (hero.isTable() && heroLv > 0) {
    setField(hero, "level", core::Value(heroLv));
    // Attributes depend on the level and are worked out again after it changes. Without the hero
    // manager the new level is set but the old attributes stay.
    if (core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>())
      setField(hero, "attributes",
               core::Value(heroes->GetHeroAttrs(0.0, number(records::field(hero, "template"), "tmplid"),
                                                number(hero, "star"), heroLv, false)));
  }
  core::Ref<soldier::SoldierManager> soldiers = getApp().managerIfAny<soldier::SoldierManager>();
  for (const core::Value& stack : listOf(records::field(teamInfo, "soldiers"))) {
    const core::Value info = records::field(stack, "info");
    setField(info, "level", core::Value(soldierLv));
    if (soldiers)
      setField(info, "attributes",
               core::Value(soldiers->GetSoldierAttrs(number(records::field(info, "template"), "tmplid"),
                                                     number(info, "star"), soldierLv, false)));
    // Every stack gets the same count from the level entry, whatever its record said.
    setField(stack, "count", core::Value(soldierAmt));
  }
  // Must stay last: the fight power is worked out from the levels, attributes and counts written
  // above.
  if (soldiers) setField(teamInfo, "fightPower", core::Value(soldiers->GetTeamInfoFightPower(teamInfo)));
}

// Rebuilds a battle from its stored record without making it current. A template id of the wrong
// kind raises an error out of this method, before any manager state has changed.
std::shared_ptr<CombatField> CombatManager::BuildFieldFromCamera(const core::Value& record, CameraField how) {
  std::shared_ptr<CombatField> f = newField(how.gather, how.animate);
  setRulesAndSource(*f, number(record, "source"));
  setMapOf(*f, number(record, "fieldId"));
  f->m_fMaxTime = number(record, "maxTime");
  f->m_protect = number(record, "protect");
  core::Ref<hero::HeroManager> heroes = getApp().managerIfAny<hero::HeroManager>();
  core::Ref<soldier::SoldierManager> soldiers = getApp().managerIfAny<soldier::SoldierManager>();
  core::Ref<skill::SkillManager> skills = getApp().managerIfAny<skill::SkillManager>();
  // Replaces each skill's template id by the template itself. An owner without a list gets an
  // empty one, so later readers find a table. Without the skill manager the template becomes nil.
  auto skillList = [&](const core::Value& owner, const char* key) {
    core::Value list = records::field(owner, key);
    if (!list.isTable()) {
      list = core::Value(core::Table::make());
      setField(owner, key, list);
    }
    for (const core::Value& s : listOf(list)) {
      const core::Value id = records::field(s, "template");
      setField(s, "template",
               skills ? skill::templateValue(
                            skills->GetSkillTmpl(core::wholeOrRaise<int>(id, "replay record: a skill template id")))
                      : core::Value());
    }
  };
  auto army = [&](const char* key) {
    std::vector<std::shared_ptr<CombatTeam>> teams;
    for (const core::Value& stored : listOf(records::field(record, key))) {
      // The work is done on a copy because ids are overwritten with templates below. The stored
      // record has to keep its ids, or a second replay would fail in templateId.
      core::Value copy = records::copy(stored);
      const core::Value hero = records::field(copy, "heroInfo");
      const core::Value heroId = records::field(hero, "template");
      setField(hero, "template", heroes ? heroes->GetHeroTemplate(templateId(heroId, "hero")) : core::Value());
      skillList(hero, "skills");
      for (const core::Value& stack : listOf(records::field(copy, "soldiers"))) {
        const core::Value info = records::field(stack, "info");
        const core::Value soldierId = records::field(info, "template");
        // templateId is reached only when the soldier manager exists; without it the template is
        // set to nil and the id is not checked.
        setField(info, "template",
                 soldiers ? soldiers->GetSoldierTemplate(templateId(soldierId, "soldier")) : core::Value());
        skillList(info, "skills");
      }
      for (const core::Value& weapon : listOf(records::field(copy, "weapons"))) skillList(weapon, "skills");
      teams.push_back(CombatTeam::create(copy, f->GetLogFunc()));
    }
    return std::make_shared<CombatArmy>(std::move(teams));
  };
  // A live battle is filled in the same order: the defending army at the start message, the
  // attacking one after the upload.
  f->SetDefArmy(army("defTeam"));
  f->SetAtkArmy(army("atkTeam"));
  f->SetRandomSeed(Random::seedFrom(number(record, "seed")));
  // Marks the field as not synchronised; CombatResult then pushes no map position when the replay
  // is left.
  f->m_bSyncRecord = false;
  // The reward is already known from the record, so it is filled in at once. It carries isDefence,
  // which readReward does not set.
  f->m_tReward = core::Value(core::Table::map({{core::Value("playerExp"), records::field(record, "playerExp")},
                                               {core::Value("exp"), records::field(record, "exp")},
                                               {core::Value("drops"), records::field(record, "drops")},
                                               {core::Value("isDefence"), records::field(record, "isDefence")}}));
  return f;
}

bool CombatManager::PlayReplayThen(const core::Value& record, std::function<void()> then) {
  // The callback is set only once the replay is playing, so a failed attempt leaves an earlier
  // callback in place. CombatResult later runs the new one, which calls then.
  if (!core::guarded([&] { PlayCombatCamera(record); }) || !field) return false;
  callback = core::Value(core::function([then = std::move(then)](core::Args) {
    if (then) then();
    return core::Value();
  }));
  return true;
}

void CombatManager::PlayCombatCamera(const core::Value& record) {
  std::string dump;
  for (const std::string& line : dumpLines(record, core::Value("cameraItem"), core::Value(20))) dump += "\n" + line;
  printInfo("PlayCombatCamera cameraItem:%s", dump.c_str());
  // The field is built before anything is swapped, so an error from a bad record leaves the
  // current battle as it was.
  std::shared_ptr<CombatField> f = BuildFieldFromCamera(record);
  f->isCamera = true;
  makeCurrent(std::move(f));
  // The scene changes last, when the replay is already the current field and marked as a camera
  // field.
  app::TransitionUtil::TransitionScene(kDoor, kCombatScene);
}

}  // namespace combat
