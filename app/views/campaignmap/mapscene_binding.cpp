// What data may read and call on the war-map scene, and the war-map scene
// service the models reach it by.

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/views/campaignmap/campaignmap.hpp"
#include "app/views/campaignmap/mapscene.hpp"
#include "app/views/campaignmap/registration.hpp"
#include "app/views/campaignmap/uisidebar.hpp"
#include "app/views/campaignmap/uiwararmy.hpp"
#include "app/views/campaignmap/uiwararmysidebar.hpp"
#include "core/callable.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace campaignmap {
namespace {

// Connects the scene to data and to the models. Data reads fields and calls methods through one
// member table, built on first use and shared by all scenes. The models go through a service that
// keeps no scene pointer and looks the running scene up by view name for each camera move. The
// init function is stored statically, so it can be set before a scene exists.
std::optional<double> numberArg(core::Args a, std::size_t i) {
  const core::Value v = core::arg(a, i);
  return v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt;
}

const core::MemberTable<MapScene>& members() {
  static const auto table = [] {
    core::MemberTable<MapScene> t;
    // The music is asked for a few times a second: one function per scene
    // and the two paths made once.
    t.field("BGM",
            [](MapScene& s) {
              // The track is chosen when the returned function is called, not when BGM is read, so
              // a function handed out earlier still follows later changes of haveTeamBusy.
              if (s.bgmFunction.isNil())
                s.bgmFunction = core::Value(core::function([&s](core::Args) {
                  static const core::Value busy(MapScene::kMusicBusy), idle(MapScene::kMusicIdle);
                  return s.haveTeamBusy ? busy : idle;
                }));
              return s.bgmFunction;
            })
        .field("mapView",
               [](MapScene& s) { return s.mapView ? core::Value(core::Ref<engine::Node>(s.mapView)) : core::Value(); })
        .field("haveTeamBusy", &MapScene::haveTeamBusy)
        .method("updateSignCityPoint",
                [](MapScene& s, core::Args) {
                  s.updateSignCityPoint();
                  return core::Value();
                })
        .method("gotoCity",
                [](MapScene& s, core::Args a) {
                  // A type that is not a number becomes 0, which gotoCity ignores, while a missing
                  // button index stays empty instead of turning into button 0.
                  s.gotoCity(core::arg(a, 0).numberOr(0), numberArg(a, 1), core::arg(a, 2));
                  return core::Value();
                })
        .method("openSeasonUI", [](MapScene& s, core::Args a) {
          s.openSeasonUI(numberArg(a, 0));
          return core::Value();
        });
    return t;
  }();
  return table;
}

// Null when no view is found under the name or when it is not a MapScene, so callers must check.
MapScene* runningScene() {
  const auto found = app::ViewUtil::FindSceneView(MapScene::kViewName);
  return found ? dynamic_cast<MapScene*>(found->view) : nullptr;
}

class AppWarMapScene final : public app::WarMapScene {
 public:
  bool moveCameraToCity(double cityId) override {
    // False tells the caller that the camera was not moved, because there is no scene or its map
    // view is not set.
    MapScene* scene = runningScene();
    if (!scene || !scene->mapView) return false;
    scene->mapView->MoveCameraToCity(cityId, false, true);
    return true;
  }
  void setInitFunc(std::function<void()> fn) override {
    // The wrapper drops the scene argument. Each call replaces the function set before, and an
    // empty fn leaves a wrapper that does nothing.
    MapScene::initFunc = [fn = std::move(fn)](MapScene&) {
      if (fn) fn();
    };
  }
};

}  // namespace

const core::MemberTable<MapScene>& MapScene::memberTable() { return members(); }

void registerMapScene() {
  // Static, so the service object lives on after this function returns.
  static AppWarMapScene service;
  app::installService<app::WarMapScene>(service);
  app::registerView<MapScene>(MapScene::kViewName);
  registerArmyViews();
  registerArmySideBar();
  registerSideBars();
}

}  // namespace campaignmap
