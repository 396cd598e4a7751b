// The two camera classes as data sees them in the "component" registry:
// their constants. Views make cameras in C++ (create).

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/mapviewutil.hpp"
#include "app/controls/component/worldmapviewutil.hpp"
#include "core/table.hpp"

namespace app {

namespace {

// Every flag is widened to a double, so data reads it like its other numbers and can compare or
// combine it without knowing the C++ type.
core::Value bits(std::initializer_list<std::pair<const char*, int>> rows) {
  auto t = core::Table::make();
  for (const auto& [name, bit] : rows) t->set(name, core::Value(static_cast<double>(bit)));
  return core::Value(t);
}

}  // namespace

void registerMapViewUtils() {
  // MAP_SCALE() is read inside the factory and not while registering: the first call fixes its
  // value, so a call made here at registration would freeze the screen ratio that early.
  ServiceCatalog::instance().provide("component", "mapViewUtil", [] {
    namespace B = mapcamera::BOUNDARY;
    auto m = ServiceModule::create("MapViewUtil");
    m->field("MAP_SCALE", core::Value(MapViewUtil::MAP_SCALE()))
        .field("BOUNDARY", bits({{"TOP", B::TOP},
                                 {"BOTTOM", B::BOTTOM},
                                 {"LEFT", B::LEFT},
                                 {"RIGHT", B::RIGHT},
                                 {"NONE", B::NONE},
                                 {"ANY", B::ANY},
                                 {"TOP_BOTTOM", B::TOP_BOTTOM},
                                 {"LEFT_RIGHT", B::LEFT_RIGHT}}));
    return core::Value(core::Ref<core::HostObject>(m));
  });
  // BOUNDARY is here a type nested in the class, not a namespace as above, and the table carries
  // no TOP or BOTTOM, so data written against mapViewUtil's flags cannot be moved over unchanged.
  ServiceCatalog::instance().provide("component", "worldMapViewUtil", [] {
    using B = WorldMapViewUtil::BOUNDARY;
    auto m = ServiceModule::create("WorldMapViewUtil");
    m->field("BOUNCE_BACK_DURATION", core::Value(WorldMapViewUtil::BOUNCE_BACK_DURATION))
        .field("BOUNDARY", bits({{"LEFT", B::LEFT}, {"RIGHT", B::RIGHT}, {"NONE", B::NONE}, {"ANY", B::ANY}}));
    return core::Value(core::Ref<core::HostObject>(m));
  });
}

}  // namespace app
