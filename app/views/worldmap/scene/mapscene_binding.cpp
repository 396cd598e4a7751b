// What data may read and call on the world map scene.

#include "app/views/worldmap/scene/mapscene.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"

namespace worldmap {
namespace {

// An argument that does not read as a whole number becomes 0, so the calls below still run, with
// id 0.
std::int64_t idArg(core::Args a) { return core::wholeOr<std::int64_t>(core::arg(a, 0), 0); }

// Built on the first call and shared by every scene after that. The entries hold no scene: each
// getter and method receives the one it works on as its argument.
const core::MemberTable<MapScene>& members() {
  static const auto table = [] {
    core::MemberTable<MapScene> t;
    t.field("BGM", [](MapScene& s) { return s.bgm(); })
        .field("m_nMapId", &MapScene::m_nMapId)
        .field("isAsync", &MapScene::isAsync)
        .field("initAnima", &MapScene::initAnima)
        .field("m_groundLayer",
               [](MapScene& s) {
                 GroundLayer* g = s.m_groundLayer();
                 // Goes out as a counted reference, so data that keeps the layer also keeps it
                 // alive. Before the layer is made the value is empty.
                 return g ? core::Value(core::Ref<engine::Node>(g)) : core::Value();
               })
        .method("OpenBuildingHint",
                [](MapScene& s, core::Args a) {
                  s.OpenBuildingHint(idArg(a));
                  return core::Value();
                })
        .method("gotoBuilding",
                [](MapScene& s, core::Args a) {
                  s.gotoBuilding(idArg(a), core::arg(a, 1));
                  return core::Value();
                })
        // The tutorial's target marker: {x, y} with y from the map's top in,
        // the scene's own copy (y from the bottom) out; nothing removes it.
        .method("SetPlayerTarget",
                [](MapScene& s, core::Args a) {
                  const core::Value& p = core::arg(a, 0);
                  std::optional<pathgrid::Vector2f> at;
                  // Both coordinates must be numbers. Anything else, such as a table with x alone,
                  // leaves the point empty and so removes the marker just as passing nothing does.
                  if (p.isTable() && p.asTable().get("x").isNumber() && p.asTable().get("y").isNumber())
                    at = pathgrid::Vector2f{static_cast<float>(p.asTable().get("x").asNumber()),
                                            static_cast<float>(p.asTable().get("y").asNumber())};
                  s.SetPlayerTarget(at);
                  return core::Value();
                })
        .method("GetPlayerTarget", [](MapScene& s, core::Args) {
          const std::optional<pathgrid::Vector2f> at = s.GetPlayerTarget();
          // With no target, data gets an empty value rather than a table without coordinates.
          if (!at) return core::Value();
          return core::Value(core::Table::map({{"x", at->x}, {"y", at->y}}));
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<MapScene>& MapScene::memberTable() { return members(); }

}  // namespace worldmap
