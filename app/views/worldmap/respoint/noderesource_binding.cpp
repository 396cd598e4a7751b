// What data may call on the currency bar: its redraw, the map scene and the
// labels' places.

#include "app/views/worldmap/respoint/noderesource.hpp"

#include "app/views/worldmap/scene/mapscene.hpp"
#include "core/host_loose.hpp"

namespace worldmap {

namespace {

// The table is built on the first call and shared by all currency bars afterwards.
const core::MemberTable<UIResourceInfo>& members() {
  static const auto table = [] {
    core::MemberTable<UIResourceInfo> t;
    t.method("GetResDestPos",
             [](UIResourceInfo& v, core::Args a) -> core::Value {
               // An argument that isn't text becomes the empty name, which matches no currency.
               // The caller then gets an empty value instead of a table, so a missing label can't
               // be mistaken for the point (0,0).
               const std::optional<engine::Vec2> p = v.GetResDestPos(core::arg(a, 0).textOr(""));
               if (!p) return {};
               core::Ref<core::Table> out = core::Table::make();
               out->set("x", core::Value(static_cast<double>(p->x)));
               out->set("y", core::Value(static_cast<double>(p->y)));
               return core::Value(out);
             })
        .method("UpdateData", core::ignoringArgs<&UIResourceInfo::UpdateData>)
        .method("initByMap", [](UIResourceInfo& v, core::Args a) -> core::Value {
          const core::Value s = core::arg(a, 0);
          // Anything other than a MapScene clears the stored scene, so data can pass nil to detach
          // it.
          v.initByMap(s.isHost() ? dynamic_cast<MapScene*>(&s.asHost()) : nullptr);
          return {};
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<UIResourceInfo>& UIResourceInfo::memberTable() { return members(); }

}  // namespace worldmap
