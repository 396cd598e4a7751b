// What data may read and call on the world map's ground layer.

#include "app/views/worldmap/scene/groundlayer.hpp"
#include "core/callable.hpp"
#include "core/whole.hpp"
#include "packages/mvc/viewbase.hpp"

namespace worldmap {
namespace {

// (id, done): done receives the hint and whether it goes to the building.
core::Value openBuildingHint(GroundLayer& g, core::Args a) {
  const core::Value done = core::arg(a, 1);
  std::function<void(app::ViewBase*, bool)> cb;
  if (done.isCallable())
    cb = [done](app::ViewBase* hint, bool goTo) {
      done.asCallable().invoke(core::Value(core::Ref<engine::Node>(hint)), goTo);
    };
  return core::Value(g.OpenBuildingHint(core::wholeOr<std::int64_t>(core::arg(a, 0), 0), cb));
}

const core::MemberTable<GroundLayer>& members() {
  static const auto table = [] {
    core::MemberTable<GroundLayer> t;
    // Read as a field it is a function of the same arguments.
    t.field("OpenBuildingHint", [](GroundLayer& g) {
       return core::Value(core::function(
           [self = core::Ref<GroundLayer>(&g)](core::Args a) { return self->call("OpenBuildingHint", a); }));
     }).method("OpenBuildingHint", openBuildingHint);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<GroundLayer>& GroundLayer::memberTable() { return members(); }

}  // namespace worldmap
