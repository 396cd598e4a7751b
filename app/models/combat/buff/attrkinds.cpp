// Attribute changes while an effect lasts, and effects that place triggers.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/models/combat/buff/bufffield.hpp"
#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/buff/bufftrigger.hpp"
#include "app/models/combat/buff/effectkinds.hpp"
#include "app/models/combat/buff/kindparams.hpp"
#include "app/models/combat/buff/recordutil.hpp"
#include "app/models/combat/buff/stackunit.hpp"
#include "app/models/combat/combatmap.hpp"
#include "app/models/combat/hexlib.hpp"
#include "core/format.hpp"
#include "core/host.hpp"
#include "core/object.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace combat {
namespace {

using kinds::U;

// Empty pieces are kept, so "a,,b" gives three names and "a," gives two, the last one empty. Each
// name becomes one argument in entryAmount, so dropping a piece would shift the arguments after
// it. Spaces are not trimmed.
std::vector<std::string> splitNames(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
    out.emplace_back(text.substr(start, end - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

namespace kinds {

// Reads either a list of entries or a single one. The list is taken when addattrtype is truthy and
// addattrlist has items; otherwise attrtype, operate and value must all be present, or there are
// no entries and ModifyAttr changes nothing. Any operate other than "absolute", even a missing
// one, makes the entry a share of the attribute.
ModifyParams::ModifyParams(const BuffEffect& e) : stackMax(e.Param("valuestackmax")) {
  const auto entry = [](const core::Value& attrtype, const core::Value& operate, core::Value value,
                        core::Value extravalue, const core::Value& racelist, double index) {
    return Entry{std::string(attrtype.textOr("")),
                 operate.textOr("") != "absolute",
                 std::move(value),
                 std::move(extravalue),
                 numberList(racelist),
                 index};
  };
  const core::Value list = e.Param("addattrlist");
  if (e.Param("addattrtype").truthy() && list.isTable() && !list.asTable().arrayPart().empty()) {
    double index = 0;
    for (const core::Value& item : list.asTable().arrayPart()) {
      // Counts skipped items too, so an entry's index is its place in the list: with a bad second
      // item the entries get 1 and 3. entryState uses this index as its key.
      index += 1;
      if (!item.isTable()) continue;
      const core::Table& t = item.asTable();
      entries.push_back(
          entry(t.get("attrtype"), t.get("operate"), t.get("value"), t.get("extravalue"), t.get("racelist"), index));
    }
  } else if (!e.Param("attrtype").isNil() && !e.Param("operate").isNil() && !e.Param("value").isNil()) {
    entries.push_back(entry(e.Param("attrtype"), e.Param("operate"), e.Param("value"), {}, {}, 1));
  }
  if (const core::Value names = e.Param("spparams"); names.isText()) spNames = splitNames(names.asText());
}

}  // namespace kinds

namespace {

using kinds::ModifyParams;

// A stack gives its final attribute and any other owner its plain one; an attribute the owner
// lacks counts as 0.
double finalAttr(BuffOwner& owner, std::string_view name) {
  const StackUnit* s = asStack(&owner);
  if (s) return s->FinalAttribute(name).value_or(0);
  return owner.GetAttribute(name).value_or(0);
}

// The amount of one entry at this moment.
double entryAmount(BuffEffect& e, const ModifyParams& params, const ModifyParams::Entry& entry) {
  BuffOwner& owner = e.m_tOwner;
  double amount = 0;
  // The amount starts at 0 and only callables add to it. The arguments are the effect level, then
  // one value per name in spNames, then the source and the owner. A name the owner does not hold
  // is passed as nil, so the later arguments keep their places.
  if (entry.value.isCallable()) {
    std::vector<core::Value> args{core::Value(e.m_nLevel)};
    for (const std::string& name : params.spNames) {
      const auto& held = owner.m_tSPCondition.params;
      const auto it = held.find(name);
      args.push_back(it == held.end() ? core::Value() : core::Value(it->second));
    }
    args.push_back(kinds::scriptOf(e.m_tSource));
    args.push_back(kinds::scriptOf(&owner));
    amount = entry.value.asCallable().call(core::Args(args.data(), args.size())).numberOr(0);
  }
  // The extra amount depends on how many of the team's soldiers have a listed race. The break
  // counts a soldier once even if the list repeats its race. Without a field the count is 0 and
  // both heroes are passed as null. The hero of side false goes first, whichever side the owner is
  // on.
  if (entry.extravalue.isCallable()) {
    BuffField* f = owner.field;
    double races = 0;
    const std::vector<double>& list = entry.races;
    if (f && !list.empty())
      for (BuffOwner* s : f->TeamSoldiers(owner.isDefend))
        for (double r : list)
          if (s->TemplateRace() == r) {
            races += 1;
            break;
          }
    const core::Value extra =
        entry.extravalue.asCallable().invoke(kinds::scriptOf(f ? f->TeamHero(false) : nullptr),
                                             kinds::scriptOf(f ? f->TeamHero(true) : nullptr), races, e.m_nLevel);
    if (extra.isNumber()) amount += extra.asNumber();
  }
  return amount;
}

// The state kept per entry: the previous amount and the stacking steps.
core::Value entryState(BuffEffect& e, double index) {
  // The new table is stored in the effect's state before it is returned, so what applyEntry writes
  // to it is still there on the next call.
  if (!e.m_state.isTable()) e.m_state = core::Value(core::Table::make());
  core::Value s = e.m_state.asTable().get(index);
  if (!s.isTable()) {
    s = core::Value(
        core::Table::map({{core::Value("value"), core::Value(0)}, {core::Value("stackTimes"), core::Value(0)}}));
    e.m_state.asTable().set(core::Value(index), s);
  }
  return s;
}

// Evaluates the entry afresh on each call, turns it into a change for this kind of call and adds
// that to the attribute. A share is base * amount / U, so an amount equal to U stands for the
// whole base.
void applyEntry(BuffEffect& e, const ModifyParams& params, const ModifyParams::Entry& entry, TRIG_TYPE kind) {
  BuffOwner& owner = e.m_tOwner;
  const std::string& name = entry.name;
  const double amount = entryAmount(e, params, entry);
  const bool share = entry.share;
  // The base is read before SetAttribute, so a share does not include this call's own change.
  const double base = finalAttr(owner, name);
  core::Table& state = entryState(e, entry.index).asTable();
  const double previous = state.get("value").numberOr(0);
  const double times = state.get("stackTimes").numberOr(0);
  double change = 0;
  if (kind == TRIG_TYPE::EFFECT) {
    change = share ? base * amount / U : amount;
  } else if (kind == TRIG_TYPE::STACK) {
    // A stack step applies just the difference to the previous amount: an absolute entry going
    // from 30 to 50 adds 20. With a valuestackmax of 2 the first two steps count and a third
    // changes nothing; without a number there is no limit.
    const core::Value& most = params.stackMax;
    if (!most.isNumber() || times < most.asNumber()) {
      change = share ? base * amount / U - base * previous / U : amount - previous;
      state.set("stackTimes", core::Value(times + 1));
    }
  } else {
    // Every kind other than EFFECT and STACK lands here and takes the amount away. The step count
    // goes down by one but not below 0.
    change = share ? -(base * amount / U) : -amount;
    if (times > 0) state.set("stackTimes", core::Value(times - 1));
  }
  // The change goes onto the plain attribute, not onto the final one that served as base; writing
  // back the final value would store whatever it includes beyond the plain one.
  owner.SetAttribute(name, owner.GetAttribute(name).value_or(0) + change);
  // Must follow the change above, since a stack step needs the amount of the call before.
  state.set("value", core::Value(amount));
  // A stack also keeps a front HP, which has to be set to the new value whenever the HP attribute
  // changes.
  if (name == CombatEnum::ATTR_TYPE::HP)
    if (StackUnit* s = asStack(&owner)) s->SetFrontHp(owner.GetAttribute(name).value_or(0));
}

// Does nothing and returns false when the owner or the source is a grid. Entries run in list
// order, so a later share of the same attribute is taken from a base that the earlier entries have
// already changed.
bool ModifyAttr(BuffEffect& e, TRIG_TYPE kind) {
  if (kinds::isGrid(&e.m_tOwner) || kinds::isGrid(e.m_tSource)) return false;
  const ModifyParams& params = e.KindParams<ModifyParams>();
  for (const ModifyParams::Entry& entry : params.entries) applyEntry(e, params, entry, kind);
  return true;
}

// ---- Trigger placing.

// What a trigger-placing effect reads of its record, read once.
struct PlaceParams {
  // The defaults decide what a sparse record does: type -1 selects no targets, triggerid 0 makes
  // Trigger return false, team 0 means both sides and range 0 means no limit. revivable is
  // switched on by being present at all, whatever its value.
  explicit PlaceParams(const BuffEffect& e)
      : race(e.Param("race")),
        subtype(e.Param("subtype")),
        unitlv(e.Param("unitlv")),
        targetnum(e.Param("targetnum")),
        sourceType(e.Param("sourceType")),
        revivable(!e.Param("revivable").isNil()),
        range(e.Param("range").numberOr(0)),
        team(e.Param("team").numberOr(0)),
        type(e.Param("type").numberOr(-1)),
        triggerid(e.Param("triggerid").numberOr(0)),
        control(e.Param("control").numberOr(0)),
        unittype(core::wholeOr<long long>(e.Param("unittype"), 0)) {}
  core::Value race, subtype, unitlv, targetnum, sourceType;
  bool revivable;
  double range, team, type, triggerid, control;
  long long unittype;
};

// A unit must pass every condition the record sets; a race, subtype or unitlv that is not given
// lets all units through.
bool keeps(BuffEffect& e, const PlaceParams& params, BuffOwner& unit, BuffOwner& owner) {
  const StackUnit* s = asStack(&unit);
  const core::Value tmpl = s ? s->TemplateRecord() : core::Value();
  if (const core::Value& race = params.race; race.isNumber() && race.asNumber() != unit.TemplateRace()) return false;
  if (const core::Value& sub = params.subtype; sub.isNumber() && !(record::field(tmpl, "type") == sub)) return false;
  // unitlv is either a test called with the unit's level and the effect level, or a number the
  // level must equal. Units that are not stacks count as level 0.
  if (const core::Value& lv = params.unitlv; !lv.isNil()) {
    const double level = s ? unit.InfoLevel() : 0;
    if (lv.isCallable() ? !lv.asCallable().invoke(level, e.m_nLevel).truthy() : lv.numberOr(-1) != level) return false;
  }
  if (params.revivable && !(s && s->Revivable())) return false;
  // The range is inclusive and measured only between two stacks; if either unit is not a stack,
  // the distance is not checked.
  const double range = params.range;
  const StackUnit* o = asStack(&owner);
  if (range > 0 && s && o) {
    // A stack without a tile is out of any range.
    if (!s->tile || !o->tile) return false;
    if (HexLib::hex_distance(s->tile->m_tCoord, o->tile->m_tCoord) > range) return false;
  }
  return true;
}

// Collects the units of the wanted sides and types, drops those that fail keeps and then draws
// targetnum of them if it is a number. Team 1 is the owner's side, 2 the other side and any other
// value both.
std::vector<BuffOwner*> filtered(BuffEffect& e, const PlaceParams& params) {
  BuffOwner& owner = e.m_tOwner;
  std::vector<BuffOwner*> kept;
  BuffField* f = owner.field;
  if (!f) return kept;
  const double team = params.team;
  const auto wanted = [&](bool isDefend) {
    if (team == 1) return isDefend == owner.isDefend;
    if (team == 2) return isDefend != owner.isDefend;
    return true;
  };
  const long long unittype = params.unittype;
  std::vector<BuffOwner*> candidates;
  // unittype is a set of bits, so one effect can take soldiers and heroes together. Soldiers come
  // before heroes and side false before side true; this order fixes which unit a drawn index
  // picks.
  if (unittype & CombatEnum::SOLDIER)
    for (bool side : {false, true})
      if (wanted(side))
        for (BuffOwner* s : f->TeamSoldiers(side)) candidates.push_back(s);
  if (unittype & CombatEnum::HERO)
    for (bool side : {false, true})
      if (wanted(side))
        if (BuffOwner* h = f->TeamHero(side)) candidates.push_back(h);
  for (BuffOwner* c : candidates)
    if (keeps(e, params, *c, owner)) kept.push_back(c);
  const core::Value& number = params.targetnum;
  if (!number.isNumber()) return kept;
  std::vector<BuffOwner*> drawn;
  // Each pick leaves the list, so nobody is drawn twice: 2 out of 5 asks the generator for 5, then
  // 4. A targetnum above the list size still draws every unit one by one, which uses up draws and
  // sets their order.
  while (static_cast<double>(drawn.size()) < number.asNumber() && !kept.empty()) {
    const auto i = static_cast<std::size_t>(f->GetRandom().RandomNum(static_cast<double>(kept.size())));
    drawn.push_back(kept[i]);
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return drawn;
}

// Type 0 is the owner itself, 1 its current enemy if it has one, 2 the filtered search; any other
// type gives no targets.
std::vector<BuffOwner*> targetsOf(BuffEffect& e, const PlaceParams& params) {
  const double type = params.type;
  if (type == 0) return {&e.m_tOwner};
  if (type == 1) return e.m_tOwner.enemy ? std::vector<BuffOwner*>{e.m_tOwner.enemy} : std::vector<BuffOwner*>{};
  if (type == 2) return filtered(e, params);
  return {};
}

// The triggers an effect placed and controls, kept on the effect.
class Placed final : public core::HostObject {
 public:
  // placedOf compares this name before its static_cast, so the two texts must stay equal.
  std::string_view typeName() const override { return "PlacedTriggers"; }
  // Weak pointers, so this list does not keep a trigger alive that its owner has already let go.
  std::vector<std::weak_ptr<BuffTrigger>> triggers;
};

// Any other state on the effect is replaced by an empty list, so a kind using this cannot also
// keep its own data in m_state.
Placed& placedOf(BuffEffect& e) {
  if (!e.m_state.isHost() || e.m_state.asHost().typeName() != "PlacedTriggers")
    e.m_state = core::Value(core::Ref<core::HostObject>(core::make<Placed>()));
  return static_cast<Placed&>(e.m_state.asHost());
}

// The list is emptied before the first removal, so the loop runs over its own copy even if
// RemoveTrigger leads back to this effect. Triggers already gone are skipped, and the locked
// pointer keeps each one alive during the call.
void removeControlled(Placed& placed) {
  for (const auto& weak : std::exchange(placed.triggers, {}))
    if (const auto t = weak.lock()) t->m_tOwner.RemoveTrigger(*t);
}

// Places trigger triggerid on every target. The targets are worked out before the checks for id 0
// and EXIT, because filtered may draw random numbers; moving that below a return would shift all
// later draws and their log lines.
bool Trigger(BuffEffect& e, TRIG_TYPE kind) {
  const PlaceParams& params = e.KindParams<PlaceParams>();
  // Targets are built, and drawn, on every call.
  const std::vector<BuffOwner*> targets = targetsOf(e, params);
  const double id = params.triggerid;
  const double control = params.control;
  const core::Value& sourceType = params.sourceType;
  // A sourceType that is a number other than 0 names the effect's source as the trigger's source;
  // otherwise it is the effect's owner.
  BuffOwner* source = sourceType.isNumber() && sourceType.asNumber() != 0 ? e.m_tSource : &e.m_tOwner;
  if (id == 0) return false;
  e.m_tOwner.Log(LogSite::KindTriggerTrig, "buffhandle type Trig buff %s nTrigType:%d",
                 core::formatNumber(e.TmplId()).c_str(), static_cast<int>(kind));
  Placed& placed = placedOf(e);
  if (kind == TRIG_TYPE::EXIT) {
    // With control above 0 the placed triggers end with the effect; otherwise they stay on their
    // targets.
    if (control > 0) removeControlled(placed);
    return true;
  }
  // A stack step replaces controlled triggers: the old ones go first, then new ones are placed at
  // the current level. Without control the new ones are added beside the old.
  if (kind == TRIG_TYPE::STACK && control > 0) removeControlled(placed);
  for (BuffOwner* t : targets) {
    std::shared_ptr<BuffTrigger> made = t->CreateBuffTrigger(source, id, e.m_nLevel);
    if (kind == TRIG_TYPE::EFFECT)
      e.m_tOwner.Log(LogSite::KindTriggerCreate, "buffhandle CreateBuffTrigger %s level:%s",
                     core::formatNumber(id).c_str(), core::formatNumber(e.m_nLevel).c_str());
    // Only controlled triggers are remembered, and only if one was really made, as
    // CreateBuffTrigger may return null.
    if (control > 0 && made) placed.triggers.push_back(made);
  }
  return true;
}

}  // namespace

void registerAttrKinds(BuffHandleTable& table) {
  table.Register(BUFFDEFINES::MODIFY_ATTR, ModifyAttr);
  table.Register(BUFFDEFINES::TRIGGER, Trigger);
}

}  // namespace combat
