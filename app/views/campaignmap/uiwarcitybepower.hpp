#pragma once
// The city-lord challenge of a war city: the preview
// "campaignmap.uiwarcitybepower" (layout "ui/combat/prepare_many_people")
// sets the player's teams by position against the city's guard (the
// monster of the "dsTempData" record of param 6, else the garrison scaled
// to the world level) and opens the wait dialog
// "campaignmap.uiwarcitybepowerwait" (layout "ui/city/city_bepower_wait"),
// which sends War_BeCityPower and plays the replay the reply carries,
// returning to the root scene at its end. Both are secondary popups; the
// city id is used as given.
// Creation arguments: the parent and the city id; the wait dialog also
// the first opponent's battle team (nothing: an empty head).

#include <map>
#include <vector>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace soldier {
class UITeamSoldier;
}

namespace campaignmap {

class UIWarCityBePower final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.uiwarcitybepower";
  static constexpr const char* kNodeLayout = "ui/combat/prepare_many_people_node";
  static constexpr const char* kWaitView = "campaignmap.uiwarcitybepowerwait";
  // The "dsTempData" param whose value names the guard's monster.
  static constexpr double kGuardParam = 6;
  static inline const app::ViewClass<UIWarCityBePower> kViewClass{
      {.RESOURCE_FILENAME = "ui/combat/prepare_many_people"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCityBePower"; }

  void fight();
  double cityId = 0;
  // The guard's battle teams in the order shown.
  std::vector<core::Value> opponents;

 protected:
  void onCreate(core::Args args) override;

 private:
  std::vector<core::Value> guard();
  // Shows a battle team in a slot: its node made once, the head, the
  // stacks by sort into the cells without gaps.
  void showTeam(engine::Node* slot, const core::Value& team, bool isGuard);
  void close();
  engine::Node* parent_ = nullptr;
  std::map<engine::Node*, core::Ref<app::ViewBase>> nodes_;
  std::map<engine::Node*, core::Ref<soldier::UITeamSoldier>> cells_;
};

class UIWarCityBePowerWait final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "campaignmap.uiwarcitybepowerwait";
  static inline const app::ViewClass<UIWarCityBePowerWait> kViewClass{
      {.RESOURCE_FILENAME = "ui/city/city_bepower_wait"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCityBePowerWait"; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void onReply(core::Args args);
  void close();
  engine::Node* parent_ = nullptr;
  double cityId_ = 0;
};

void registerUIWarCityBePower();

}  // namespace campaignmap
