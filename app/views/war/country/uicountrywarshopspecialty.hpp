#pragma once
// The war exchange's specialties, "war.country.uicountrywarshopspecialty"
// (layout "ui/campaign_battle/nation/nation_main_exchange_specialty"), a
// popup made with its parent: the season's basic specialties in the fixed
// slots lyBg (drawn once), and the specialties that fiefs open in a list by
// city level, each marked available while the player holds enough fiefs in
// cities of that level or above. The list is read anew on every change of
// "warplyPowerCity".

#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "app/models/nation/warshoprules.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war::country {

class UICountryWarshopSpecialtyNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountrywarshopspecialtynode";
  static inline const app::ViewClass<UICountryWarshopSpecialtyNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_exchange_specialty_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryWarshopSpecialtyNode"; }

  void onUpdate(const nation::SpecialtyRow& row);

 protected:
  void onCreate(core::Args args) override;
};

class UICountryWarshopSpecialty final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountrywarshopspecialty";
  static constexpr float kCellHeight = 96;
  static inline const app::ViewClass<UICountryWarshopSpecialty> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_exchange_specialty"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryWarshopSpecialty"; }

  void onUpdate();
  const std::vector<nation::SpecialtyRow>& listed() const { return listed_; }
  app::UtilTableView* list() const { return list_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawBasic();
  std::vector<nation::SpecialtyRow> listed_;
  core::Ref<app::UtilTableView> list_;
};

// The reward of a shop-item template drawn into icon and amount (shown
// above 1), its quality on the frame.
void drawShopItemReward(app::MyApp& app, engine::Node& slot, double shopItemId);

void registerUICountryWarshopSpecialty();

}  // namespace war::country
