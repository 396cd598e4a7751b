// What data may read and call on a building of the city.

#include "app/views/city/uicity.hpp"
#include "app/views/city/uicitymainbuilding.hpp"
#include "core/host_loose.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"

namespace city {

// Builds, on the first call, the table through which data reads three values of a building and
// calls two of its update methods, and returns that same table afterwards.
const core::MemberTable<UICityMainBuilding>& UICityMainBuilding::memberTable() {
  using B = UICityMainBuilding;
  static const auto table = [] {
    core::MemberTable<B> t;
    // Reads as the style's integer value, or as an empty value while no bubble style is set, so a
    // reader has to handle both.
    t.field("collectStyle",
            [](B& b) {
              const auto style = b.collectStyle();
              return style ? core::Value(static_cast<int>(*style)) : core::Value();
            })
        .field("iconScale", [](B&) { return core::Value(iconScale); })
        .field("collectView",
               [](B& b) {
                 return b.collectPart_ ? core::Value(core::Ref<engine::Node>(b.collectPart_.get())) : core::Value();
               })
        .method("onUpdate", core::ignoringArgs<&B::onUpdate>)
        .method("onStyleChange", core::ignoringArgs<&B::onStyleChange>);
    return t;
  }();
  return table;
}

}  // namespace city
