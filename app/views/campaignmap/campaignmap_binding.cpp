// What data and the neighbour screens may read and call on the war-map
// view by name: the map node, the markers by key, the visible rectangle,
// the open marker, and the camera moves.

#include "app/models/campaignmap/mapdesc/roadkeys.hpp"
#include "app/views/campaignmap/campaignmap.hpp"
#include "core/callable.hpp"

namespace campaignmap {
namespace {

// Publishes the war-map view to data by name through one static member table. Each entry is a
// small adapter that turns loosely typed arguments into the C++ call, or C++ state into core
// values. Nodes and markers are handed out as live references, while the view port, the visible
// rectangle and the marker list are built anew at each read. Only the open city and its id can be
// written.
core::Value node(const core::Ref<engine::Node>& n) { return n ? core::Value(n) : core::Value(); }

// The shape is {pos = {x, y}, scale}. It is a copy, so changing it does not move the camera.
core::Value viewPortTable(const app::mapcamera::ViewPort& v) {
  auto pos = core::Table::make();
  pos->set("x", core::Value(v.x));
  pos->set("y", core::Value(v.y));
  auto t = core::Table::make();
  t->set("pos", core::Value(pos));
  t->set("scale", core::Value(v.scale));
  return core::Value(t);
}

// A callable argument as a function of no arguments; none when absent.
std::function<void()> thunk(const core::Value& v) {
  // The returned function holds its own reference to the callable, because a camera move may
  // finish after the argument list is gone. Anything not callable gives an empty function.
  if (!v.isCallable()) return {};
  return [fn = v.callableRef()] { fn->invoke(); };
}

const core::MemberTable<CampaignMap>& members() {
  // Built at the first call and shared by all views of this class; the adapters therefore capture
  // nothing and take the view as a parameter.
  static const auto table = [] {
    core::MemberTable<CampaignMap> t;
    t.field("nodeMap", [](CampaignMap& v) { return node(v.nodeMap); })
        .field("nodeCityUi", [](CampaignMap& v) { return node(v.nodeCityUi); })
        .field("m_tMapConfig", &CampaignMap::m_tMapConfig)
        .field("AREA_SIZE", [](CampaignMap&) { return core::Value(AREA_SIZE); })
        .field("MAP_SCALE", [](CampaignMap&) { return core::Value(CampaignMap::MAP_SCALE); })
        .field("m_curViewPort",
               [](CampaignMap& v) {
                 // Nil until the camera exists and has been given a view port.
                 return v.mapView && v.mapView->m_curViewPort ? viewPortTable(*v.mapView->m_curViewPort)
                                                              : core::Value();
               })
        .field("curViewRect",
               [](CampaignMap& v) {
                 auto r = core::Table::make();
                 r->set("x", core::Value(v.curViewRect.x));
                 r->set("y", core::Value(v.curViewRect.y));
                 r->set("width", core::Value(v.curViewRect.width));
                 r->set("height", core::Value(v.curViewRect.height));
                 r->set("scale", core::Value(v.curViewRect.scale));
                 return core::Value(r);
               })
        .field("m_tUsedCity",
               [](CampaignMap& v) {
                 auto t = core::Table::make();
                 // Keyed as in m_tUsedCity. Adding or removing entries in the result leaves the
                 // view's map alone, but the markers in it are the real ones.
                 for (const auto& [key, m] : v.m_tUsedCity) t->set(key, core::Value(core::Ref<engine::Node>(m)));
                 return core::Value(t);
               })
        .writable("curOpenCity", &CampaignMap::curOpenCity)
        .writable("curOpenCityId", &CampaignMap::curOpenCityId)
        .method("MoveCamera",
                [](CampaignMap& v, core::Args a) {
                  // Arguments that are not numbers count as 0, so a call without coordinates moves
                  // to 0, 0.
                  v.MoveCamera(core::arg(a, 0).numberOr(0), core::arg(a, 1).numberOr(0), core::arg(a, 2).truthy());
                  return core::Value();
                })
        .method("MoveCameraToCity",
                [](CampaignMap& v, core::Args a) {
                  CampaignMap::CityArrived done;
                  // Without a callable, done stays empty.
                  if (core::arg(a, 3).isCallable())
                    done = [fn = core::arg(a, 3).callableRef()](app::ViewBase* m, core::Value hint) {
                      // When no marker was found the callable runs with no arguments at all, so
                      // the script can tell the two outcomes apart by its first argument.
                      if (m)
                        fn->invoke(core::Value(core::Ref<engine::Node>(m)), hint);
                      else
                        fn->invoke();
                    };
                  // The callback sits fourth, before the two flags for waiting and for staying in
                  // bounds, so a caller who sets a flag must still fill that place.
                  v.MoveCameraToCity(core::arg(a, 0).numberOr(0), core::arg(a, 1).truthy(), core::arg(a, 2).truthy(),
                                     std::move(done), core::arg(a, 4).truthy(), core::arg(a, 5).truthy());
                  return core::Value();
                })
        .method("MoveCameraToCitySub",
                [](CampaignMap& v, core::Args a) {
                  v.MoveCameraToCitySub(core::arg(a, 0).numberOr(0), core::arg(a, 1).truthy(), core::arg(a, 2).truthy(),
                                        thunk(core::arg(a, 3)));
                  return core::Value();
                })
        .method("MoveCameraToPathBreak",
                [](CampaignMap& v, core::Args a) {
                  v.MoveCameraToPathBreak(core::arg(a, 0).numberOr(0), core::arg(a, 1).truthy(),
                                          core::arg(a, 2).truthy(), thunk(core::arg(a, 3)));
                  return core::Value();
                })
        .method("SelectArmy",
                [](CampaignMap& v, core::Args a) {
                  const core::Value team = core::arg(a, 1);
                  // Only a number counts as a team, and 0 is one too; anything else switches off
                  // the search by team in SelectArmy.
                  v.SelectArmy(core::arg(a, 0).numberOr(0),
                               team.isNumber() ? std::optional<double>(team.asNumber()) : std::nullopt);
                  return core::Value();
                })
        .method("clearNodeCityReadyCallback", [](CampaignMap& v, core::Args) {
          v.clearNodeCityReadyCallback();
          return core::Value();
        });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<CampaignMap>& CampaignMap::memberTable() { return members(); }

}  // namespace campaignmap
