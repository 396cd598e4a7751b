/*
 * Provides a battle small enough to drive by hand for code that works on buffs. The field parses
 * records from texts the test supplies, runs timers from two queues as the test steps its clock,
 * and keeps the log that its units and generator write to. Units answer from plain members the
 * test sets and note each effect or order in vectors it can read afterwards. Units do not register
 * themselves, so a test assigns the field's heroes and soldiers itself, and the field must outlive
 * its units because they hold pointers to it and its log.
 */
#pragma once
// Fakes for buff and skill tests: a field with both timer queues, a seeded
// generator, a battle log and records written as table-file texts, and a
// unit that notes what its buffs made it do.

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/models/buff/buffmanager.hpp"
#include "app/models/combat/battlelog.hpp"
#include "app/models/combat/buff/buffeffect.hpp"
#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/buff/buffowner.hpp"
#include "app/models/combat/buff/bufftrigger.hpp"
#include "app/models/combat/buff/stackunit.hpp"
#include "app/models/combat/random.hpp"
#include "app/models/combat/tinytimer.hpp"
#include "core/format.hpp"
#include "core/table.hpp"

namespace combat::fakes {

class FakeField : public BuffField {
 public:
  FakeField() {
    // Both getters capture this field, so a copy of them would still read this field's records.
    m_BuffGetter = {[this](double id) { return record(buff::RecordKind::Effect, id); },
                    [this](double id) { return record(buff::RecordKind::Trigger, id); }};
  }

  // Records as the table files write them.
  void effect(double id, const std::string& text) {
    files_[buff::effectFileName(id)] = text;
    // The parsed records are dropped whenever a text changes, so a test can replace a record
    // midway and the next lookup reads the new text.
    read_.clear();
  }
  void trigger(double id, const std::string& text) {
    files_[buff::triggerFileName(id)] = text;
    read_.clear();
  }
  // A permanent effect of a kind; params go after its life.
  void kindEffect(double id, int kind, const std::string& params = "") {
    // kindEffect(7, 3, "a = 1") writes { tmplid = 7, type = 3, params = { lifebase = -1, a = 1 }
    // }. The params text is pasted in unchecked, so it must be valid table source without a
    // leading comma.
    effect(id, "{ tmplid = " + core::formatNumber(id) + ", type = " + std::to_string(kind) +
                   ", params = { lifebase = -1" + (params.empty() ? "" : ", " + params) + " } }");
  }
  // A handler's verdict on one call for an effect of record id, without
  // the effect's lifecycle.
  bool verdict(const BuffHandler& handler, double id, BuffOwner& on, BuffOwner* from,
               TRIG_TYPE kind = TRIG_TYPE::EFFECT) {
    const core::Value tmpl = m_BuffGetter.GetEffectTmpl(id);
    // The record comes from the field of the unit the effect sits on, or is built on the spot when
    // that unit has none. The effect is a local that ends with this call, so a handler tried this
    // way must not hold on to it.
    BuffEffect made(on.field ? on.field->EffectRecordOf(tmpl) : std::make_shared<const EffectRecord>(tmpl), 1, on, from,
                    &log);
    return handler(made, kind);
  }

  double CombatTime() const override { return frameTime; }
  double CombatLogicTime() const override { return logicTime; }

  TimerRef AddTimer(double startTime, TimerCall callBack, double callAmt, double interval) override {
    // Timers of both queues draw on the one key holder. The caller keeps the returned reference,
    // since removing or updating a timer needs it, and must use the calls of the same queue.
    TimerRef t = TinyTimer::Create(startTime, std::move(callBack), callAmt, interval, keys);
    frameQueue.pushData(t);
    return t;
  }
  void RemoveTimer(const TimerRef& timer) override { frameQueue.popElement(timer); }
  void UpdateTimer(const TimerRef& timer) override { frameQueue.changeElement(timer); }
  TimerRef AddLogicTimer(double startTime, TimerCall callBack, double callAmt, double interval) override {
    TimerRef t = TinyTimer::Create(startTime, std::move(callBack), callAmt, interval, keys);
    logicQueue.pushData(t);
    return t;
  }
  void RemoveLogicTimer(const TimerRef& timer) override { logicQueue.popElement(timer); }
  void UpdateLogicTimer(const TimerRef& timer) override { logicQueue.changeElement(timer); }

  Random& GetRandom() override { return random; }

  BuffOwner* TeamHero(bool isDefend) override { return isDefend ? defHero : atkHero; }
  OwnerList TeamSoldiers(bool isDefend) override { return isDefend ? defSoldiers : atkSoldiers; }

  bool HasScene() const override { return scene; }
  void PlayFieldEffect(int effectId, const Point& position, int zOrderMode) override {
    fieldEffects.push_back(core::strprintf("%d@%g,%g/%d", effectId, position.x, position.y, zOrderMode));
  }
  struct Launch {
    Point start, target;
    bool flip;
    std::optional<double> fixDuration;
  };
  void LaunchProjectile(const Point& start, const Point& target, const skill::ProjectileTmpl&, bool flip,
                        TimerCall arrive, std::optional<double> fixDuration) override {
    launches.push_back({start, target, flip, fixDuration});
    // Without a fixed duration the flight lasts 0.1 * distance / 150 seconds, whatever the
    // projectile's template says. An offset of 300 by 400 is a distance of 500, or 0.333 s, so it
    // arrives 333 ms after the current frame time. The arrival is a one-shot timer on the frame
    // queue, so it needs further steps to happen.
    const double dx = target.x - start.x, dy = target.y - start.y;
    const double d = fixDuration ? *fixDuration : 0.1 * std::sqrt(dx * dx + dy * dy) / 150;
    AddTimer(frameTime + std::floor(d * 1000), std::move(arrive), 1, 1);
  }

  const BuffHandleTable* BuffHandlers() const override { return &handlers; }
  const SkillKindTables* SkillKinds() const override { return kinds; }
  void ShapeChange() override { ++shapeChanges; }

  // One fixed step: both clocks move to floor(frame / 30 s), and each queue
  // is passed at its clock and at its clock + 1 ms.
  void step() {
    // The time is worked out from the frame number and not summed, so rounding does not pile up:
    // frames 1 and 2 fall at 33 and 66 ms, and frame 30 at 1000, not 990. The clocks themselves do
    // not move for the + 1 passes, so a callback run there still reads the step's own time.
    ++frame;
    frameTime = std::floor(frame * (1.0 / 30.0) * 1000);
    logicTime = frameTime;
    triggerTinyTimer(frameQueue, frameTime);
    triggerTinyTimer(logicQueue, logicTime);
    triggerTinyTimer(frameQueue, frameTime + 1);
    triggerTinyTimer(logicQueue, logicTime + 1);
  }
  // Steps until the logic clock reaches ms.
  void runTo(double ms) {
    while (logicTime < ms) step();
  }
  // The logic queue passed at the current clock, as the step's passes do.
  void passLogic() {
    // Neither clock moves and the frame queue is left alone, so this suits timers a test has just
    // added to the logic queue.
    triggerTinyTimer(logicQueue, logicTime);
    triggerTinyTimer(logicQueue, logicTime + 1);
  }

  // Gathered lines without their site prefix.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const std::string& l : log.lines()) out.emplace_back(withoutLocation(l));
    return out;
  }
  // How many gathered lines equal text.
  int count(const std::string& text) const {
    int n = 0;
    // The whole line must match, so text that is only part of a line does not count.
    for (const std::string& l : lines()) n += l == text;
    return n;
  }
  // Lines of the generator's draws.
  int draws() const {
    // Draws are told by the generator's site prefix as it reads now; changing that site text
    // midway would leave earlier draws uncounted.
    int n = 0;
    for (const std::string& l : log.lines())
      n += l.rfind("[" + std::string(log.siteText(LogSite::RandomNum)) + "]", 0) == 0;
    return n;
  }

  // Declared before the generator, which takes its address: members are built in order and
  // destroyed in reverse, so the log outlives it.
  BattleLog log;
  Random random{&log};
  TimerKeyHolder keys;
  TimerQueue frameQueue, logicQueue;
  int frame = 0;
  double frameTime = 0, logicTime = 0;
  BuffHandleTable handlers;
  // This pointer and the unit pointers below are borrowed. The test owns what they point to and
  // must keep it alive while the field is in use.
  const SkillKindTables* kinds = nullptr;
  BuffOwner* atkHero = nullptr;
  BuffOwner* defHero = nullptr;
  std::vector<BuffOwner*> atkSoldiers, defSoldiers;
  bool scene = false;
  std::vector<std::string> fieldEffects;
  std::vector<Launch> launches;
  int shapeChanges = 0;

 private:
  // Read once, as the buff manager keeps them.
  core::Value record(buff::RecordKind kind, double id) {
    // The file name serves as the key for both maps. What the reader returns for an id without a
    // text is kept as well, until effect() or trigger() clears the parsed records.
    const std::string name = kind == buff::RecordKind::Effect ? buff::effectFileName(id) : buff::triggerFileName(id);
    if (const auto it = read_.find(name); it != read_.end()) return it->second;
    return read_[name] = buff::readBuffRecord(
               [this](std::string_view name) -> std::optional<std::string> {
                 const auto it = files_.find(std::string(name));
                 if (it == files_.end()) return std::nullopt;
                 return it->second;
               },
               kind, id);
  }
  std::map<std::string, std::string> files_;
  std::map<std::string, core::Value> read_;
};

class FakeUnit : public BuffOwner {
 public:
  // The field's log goes to the base class, so what a unit's buffs write lands among the lines the
  // field counts.
  FakeUnit(FakeField& f, int type, double unitId, bool defending = false) : BuffOwner(type, &f.log) {
    field = &f;
    id = unitId;
    isDefend = defending;
  }

  // A switch of its own, not derived from the map, so a unit can claim to have attributes while
  // the map is empty, or the reverse.
  bool HasAttributes() const override { return withAttributes; }
  std::optional<double> GetAttribute(std::string_view name) const override {
    // A name never set gives nullopt and not 0, which lets callers tell the two apart. Setting a
    // name to nullopt erases it and brings that state back.
    const auto it = attributes.find(std::string(name));
    if (it == attributes.end()) return std::nullopt;
    return it->second;
  }
  void SetAttribute(std::string_view name, std::optional<double> value) override {
    if (value)
      attributes[std::string(name)] = *value;
    else
      attributes.erase(std::string(name));
  }
  int TemplateRace() const override { return race; }
  double Count() const override { return count; }
  double InitCount() const override { return initCount; }
  std::optional<Point> GetPosition() const override { return position; }
  // Calls are kept as short texts in order of arrival, plays, loops and stops together: animation
  // 5 at anchor 2 reads "play 5@2".
  void PlayEffect(int anima, int anchor) override { shown.push_back(core::strprintf("play %d@%d", anima, anchor)); }
  void PlayLoopEffect(int anima, int anchor, double tmplid) override {
    shown.push_back(core::strprintf("loop %d@%d for %g", anima, anchor, tmplid));
  }
  void StopLoopEffect(int anima, double tmplid) override {
    shown.push_back(core::strprintf("stop %d for %g", anima, tmplid));
  }
  void OnBuffChange() override { ++buffChanges; }

  bool withAttributes = true;
  std::map<std::string, double> attributes;
  int race = 0;
  double count = 0, initCount = 0;
  std::optional<Point> position;
  std::vector<std::string> shown;
  int buffChanges = 0;
};

// A stack on a hex of its own: 10 of 10 soldiers of one soldier type,
// taunting the soldier types in marks up to their range. It notes the hit
// points it is given, the statuses it enters, the texts floated over it and
// the copies it summons.
class FakeStack : public FakeUnit, public StackUnit {
 public:
  FakeStack(FakeField& f, double unitId, bool defending, std::optional<Hex> at = std::nullopt, double type = 1)
      : FakeUnit(f, CombatEnum::SOLDIER, unitId, defending), coord(at) {
    // These two belong to the base class, so they can be set only in the body, after the base is
    // built.
    count = initCount = 10;
    tmpl = core::Value(
        core::Table::map({{core::Value("tmplid"), core::Value(101)}, {core::Value("type"), core::Value(type)}}));
  }

  // Hit points.
  void Damage(double amount, bool critical, bool) override {
    // Damage is only noted. Neither count nor hit points drop, so a test that needs losses or a
    // death sets count itself.
    damages.push_back(amount);
    criticals.push_back(critical);
  }
  bool CanBeKill(double amount) const override {
    const auto each = attributes.find("hp");
    // Total health is count times the hp attribute plus the front soldier's hit points. With 10
    // soldiers at 20 each and 100 in front that is 300, so 300 kills and 299 does not. Without the
    // attribute only the front's points count.
    return count * (each == attributes.end() ? 0 : each->second) + hp <= amount;
  }
  // A living stack qualifies at once; a dead one needs a death tile that no other soldier has
  // taken.
  bool Revivable() const override { return Alive() || (deadTile && !deadTile->m_tSoldier); }
  double FrontHp() const override { return hp; }
  void SetFrontHp(double v) override { hp = v; }
  void SetInitCount(double v) override { initCount = v; }
  void AddRevive(double amount) override { revive += amount; }
  std::optional<double> DamageTaken() const override { return taken; }
  std::optional<double> DamageDealt() const override { return dealt; }
  void SetDamageTaken(double v) override { taken = v; }
  void SetDamageDealt(double v) override { dealt = v; }

  std::optional<double> FinalAttribute(std::string_view name) const override {
    // Final values have a map of their own, so a change made through SetAttribute does not show
    // here unless the test sets it too.
    const auto it = finals.find(std::string(name));
    if (it == finals.end()) return std::nullopt;
    return it->second;
  }
  core::Value TemplateRecord() const override { return tmpl; }
  double InfoLevel() const override { return level; }
  double UnitStar() const override { return 1; }

  // The map and status.
  bool isDefend() const override { return BuffOwner::isDefend; }
  bool isFly() const override { return false; }
  int baseRange() const override { return base; }
  bool Alive() const override { return count > 0; }
  bool IsDead() const override { return count <= 0; }
  bool IsConfused() const override { return false; }
  // Its own hex, else its tile's.
  std::optional<Hex> TileCoord() const override { return coord ? coord : StackUnit::TileCoord(); }
  HexTile* DeathTile() const override { return deadTile; }
  int Status() const override { return statuses.empty() ? -1 : statuses.back(); }
  void SwitchStatus(int status, double) override { statuses.push_back(status); }
  bool MoveOnto(HexTile& to) override {
    // The tile is asked first, and a refusal leaves the stack's own tile pointer as it was.
    if (!to.SetSoldier(this)) return false;
    tile = &to;
    return true;
  }
  BuffOwner* FindMoveTarget() override { return moveTarget; }
  void ShapeChange() override { ++shapeChanges; }
  bool IsMarked(double type, double range) const override {
    // The range is inclusive: a mark of 3 on a type covers 3 but not 4, and a type without an
    // entry is never marked.
    const auto it = marks.find(type);
    return it != marks.end() && it->second >= range;
  }

  std::vector<CombatSkill*> UnitSkills() override { return skills; }
  CombatSkill* FirstNormalSkill() const override { return nullptr; }
  void FloatText(const std::string& text) override { floats.push_back(text); }

  // Only the flag is real. MarkSummon sets it and drops both its arguments, so the count here
  // stays 0.
  SummonMarks Summoned() const override { return {summon, 0, std::nullopt}; }
  void MarkSummon(double, double) override { summon = true; }
  // No unit is made; the request is noted with its count, side and tile, and a test checks those.
  void SummonCopy(double n, bool side, HexTile* at) override { summons.push_back({n, side, at}); }

  struct Summon {
    double count;
    bool isDefend;
    HexTile* tile;
  };
  std::optional<Hex> coord;
  core::Value tmpl;
  int base = 1;
  bool summon = false;
  double hp = 100, level = 1, revive = 0;
  std::optional<double> taken, dealt;
  std::map<std::string, double> finals;
  HexTile* deadTile = nullptr;
  BuffOwner* moveTarget = nullptr;
  std::map<double, double> marks;  // soldier type -> mark range
  std::vector<int> statuses;
  int shapeChanges = 0;
  std::vector<CombatSkill*> skills;
  std::vector<double> damages;
  std::vector<bool> criticals;
  std::vector<std::string> floats;
  std::vector<Summon> summons;
};

}  // namespace combat::fakes
