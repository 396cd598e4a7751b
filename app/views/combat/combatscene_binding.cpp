// What data may read and call on the battle scene: its state (the HUD and
// the story plots read it), the state names, the music answer, and a
// battle field handed to it.

#include "app/models/combat/field/fieldhandle.hpp"
#include "app/views/combat/combatscene.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace combatview {
namespace {

// The table is built on the first call and shared by all scenes afterwards, so its entries take
// the scene as a parameter and keep nothing of it.
const core::MemberTable<CombatScene>& members() {
  static const auto table = [] {
    core::MemberTable<CombatScene> t;
    t.field("m_nSceneStatus", &CombatScene::m_nSceneStatus)
        .field("initComplete", &CombatScene::initComplete)
        .field("teamLoadComplete", &CombatScene::teamLoadComplete)
        .field("SceneStatus",
               [](CombatScene&) {
                 // Each run of this getter builds a new table, so data that changes the one it got
                 // does not change the names for the next reader.
                 return core::Value(core::Table::map({{core::Value("DEPLOY"), core::Value(CombatScene::DEPLOY)},
                                                      {core::Value("COMBAT"), core::Value(CombatScene::COMBAT)},
                                                      {core::Value("COMBATEND"), core::Value(CombatScene::COMBATEND)},
                                                      {core::Value("RESULT"), core::Value(CombatScene::RESULT)}}));
               })
        .field("BGM", [](CombatScene& s) { return s.BGMValue(); })
        .method("SwitchSceneStatus",
                [](CombatScene& s, core::Args a) {
                  // An argument that gives no whole number becomes 0, which is none of the four
                  // states.
                  s.SwitchSceneStatus(core::wholeOr<int>(core::arg(a, 0), 0));
                  return core::Value();
                })
        .method("BGM", [](CombatScene& s, core::Args) { return s.BGMValue(); })
        .method("SetCombatInfo", [](CombatScene& s, core::Args a) {
          // An argument that is no field handle raises an error naming the kind that was passed,
          // before the scene is touched.
          std::shared_ptr<combat::CombatField> f = combat::FieldHandle::from(core::arg(a, 0));
          if (!f) core::raiseBadArgument(1, "SetCombatInfo", "CombatFieldHandle", core::arg(a, 0).kindName());
          // Tested here as well, so that data gets an error where the scene would only print a
          // line.
          if (!f->CheckValid()) core::raiseBadArgument(1, "SetCombatInfo", "a field without its map or armies");
          // The moved pointer picks the sharing overload, so the field lives at least as long as
          // the scene shows it.
          s.SetCombatInfo(std::move(f));
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<CombatScene>& CombatScene::memberTable() { return members(); }

}  // namespace combatview
