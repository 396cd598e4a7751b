// Quest targets on the war map: the city a quest leads to, the camera moved
// there, and what the quest is about opened or highlighted.

#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/campaignmap/campaignmap.hpp"
#include "app/views/campaignmap/mapscene.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

namespace {

// Turns a quest's target type into a city and moves the map camera there. Types 1, 2, 4, 5 and 6
// only ask the war manager for a city and share the camera move at the end, whose callback lights
// a popup button. Types 3 and 7 move the camera themselves and return early, since one blinks
// farms and the other may add a tutorial step. When no city is found, control falls through to a
// shared failure message.
core::Ref<core::Table> rect(double x, double y, double w, double h) {
  auto t = core::Table::make();
  t->set("x", core::Value(x));
  t->set("y", core::Value(y));
  t->set("width", core::Value(w));
  t->set("height", core::Value(h));
  return t;
}

// The first array element is the text key and the rest are its arguments: {"k", 5} asks for the
// text "k" with the single argument 5. Anything but a table with a non-empty array part shows
// nothing.
void failToast(const core::Value& failMessageObj) {
  if (!failMessageObj.isTable() || failMessageObj.asTable().arrayPart().empty()) return;
  const std::vector<core::Value>& parts = failMessageObj.asTable().arrayPart();
  const std::string key = core::toDisplayText(parts.front());
  const core::Value text = app::Localization::GetDesc(key, core::Args(parts.data() + 1, parts.size() - 1));
  app::toasts().show(core::toDisplayText(text), false);
}

}  // namespace

void MapScene::gotoCity(double type, std::optional<double> buttonIndex, const core::Value& failMessageObj) {
  if (!mapView) return;
  auto& war = *getApp().manager<CampaignMapMgr>();
  // 0 can stand for "no valid type" because it lies outside the accepted range of 1 to 7.
  const int kind = core::wholeOr(type, 0, {1, 7});
  if (kind == 0) return;
  // Popup buttons: light the asked one (or the challenge for type 6).
  auto light = [kind, buttonIndex](app::ViewBase*, const core::Value& hint) {
    if (!hint.isHost()) return;
    // Type 6 ignores buttonIndex. For the other types, a missing index lights nothing.
    if (kind == 6)
      hint.asHost().call("lightChallengeButton", {});
    else if (buttonIndex) {
      const core::Value b(*buttonIndex);
      hint.asHost().call("lightButton", core::Args(&b, 1));
    }
  };
  std::optional<double> city;
  switch (kind) {
    case 1: city = war.GetHighestLevelBigCity(); break;
    case 2: city = war.GetNotPowerNearestBigCity(); break;
    case 4: city = war.GetNearestEnemySmallCity(); break;
    case 5: city = war.GetPowerNearestBigCity(); break;
    case 6: city = war.GetPowerHighestLevelBigCity(); break;
    case 3: {
      const std::optional<CampaignMapMgr::UpgradableCity> found = war.GetUpgradableGoldHighestLevelBigCity();
      // Leaves city empty, so the failure message below is shown.
      if (!found) break;
      city = found->cityId;
      // Copied so that the callback owns its list and does not depend on this call's locals if it
      // runs later.
      std::vector<double> farms = found->farms;
      CampaignMap* map = mapView;
      mapView->MoveCameraToCity(
          found->cityId, false, true,
          [map, farms](app::ViewBase*, const core::Value&) {
            for (double farm : farms) {
              // Map views are keyed by kind and id, so farm 12 is looked up as kCityFarm followed
              // by "_12". Farms without an entry are skipped.
              auto it = map->m_tUsedCity.find(std::string(CampaignMap::kCityFarm) + "_" + core::formatNumber(farm));
              if (it == map->m_tUsedCity.end()) continue;
              engine::Node* icon = it->second->getChildByName("lyIcon");
              // A host object in the lyIcon member takes precedence over the child of that name.
              // If neither gives a node, the whole farm view blinks.
              if (core::Value n = it->second->member("lyIcon"); n.isHost())
                icon = dynamic_cast<engine::Node*>(&n.asHost());
              app::AnimationUtil::blink(icon ? *icon : *it->second);
            }
          },
          true, true);
      return;
    }
    case 7: {
      auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
      core::Table f;
      f.set("warPlayerId", data.m_nPlayerID);
      const core::Ref<core::HostObject> treasure = data.GetPlayerDataOne("wartreasure", &f);
      // No treasure record, or a smallIsGet other than 0, counts as no target and ends in the
      // failure message.
      if (!treasure || app::numberField(treasure, "smallIsGet") != 0) break;
      const double target = app::numberField(treasure, "cityId");
      auto tutorial = getApp().managerIfAny<guide::GuideWarMgr>();
      bool standing = false;
      core::Table af;
      af.set("armyPlayerId", data.m_nPlayerID);
      // One army is enough: it must have moveEndTime 0 and be in the target city. With target 5,
      // an army at 5 that is still moving does not count, but a second one resting there does.
      // While a tutorial manager exists, the army's city id is first mapped through realCity.
      data.GetPlayerDataAll("wararmy", &af)->forEach([&](const core::Value&, const core::Value& army) {
        const double at = app::numberField(army, "cityId");
        standing = standing ||
                   (app::numberField(army, "moveEndTime") == 0 && (tutorial ? tutorial->realCity(at) : at) == target);
      });
      // With no army resting there, the camera move is all that happens and no tutorial step is
      // added.
      if (!standing) {
        mapView->MoveCameraToCity(target, false, true, {}, false, true);
        return;
      }
      mapView->MoveCameraToCity(target, false, false, {}, false, true);
      app::Tutorial* guides = app::tutorial();
      if (!guides) return;
      CampaignMap* map = mapView;
      // The step's functions capture this key rather than the city's node, so each call finds the
      // node the map holds at that moment, or none.
      const std::string key = std::string(CampaignMap::kWarCity) + "_" + core::formatNumber(target);
      auto step = core::Table::make();
      auto acPot = core::Table::make();
      acPot->set("x", core::Value(0.5));
      acPot->set("y", core::Value(0.5));
      step->set("acPot", core::Value(acPot));
      step->set("rect", core::Value(rect(-12, 25, 80, 80)));
      step->set("direction", core::Value("LEFT"));
      step->set("touchArea", core::Value(rect(8, 45, 40, 40)));
      step->set("hideMask", core::Value(1));
      step->set("subView", core::Value(core::function([map, key](core::Args) {
                  auto it = map->m_tUsedCity.find(key);
                  return it == map->m_tUsedCity.end() ? core::Value()
                                                      : core::Value(core::Ref<engine::Node>(it->second));
                })));
      step->set("filter", core::Value(core::function([map, key, target](core::Args) {
                  // The camera moves before the lookup, so the result reflects the map after the
                  // move. The filter passes only if the city has a node and it is visible.
                  map->MoveCameraToCity(target, false, true, {}, false, true);
                  auto it = map->m_tUsedCity.find(key);
                  return core::Value(it != map->m_tUsedCity.end() && it->second->isVisible());
                })));
      auto clientGuide = core::Table::make();
      // The step is filed under this scene's view name.
      clientGuide->set(kViewName, core::Value(step));
      guides->addClientGuide(core::Value(clientGuide));
      return;
    }
    default: break;
  }
  if (!city) {
    // Type 1 fails silently, even if a message was passed in.
    if (kind != 1) failToast(failMessageObj);
    return;
  }
  mapView->MoveCameraToCity(*city, true, true, light, true, true);
}

}  // namespace campaignmap
