/*
 * Sets up a battle field with one team on each side, starts its round and steps it by hand, making
 * the casts held in the field's record at their frames. CombatExample does the set-up in order:
 * templates, map, armies, PrepareCombat, record, StartCombat, and last the RecordedRound. The
 * field is the shared state: CombatToFrame advances it, ApplyFrame reads m_tRecord for each frame
 * passed, and AppendFrameRecord adds to that same table between runs. A failed set-up raises,
 * while a cast that cannot be made is logged and the round goes on.
 */
#include "editor/testcase/combatexample.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/control/combatmapmanager.hpp"
#include "app/models/combat/field/combathero.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combat/field/gametemplates.hpp"
#include "app/models/combat/spell/spellmanager.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/editor/editor.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace testcase {
namespace {

namespace records = combat::records;

constexpr int kMapId = 1001;
constexpr double kTeamTmplId = 1002;

// Target type 0 names a stack by its id, which ApplyFrame looks up in the two teams.
core::Value unitCast(double spellIndex, double unitId) {
  return core::Table::map({{core::Value("spellindex"), core::Value(spellIndex)},
                           {core::Value("target"), core::Table::map({{core::Value("type"), core::Value(0)},
                                                                     {core::Value("id"), core::Value(unitId)}})}});
}

// Target type 1 names a tile by its three hex coordinates. In the example casts they add up to 0:
// 7 + 1 - 8 and 6 + 3 - 9.
core::Value tileCast(double spellIndex, double q, double r, double s) {
  const core::Value hex = core::Table::map(
      {{core::Value("q"), core::Value(q)}, {core::Value("r"), core::Value(r)}, {core::Value("s"), core::Value(s)}});
  return core::Table::map(
      {{core::Value("spellindex"), core::Value(spellIndex)},
       {core::Value("target"), core::Table::map({{core::Value("type"), core::Value(1)}, {core::Value("hex"), hex}})}});
}

// The hero's spells of a team record's "spells" ids, each at its starting
// level; ids without a spell record are logged and left out.
std::vector<std::shared_ptr<combat::CombatSpell>> teamSpells(app::MyApp& a, const core::Value& teamRecord,
                                                             combat::BuffOwner* hero) {
  std::vector<std::shared_ptr<combat::CombatSpell>> spells;
  const std::vector<core::Value> ids = records::listOf(records::field(teamRecord, "spells"));
  if (ids.empty() || !hero) return spells;
  spell::SpellManager& manager = *a.manager<spell::SpellManager>();
  for (const core::Value& id : ids) {
    // An id that is not a number never reaches the manager; Create is given nil in place of a
    // record.
    const core::Value tmpl = id.isNumber() ? manager.GetSpellTmpl(id.asNumber()) : core::Value();
    auto made = combat::CombatSpell::Create(tmpl, hero, records::number(tmpl, "initlevel", 1));
    if (!made) {
      core::printInfo("example battle: spell %s has no record, left out", core::toDisplayText(id).c_str());
      continue;
    }
    // Counts the spells made, not the ids read: if the second of three ids is left out, the third
    // one's spell gets index 2. The index is thus the list position plus one, which is how
    // ApplyFrame finds a spell.
    made->index = static_cast<int>(spells.size()) + 1;
    spells.push_back(std::move(made));
  }
  return spells;
}

}  // namespace

// The field is held by reference and must outlive this object. Counting starts at the field's
// present frame, so a cast recorded at or before that frame is not made.
RecordedRound::RecordedRound(combat::CombatField& field, std::vector<std::shared_ptr<combat::CombatSpell>> spells)
    : m_field(field), m_spells(std::move(spells)), m_appliedFrame(field.m_nCurFrame) {}

// A negative frame switches off the frame condition, so the loop runs on until the round is over.
// A frame that has already been applied makes the call return without an update.
void RecordedRound::CombatToFrame(double frame) {
  // A round ends by its time limit; the bound covers the opening pause and
  // entry skills as the field's own run bounds them.
  const double maxUpdates = (2 + 60 + std::max(0.0, m_field.m_fMaxTime)) * 30 + 30;
  double updates = 0;
  while (m_field.m_nFieldStatus == combat::COMBAT && !m_field.m_bCombatEnd && (frame < 0 || m_appliedFrame < frame)) {
    // An infinite limit would make the bound infinite too, and the count could never pass it, so a
    // limit that is not finite raises before any update.
    if (!std::isfinite(m_field.m_fMaxTime) || ++updates > maxUpdates)
      core::raise("example battle: the round does not end");
    // While m_nCurFrame stands still, the inner loop has nothing to do. Casts come after the
    // update that reached their frame, and if the frame moved by more than one, each frame in
    // between is still looked up.
    m_field.Update(combat::FIELD_CONFIG::UPDATE_DT);
    // One step per call past the opening pause; each frame stepped gets its cast.
    while (m_appliedFrame < m_field.m_nCurFrame) ApplyFrame(++m_appliedFrame);
  }
}

void RecordedRound::AppendFrameRecord(const core::Value& entries) {
  if (!entries.isTable()) return;
  // ApplyFrame reads the record from the field afresh for each frame, so a table created here is
  // seen by the next step.
  if (!m_field.m_tRecord.isTable()) m_field.m_tRecord = core::Value(core::Table::make());
  core::Table& record = m_field.m_tRecord.asTable();
  // By ascending frame, so the same entries always give the same record.
  std::vector<std::pair<double, core::Value>> added;
  entries.asTable().forEach([&](const core::Value& key, const core::Value& cast) {
    // Entries whose key is not a number are passed over without a log line.
    if (key.isNumber() && !cast.isNil()) added.emplace_back(key.asNumber(), cast);
  });
  std::sort(added.begin(), added.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [frame, cast] : added) {
    if (!record.get(core::Value(frame)).isNil()) {
      core::printInfo("record frame %s already holds a cast, the appended one is dropped",
                      core::formatNumber(frame).c_str());
      continue;
    }
    // An entry for a frame already applied is stored but not cast, since m_appliedFrame only moves
    // forward.
    record.set(core::Value(frame), cast);
  }
}

void RecordedRound::ApplyFrame(double frame) {
  if (!m_field.m_tRecord.isTable()) return;
  const core::Value cast = m_field.m_tRecord.asTable().get(core::Value(frame));
  if (cast.isNil()) return;
  const std::string at = "record frame " + core::formatNumber(frame);
  // Records number spells from 1, so spellindex 2 reads m_spells[1]. The range keeps the
  // subtraction below inside the list; with no spells it is 1 to 0, which no number meets, and the
  // cast is skipped.
  const std::optional<std::size_t> index =
      core::wholeIn<std::size_t>(records::field(cast, "spellindex"), {1, m_spells.size()});
  if (!index) {
    core::printInfo("%s: the hero has no spell %s, skipped", at.c_str(),
                    core::toDisplayText(records::field(cast, "spellindex")).c_str());
    return;
  }
  combat::CombatSpell& spell = *m_spells[*index - 1];
  const core::Value target = records::field(cast, "target");
  // The default of 0 makes a cast without a type count as aimed at a stack.
  if (records::number(target, "type", 0) == 0) {
    const core::Value id = records::field(target, "id");
    combat::CombatSoldier* stack = nullptr;
    // The attacking team is searched first, so its stack wins if both teams hold one with the same
    // id.
    if (const std::optional<int> stackId = core::wholeIn<int>(id))
      for (combat::CombatTeam* team : {m_field.m_tAtkTeam.get(), m_field.m_tDefTeam.get()})
        if (!stack && team) stack = team->GetSoldierByID(*stackId);
    if (!stack) {
      core::printInfo("%s: no stack %s, skipped", at.c_str(), core::toDisplayText(id).c_str());
      return;
    }
    spell.Use(stack);
    return;
  }
  const core::Value hex = records::field(target, "hex");
  const core::Value q = records::field(hex, "q"), r = records::field(hex, "r"), s = records::field(hex, "s");
  if (!q.isNumber() || !r.isNumber() || !s.isNumber()) {
    core::printInfo("%s: no tile named, skipped", at.c_str());
    return;
  }
  const combat::Hex coord(q.asNumber(), r.asNumber(), s.asNumber());
  // A field without a map gives a null tile and ends in the same log line as a tile off the map.
  combat::HexTile* tile = m_field.m_tMap ? m_field.m_tMap->tileAt(coord) : nullptr;
  // The map's hash reads q and r only: a tile found must also match s.
  if (!tile || !(tile->m_tCoord == coord)) {
    core::printInfo("%s: tile (%.1f, %.1f, %.1f) is not on the map, skipped", at.c_str(), coord.q, coord.r, coord.s);
    return;
  }
  spell.Use(tile);
}

// Both casts are spell 1 on stack 1, and both fall within CombatExample's first run, which goes up
// to frame 42.
core::Value ExampleRecord() {
  return core::Table::map({{core::Value(27), unitCast(1, 1)}, {core::Value(42), unitCast(1, 1)}});
}

// Both casts are spell 2 on a tile. The run to frame 112 can reach the one at 104; the one at 122
// is left to the run to the round's end.
core::Value ExampleAppendedRecord() {
  return core::Table::map({{core::Value(104), tileCast(2, 7, 1, -8)}, {core::Value(122), tileCast(2, 6, 3, -9)}});
}

void CombatExample() {
  app::MyApp* a = app::AppStatic;
  if (!a) core::raise("example battle: no app object");
  // The editor's work folder joins the search paths when its folders are
  // first asked for; team record 1002 is kept there.
  a->managerIfAny<editor::Editor>();

  combat::CombatField field(false);
  field.SetTemplates(combat::gameTemplates(*a));

  const core::Value mapRecord = a->manager<combat::CombatMapManager>()->GetMapTemplate(kMapId);
  if (!mapRecord.isTable()) core::raise("example battle: battle map " + std::to_string(kMapId) + " has no record");
  field.SetMap(std::make_shared<combat::CombatMap>(kMapId, mapRecord));

  combatteam::CombatTeamMgr& teams = *a->manager<combatteam::CombatTeamMgr>();
  // The record itself is kept only for its "spells" ids; the info made from the same id is what
  // CombatTeam::create takes.
  const core::Value tmplRecord = teams.GetTeamTemplate(kTeamTmplId);
  const core::Value tmplInfo = teams.GetTeamInfoByTmpl(core::Value(kTeamTmplId));
  if (!tmplInfo.isTable())
    core::raise("example battle: team record " + core::formatNumber(kTeamTmplId) + " gives no team");

  // The player's current team; where nobody has signed in, the team record
  // stands in for it, with its spells.
  core::Value atkInfo;
  if (const std::optional<combatteam::TeamData> data = teams.GetTeamData())
    atkInfo = teams.GetTeamInfoByData(data->teamId);
  const bool playerTeam = atkInfo.isTable();
  if (!playerTeam) {
    core::printInfo("example battle: the player has no team, team record %s attacks",
                    core::formatNumber(kTeamTmplId).c_str());
    atkInfo = teams.GetTeamInfoByTmpl(core::Value(kTeamTmplId));
  }

  auto atk = combat::CombatTeam::create(atkInfo, field.GetLogFunc());
  auto def = combat::CombatTeam::create(tmplInfo, field.GetLogFunc());
  // The field's round is fought by the front team of each army.
  field.SetAtkArmy(std::make_shared<combat::CombatArmy>(std::vector<std::shared_ptr<combat::CombatTeam>>{atk}));
  field.SetDefArmy(std::make_shared<combat::CombatArmy>(std::vector<std::shared_ptr<combat::CombatTeam>>{def}));
  field.PrepareCombat();
  // Must be in place before the stepping reaches frame 27, or the first cast is missed.
  field.SetRecord(ExampleRecord());

  field.StartCombat(false);
  // CombatToFrame does nothing outside COMBAT status, so without this check a round that never
  // started would go on to print a result.
  if (field.m_nFieldStatus != combat::COMBAT) core::raise("example battle: the round did not start");
  // Declared after the field it refers to, so it is destroyed first. A player's own team passes
  // nil for the record, which gives an empty spell list: the recorded casts are then logged and
  // skipped.
  RecordedRound round(field, teamSpells(*a, playerTeam ? core::Value() : tmplRecord, field.GetTeamHero(false)));
  round.CombatToFrame(42);
  // The round stands at frame 42 unless it ended sooner, so the added frames 104 and 122 still lie
  // ahead.
  round.AppendFrameRecord(ExampleAppendedRecord());
  round.CombatToFrame(112);
  round.CombatToFrame(-1);

  core::printInfo("战斗结果：%.1f", static_cast<double>(field.m_nResult));
  if (field.m_tAtkTeam)
    for (const auto& stack : field.m_tAtkTeam->m_tSoldiers)
      core::printInfo("soldier %.1f count: %.1f", stack->templateId(), stack->count);
}

}  // namespace testcase
