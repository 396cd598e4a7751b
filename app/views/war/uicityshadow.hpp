#pragma once
// The phantom window of one city "war.uicityshadow" (layout
// "ui/campaign_battle/nation/nation_cityinfo_phantom"), a secondary popup on
// its parent: every phantom of the player in a sideways list (its city, its
// head with a red cross that removes it, its strength below full), and one
// row per team position of the player's teams on the war map with the
// team's hero and stacks, whether it stands in this city, the silver a
// phantom costs and the button that places one here. Creation arguments:
// the parent and the city id as shown (a tutorial city maps to its real
// city for every lookup and request).

#include <map>
#include <set>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "app/models/campaignmap/shadowrules.hpp"
#include "core/host.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UICityShadow final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uicityshadow";
  static constexpr const char* kCellLayout = "ui/campaign_battle/nation/nation_cityinfo_phantom_node";
  static constexpr float kCellWidth = 135;
  static constexpr const char* kRemovedText = "删除成功";
  static constexpr const char* kPlacedText = "获得{1}国家贡献";
  static inline const app::ViewClass<UICityShadow> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_cityinfo_phantom"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICityShadow"; }

  // One phantom: the city it stands in and its snapshot team.
  struct Entry {
    double cityId = 0;
    core::Ref<core::HostObject> team;
  };
  // A row's team on the war map.
  struct Row {
    core::Ref<core::HostObject> team, army, hero;
  };

  void countShadows();
  void drawRows();
  void onShadow(std::size_t row);
  void onRemove(std::size_t entry);
  void close();

  double shownCityId = 0, cityId = 0;
  std::vector<Entry> entries;
  double total = 0, inCity = 0;
  std::map<double, double> perHero, perHeroInCity;
  std::map<double, core::Ref<core::HostObject>> positions;  // pos -> phantom team in this city
  std::vector<std::optional<Row>> rows;                     // by row, from row 1
  core::Ref<app::UtilTableView> list;

 protected:
  void onCreate(core::Args args) override;

 private:
  void fillCell(engine::Node& cell, std::size_t index);
  campaignmap::shadow::Place placeOf(const Row& row) const;
  bool standsInCity(const core::Ref<core::HostObject>& army) const;
  double shadowAmount_ = 0, heroShadowAmount_ = 0, shadowSilver_ = 0, reward_ = 0;
  engine::Node* parent_ = nullptr;
};

void registerUICityShadow();

}  // namespace war
