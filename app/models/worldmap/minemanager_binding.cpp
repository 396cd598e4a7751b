// What data may call on the mine and monster-lair managers.

#include "app/models/worldmap/minemanager.hpp"
#include "core/table.hpp"

namespace worldmap {
namespace {

// Building ids come loose: anything but a number is 0.
double idArg(core::Args a) { return core::arg(a, 0).numberOr(0); }

// false, or {true, currency field, stock}.
core::Value collectable(MineManager& m, core::Args a) {
  const std::optional<MineManager::Collectable> c = m.IsMineCollectable(idArg(a));
  // An empty mine, or one without a template or record, gives a bare false and no table, so
  // callers must check for that before reading the fields.
  if (!c) return core::Value(false);
  auto out = core::Table::make();
  out->push(core::Value(true));
  out->push(core::Value(c->field));
  out->push(core::Value(c->stock));
  return core::Value(out);
}

// Built once, on first use. Each id passes through idArg, so a call with a missing or wrong
// argument looks up building 0 and is not rejected.
const core::MemberTable<MineManager>& mineMembers() {
  static const auto table = [] {
    core::MemberTable<MineManager> t;
    t.method("GetMineTmpl", [](MineManager& m, core::Args a) { return m.GetMineTmpl(idArg(a)); })
        .method("OreCollect",
                [](MineManager& m, core::Args a) {
                  m.OreCollect(idArg(a));
                  // OreCollect reports nothing back, so data gets nil whether or not there was
                  // stock to collect.
                  return core::Value();
                })
        .method("IsMineCollectable", collectable);
    return t;
  }();
  return table;
}

// The lair table follows the same pattern, with the same loose reading of the id.
const core::MemberTable<MonsterLair>& lairMembers() {
  static const auto table = [] {
    core::MemberTable<MonsterLair> t;
    t.method("GetLairTemplate", [](MonsterLair& m, core::Args a) { return m.GetLairTemplate(idArg(a)); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<MineManager>& MineManager::memberTable() { return mineMembers(); }
const core::MemberTable<MonsterLair>& MonsterLair::memberTable() { return lairMembers(); }

}  // namespace worldmap
