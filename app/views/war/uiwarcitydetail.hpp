#pragma once
// The detail of a big war city of the player's own country,
// "war.uiwarcitydetail" (layout "ui/campaign_battle/nation/nation_cityinfo_detail"),
// a secondary popup on its parent: picture, name, level and force; the
// durability, the fiefs taken of those offered (the count from the
// server's War_ReqPublicBuild reply), the garrison and the player teams,
// redrawn on "warcity"; the castellan block with its achievement income;
// the challenge of the castellan through the line-up screen; the phantom
// button. Creation arguments: the parent, the city id.
//
// "war.uiwarcitydetailnode" (layout
// "ui/campaign_battle/nation/nation_cityinfo_detail_node") is one army of a
// city as a row: the owner's war title and its icon, name and level, the
// army's hero and fight power, and whether it is the player's own.

#include <optional>

#include "app/views/war/castellankit.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarCityDetail final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcitydetail";
  static constexpr const char* kLineUpView = "combat.uipreparemanypeople";
  // allpowernum at and above which a city's fiefs have no limit.
  static constexpr double kNoLimit = 10000000;
  static inline const app::ViewClass<UIWarCityDetail> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_cityinfo_detail"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCityDetail"; }

  void drawCity();
  void challenge();
  void shadow();
  double cityId = 0;
  // Fiefs taken in the city, as the server last said (0 before).
  double fiefCount = 0;

 protected:
  void onCreate(core::Args args) override;

 private:
  void startChallenge();
  void drawShadow();
  void close();
  engine::Node* parent_ = nullptr;
  std::optional<CastellanBlock> block_;
  bool hasFief_ = false;
};

class UIWarCityDetailNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarcitydetailnode";
  static inline const app::ViewClass<UIWarCityDetailNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_cityinfo_detail_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCityDetailNode"; }

  // entry: {joiner = {workId, countryId, name, level}, army = {heroTmplId,
  // fightPower, armyPlayerId}}.
  void onUpdate(const core::Value& entry);

 protected:
  void onCreate(core::Args args) override;
};

void registerUIWarCityDetail();

}  // namespace war
