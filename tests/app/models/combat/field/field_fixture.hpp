/*
 * Turns short record texts into a battle that a test can step by hand. A test registers skills and
 * buff records in the template source, wraps skills with skillEntry, describes stacks with
 * StackSpec, and passes the results of teamInfo to Battle::armies. PrepareCombat and StartCombat
 * come after that, because the teams must be set before the round opens. An animated round then
 * moves on through Update or FakeScheduler::frame, while a headless one runs to its end inside
 * StartCombat. The fakes of the scene and the control keep what they were told in order, so a test
 * can compare sequences.
 */
#pragma once
// Battles built in memory: a template source of a few records, team
// records, map 1001, and fakes of the scene and the scheduler.

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/controls/common/serialize.hpp"
#include "app/models/buff/buffmanager.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combathero.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/combat/skill/skillkinds.hpp"
#include "app/models/combat/templates.hpp"
#include "core/format.hpp"
#include "core/table.hpp"

namespace combat::fieldtest {

// The path is relative to GAME_SOURCE_DIR, so the result doesn't depend on the working directory.
// The file is opened and parsed again on each call.
inline core::Value readSource(const std::string& path) {
  std::ifstream in(std::string(GAME_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return app::Serialize::unserialize(text.str());
}

inline core::Value parse(const std::string& text) { return app::Serialize::unserialize(text); }

// Tests fill the public maps directly or through addSkill, effect and trigger. Lookups by
// operator[] don't fail for an unknown id: they add a default-constructed entry and return it.
// GetSkillTmpl uses find instead, so an unknown skill gives null and leaves the map as it was.
class FakeTemplates : public FieldTemplates {
 public:
  core::Value GetSoldierTemplate(double id) override { return soldiers[id]; }
  std::vector<std::pair<int, int>> GetSoldierActiveSkills(double id, double) override { return activeSkills[id]; }
  // The last two arguments are ignored, so an id has one set of attributes whatever the caller
  // passes.
  core::Value GetSoldierAttrs(double id, double, double) override { return records::copy(attrs[id]); }
  core::Ref<const skill::SkillTmpl> GetSkillTmpl(int id) override {
    auto it = skills.find(id);
    return it == skills.end() ? nullptr : it->second;
  }
  core::Value GetProjectileTmpl(double id) override {
    // Projectiles are the exception among the records here: they come from the game's own config
    // files, so the id must exist there.
    return readSource("config/projectiles/" + core::formatNumber(id));
  }
  core::Value GetEffectTmpl(double id) override { return effects[id]; }
  core::Value GetTriggerTmpl(double id) override { return triggers[id]; }

  // A skill from its record text ("{id = 1, type = 0, ...}"); without a
  // usage it gets the stand-in usage kind (done after anilength).
  core::Ref<const skill::SkillTmpl> addSkill(int id, const std::string& text) {
    core::Value record = parse(text);
    // The default has to be in place before InitTemplate and fromRecord read the record. Its type
    // 99 is the key under which standInKinds registers its usage, and a usage given in the text is
    // left alone.
    if (record.asTable().get("usage").isNil()) record.asTable().set("usage", parse("{type = 99}"));
    InitTemplate(record);
    core::Ref<const skill::SkillTmpl> t = skill::SkillTmpl::fromRecord(id, record);
    // A second call with the same id replaces the template for later lookups.
    skills[id] = t;
    return t;
  }

  // Buff records as the table files write them, read as the loader reads them.
  void effect(double id, const std::string& text) { effects[id] = readRecord(buff::RecordKind::Effect, id, text); }
  void trigger(double id, const std::string& text) { triggers[id] = readRecord(buff::RecordKind::Trigger, id, text); }

  std::map<double, core::Value> soldiers, attrs, effects, triggers;
  std::map<double, std::vector<std::pair<int, int>>> activeSkills;
  std::map<int, core::Ref<const skill::SkillTmpl>> skills;

 private:
  static core::Value readRecord(buff::RecordKind kind, double id, const std::string& text) {
    // The source callback ignores the name it is asked for and hands back the given text, so the
    // real reader parses it without touching a file.
    return buff::readBuffRecord([&](std::string_view) -> std::optional<std::string> { return text; }, kind, id);
  }
};

// Makes one element of the skills list that heroInfo and StackSpec take.
inline core::Value skillEntry(const core::Ref<const skill::SkillTmpl>& tmpl, double level) {
  return core::Table::map(
      {{core::Value("template"), records::skillValue(tmpl)}, {core::Value("level"), core::Value(level)}});
}

inline core::Value list(const std::vector<core::Value>& items) {
  auto t = core::Table::make();
  for (const auto& v : items) t->push(v);
  return core::Value(t);
}

inline core::Value heroInfo(std::vector<core::Value> skills = {}, double atk = 10, double def = 5) {
  return core::Table::map({{core::Value("level"), core::Value(1)},
                           {core::Value("star"), core::Value(1)},
                           {core::Value("template"), parse("{tmplid = 1}")},
                           {core::Value("attributes"), core::Table::map({{core::Value("attack"), core::Value(atk)},
                                                                         {core::Value("defence"), core::Value(def)}})},
                           {core::Value("skills"), list(skills)}});
}

// The defaults describe a complete stack, so {} is enough and a designated initializer can change
// a single field. Several default stacks in one team share the same sort and initpos unless the
// specs set them apart.
struct StackSpec {
  double count = 10;
  double sort = 1;
  double initpos = 0;
  std::string tmpl = "{tmplid = 101, type = 1, baseRange = 1}";
  std::vector<core::Value> skills = {};
  double speed = 3;
};

inline core::Value stackInfo(const StackSpec& s) {
  // Only the speed varies; hp, attack and defence are the same for each stack built here.
  const core::Value attrs = parse("{hp = 100, attack = 20, defence = 4, speed = " + core::formatNumber(s.speed) + "}");
  const core::Value info = core::Table::map({{core::Value("level"), core::Value(1)},
                                             {core::Value("star"), core::Value(1)},
                                             {core::Value("template"), parse(s.tmpl)},
                                             {core::Value("skills"), list(s.skills)},
                                             {core::Value("attributes"), attrs}});
  // What describes the soldier sits under info, while count, sort and initpos belong to the stack
  // and stay on the outer table.
  return core::Table::map({{core::Value("info"), info},
                           {core::Value("count"), core::Value(s.count)},
                           {core::Value("sort"), core::Value(s.sort)},
                           {core::Value("initpos"), core::Value(s.initpos)}});
}

inline core::Value teamInfo(const std::vector<StackSpec>& stacks, core::Value hero = heroInfo()) {
  std::vector<core::Value> items;
  for (const auto& s : stacks) items.push_back(stackInfo(s));
  return core::Table::map({{core::Value("heroInfo"), hero}, {core::Value("soldiers"), list(items)}});
}

inline std::shared_ptr<CombatMap> map1001() {
  return std::make_shared<CombatMap>(1001, readSource("config/combatmap/1001"));
}

class FakeScheduler : public FrameScheduler {
 public:
  int scheduleEveryFrame(std::function<void(double)> fn) override {
    // Ids start at 1 and are not reused after unschedule, so an old id can't remove a newer entry.
    entries[++last] = std::move(fn);
    return last;
  }
  void unschedule(int entry) override { entries.erase(entry); }
  void frame(double dt) {
    // Callbacks may schedule or unschedule while they run, as the field does when its round ends;
    // looping over a copy keeps the iterators valid. An entry added during a frame first runs in
    // the next one, and an entry removed by an earlier callback still runs once more.
    auto copy = entries;
    for (auto& [id, fn] : copy) fn(dt);
  }
  std::map<int, std::function<void(double)>> entries;
  int last = 0;
};

// Most calls become a short text in calls, with def or atk naming the side where it matters.
// Projectiles go to drawn instead, so their order relative to the texts is not kept.
class FakeScene : public CombatSceneView {
 public:
  void ResortZOrder() override { calls.push_back("resort"); }
  void PlayEnterEffect(bool d) override { calls.push_back(std::string("enter ") + (d ? "def" : "atk")); }
  void PlayBuffEffect() override { calls.push_back("buff"); }
  void PlayHeroAttr(bool d) override { calls.push_back(std::string("attr ") + (d ? "def" : "atk")); }
  void PushCombatEffect(const CombatEffectEntry& e, bool d) override {
    calls.push_back("effect " + core::formatNumber(records::number(e.tmpl, "id")) + (d ? " def" : " atk"));
  }
  void SwitchToRoundEnd() override { calls.push_back("roundend"); }
  void SwitchToResult() override { calls.push_back("result"); }
  SoldierSpriteView* CreateSoldierSprite(CombatSoldier&, bool) override { return nullptr; }
  void CreateProjectile(const ProjectileDraw& d) override { drawn.push_back(d); }
  // Side and index can be read back from the point: the defender's index 3 gives (900, 30), and
  // the attacker's weapon slot 2 gives (200, 10).
  std::optional<Point> HeroSkillInitPos(bool d, int index) override { return Point{d ? 900.0 : 100.0, 10.0 * index}; }
  std::optional<Point> WeaponSkillInitPos(bool d, int slot) override { return Point{d ? 800.0 : 200.0, 5.0 * slot}; }
  void PlayFieldEffect(int effectId, const Point&, int) override {
    calls.push_back("field effect " + core::formatNumber(effectId));
  }
  void PlaySound(const std::string& path) override { calls.push_back("sound " + path); }
  std::vector<SoldierSpriteView*> soldierSprites() override { return {}; }
  std::vector<ProjectileSpriteView*> projectileSprites() override { return {}; }
  void DetachField() override { calls.push_back("detach"); }
  std::vector<std::string> calls;
  std::vector<ProjectileDraw> drawn;
};

// The usage kind of test skills: the use completes after anilength.
inline const SkillKindTables& standInKinds() {
  // The field is given the address of these tables, so they are static and outlive each Battle.
  static const SkillKindTables kinds = [] {
    SkillKindTables k;
    k.usages[99] = [](CombatSkill& skill, bool isBreak) {
      // A break starts no timer, so it leads to no Complete from here.
      if (isBreak) return;
      BuffField& f = *skill.m_tOwner.field;
      // The deadline is absolute on the combat clock, so it moves only as the field steps. The
      // callback holds the skill by reference, which must still exist when the timer fires.
      skill.m_timer = f.AddTimer(f.CombatTime() + skill.m_tTmpl->anilength, [&skill] { skill.Complete(); });
    };
    return k;
  }();
  return kinds;
}

// A field on map 1001 with one attacking and one defending team.
struct Battle {
  std::shared_ptr<FakeTemplates> templates = std::make_shared<FakeTemplates>();
  // Before the field: the field lets go of its entry when it goes.
  FakeScheduler scheduler;
  CombatField field;
  std::shared_ptr<CombatArmy> atk, def;

  // The field receives the address of the scheduler member, so a Battle has to stay where it was
  // built. No scene is attached here.
  explicit Battle(bool animate = false, FieldSettings settings = {}) : field(true, animate, std::move(settings)) {
    field.SetTemplates(templates);
    field.SetMap(map1001());
    field.SetScheduler(&scheduler);
    field.SetSkillKinds(&standInKinds());
  }
  void armies(const std::vector<core::Value>& atkTeams, const std::vector<core::Value>& defTeams) {
    std::vector<std::shared_ptr<CombatTeam>> a, d;
    // Teams are created with the field's own log function, so their lines land in the same log as
    // the field's.
    for (const auto& t : atkTeams) a.push_back(CombatTeam::create(t, field.GetLogFunc()));
    for (const auto& t : defTeams) d.push_back(CombatTeam::create(t, field.GetLogFunc()));
    atk = std::make_shared<CombatArmy>(a);
    def = std::make_shared<CombatArmy>(d);
    field.SetAtkArmy(atk);
    field.SetDefArmy(def);
  }
  // The side must already have its team. The index counts from zero, and at() throws
  // std::out_of_range past the end.
  CombatSoldier& stack(bool isDefend, std::size_t i) { return *field.GetTeam(isDefend)->m_tSoldiers.at(i); }
};

// Runs steps until the field's frame clock reaches ms.
inline void runTo(CombatField& field, double ms) {
  while (field.m_nCombatTime < ms && !field.m_bCombatEnd) field.Update(FIELD_CONFIG::UPDATE_DT);
}

// A shown field whose round is started and past its opening display.
struct Units : Battle {
  // The field is animated, so StartCombat returns with the round still open.
  Units() : Battle(true) {}
  void start() {
    field.PrepareCombat();
    field.StartCombat(false);
    // Call armies first. This step is frame 1, and the sixty that follow are used up by the
    // two-second display pause, so the next Update is the enter-skill step.
    field.Update(FIELD_CONFIG::UPDATE_DT);                               // opening
    for (int i = 0; i < 60; ++i) field.Update(FIELD_CONFIG::UPDATE_DT);  // display pause
  }
};

// Keeps the field's notices in order; for a round start it notes just the number of slots.
class FakeControl : public FieldControl {
 public:
  void RoundStart(const std::vector<int>& slots) override {
    calls.push_back("roundstart " + std::to_string(slots.size()));
  }
  void CombatEnd() override { calls.push_back("combatend"); }
  void BattleEnd() override { calls.push_back("battleend"); }
  void CombatResult() override { calls.push_back("combatresult"); }
  std::vector<std::string> calls;
};

}  // namespace combat::fieldtest
