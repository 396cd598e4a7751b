// What the war views read and call on the war battle scenes: the state and
// its names, the load's progress pair, and of the watch scene its HUD, its
// music answer and the binding of the next battle.

#include "app/models/combat/field/fieldhandle.hpp"
#include "app/views/combat/watch/warscenes.hpp"
#include "core/host.hpp"
#include "core/table.hpp"

namespace combatview {
namespace {

// An unset optional becomes nil, not 0, so a reader of resLoaded or resTotal can tell "no count
// yet" from a count of zero.
core::Value optional(const std::optional<double>& v) { return v ? core::Value(*v) : core::Value(); }

// The getters take T&, so each scene type gets its own copy of these entries. A field added here
// shows up on both the base scene and the watch scene.
template <class T>
void addBaseMembers(core::MemberTable<T>& t) {
  // Reads nil until a status has been set, so a caller must not expect one of the three
  // SceneStatus values at once.
  t.field("m_nSceneStatus", [](T& s) { return s.statusSet() ? core::Value(s.sceneStatus()) : core::Value(); })
      .field("resLoaded", [](T& s) { return optional(s.resLoaded); })
      .field("resTotal", [](T& s) { return optional(s.resTotal); })
      .field("SceneStatus", [](T&) {
        return core::Value(core::Table::map({{core::Value("LOAD"), core::Value(WarSceneBase::LOAD)},
                                             {core::Value("COMBAT"), core::Value(WarSceneBase::COMBAT)},
                                             {core::Value("RESULT"), core::Value(WarSceneBase::RESULT)}}));
      });
}

const core::MemberTable<WarSceneBase>& baseMembers() {
  // The table is filled on the first call and kept as a function static, so the reference handed
  // out stays valid afterwards.
  static const auto table = [] {
    core::MemberTable<WarSceneBase> t;
    addBaseMembers(t);
    return t;
  }();
  return table;
}

const core::MemberTable<CombatWatchScene>& watchMembers() {
  static const auto table = [] {
    core::MemberTable<CombatWatchScene> t;
    addBaseMembers(t);
    t.field("BGM", [](CombatWatchScene& s) { return s.BGM ? core::Value(*s.BGM) : core::Value(); })
        .field("initComplete", &CombatWatchScene::initComplete)
        .field("m_uiCombat",
               [](CombatWatchScene& s) {
                 return s.hud() ? core::Value(core::Ref<core::HostObject>(s.hud())) : core::Value();
               })
        .method("SetCombatInfo", [](CombatWatchScene& s, core::Args a) {
          auto f = combat::FieldHandle::from(core::arg(a, 0));
          // The test on f comes first: an argument that yields no handle answers false and
          // SetCombatInfo is not called.
          return core::Value(f && s.SetCombatInfo(std::move(f)));
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<WarSceneBase>& WarSceneBase::memberTable() { return baseMembers(); }
const core::MemberTable<CombatWatchScene>& CombatWatchScene::memberTable() { return watchMembers(); }

}  // namespace combatview
