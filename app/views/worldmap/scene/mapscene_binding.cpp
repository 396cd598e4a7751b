// What data may read and call on the world map scene.

#include "app/views/worldmap/scene/mapscene.hpp"
#include "core/whole.hpp"

namespace worldmap {
namespace {

std::int64_t idArg(core::Args a) { return core::wholeOr<std::int64_t>(core::arg(a, 0), 0); }

const core::MemberTable<MapScene>& members() {
  static const auto table = [] {
    core::MemberTable<MapScene> t;
    t.field("BGM",
            [](MapScene& s) { return s.m_tMapConfig ? core::Value(s.m_tMapConfig->musicPath()) : core::Value(); })
        .field("m_nMapId", &MapScene::m_nMapId)
        .field("isAsync", &MapScene::isAsync)
        .field("initAnima", &MapScene::initAnima)
        .field("m_groundLayer",
               [](MapScene& s) {
                 GroundLayer* g = s.m_groundLayer();
                 return g ? core::Value(core::Ref<engine::Node>(g)) : core::Value();
               })
        .method("OpenBuildingHint",
                [](MapScene& s, core::Args a) {
                  s.OpenBuildingHint(idArg(a));
                  return core::Value();
                })
        .method("gotoBuilding", [](MapScene& s, core::Args a) {
          s.gotoBuilding(idArg(a), core::arg(a, 1));
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

core::Value MapScene::member(std::string_view name) {
  return members().getOr(*this, name, [&] { return ViewBase::member(name); });
}

core::Value MapScene::call(std::string_view method, core::Args args) {
  return members().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

}  // namespace worldmap
