#pragma once
// Tab 8 of the nation panel, "war.country.uicountrywarshop" (layout
// "ui/campaign_battle/nation/nation_main_exchange"): the war exchange. Its
// goods by template id at the day's price tier, refused while the server's
// purchase cooldown is above the limit (which gold clears), the specialty
// progress with a float over the panel for each gain, the midnight
// count-down of the day's purchases, and two buttons opening the rules and
// the specialties. Redrawn on "warshop" and "warshopitem", when the
// cooldown falls to the limit and 60 frames after midnight.
//
//   UICountryWarshopFloatMsg ("war.country.uicountrywarshopfloatmsg"): the
//     gain in percent (and the gain itself above 1), played once and gone
//     at its frame event "over".
//   UICountryWarshopRule ("war.country.uicountrywarshoprule"), made with
//     its parent: today's purchases and the tiers from the second on.

#include <optional>
#include <vector>

#include "app/models/nation/warshoprules.hpp"
#include "core/value.hpp"
#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war::country {

class UICountryWarshopFloatMsg final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountrywarshopfloatmsg";
  static constexpr const char* kOver = "over";
  static inline const app::ViewClass<UICountryWarshopFloatMsg> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/uiwarshopfloatmsg"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryWarshopFloatMsg"; }

  // Fills the labels and plays the animation once from its first frame.
  void play(double percent, double gain);

 protected:
  void onCreate(core::Args args) override;
};

class UICountryWarshopRule final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountrywarshoprule";
  static inline const app::ViewClass<UICountryWarshopRule> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_exchange_rule"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryWarshopRule"; }

  void onUpdate();

 protected:
  void onCreate(core::Args args) override;

 private:
  int dayFrames_ = 0;
};

class UICountryWarshop final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountrywarshop";
  static constexpr const char* kPanelView = "war.country.uicountry";
  static constexpr const char* kSpecialtyView = "war.country.uicountrywarshopspecialty";
  static constexpr const char* kDayChange = "DayChangeUpdate";
  static constexpr int kDayChangeFrames = 60;
  static constexpr int kFloatZ = 100;  // over the panel's own nodes
  static constexpr engine::Color3B kLimited{255, 0, 0};
  static constexpr engine::Color3B kFree{40, 238, 40};
  static constexpr engine::Color3B kShort{255, 0, 0};
  static inline const app::ViewClass<UICountryWarshop> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_exchange"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryWarshop"; }

  static bool IsDot();
  void onUpdate();
  // One step of the cooldown: its price, colour and the fall from limited;
  // true when that fall redrew the tab.
  bool cooldownTick();
  void tapSpeed();
  // Buys the goods of slot i (from 1) as drawn.
  void tapBuy(int slot);

  const std::vector<core::Value>& goods() const { return goods_; }
  const nation::PriceTier& tier() const { return tier_; }
  const nation::Cooldown& cooldown() const { return cooldown_; }
  int redraws() const { return redraws_; }
  bool waitsForDayChange() const;

 protected:
  void onCreate(core::Args args) override;

 private:
  void drawProgress(const core::Value& record);
  void drawTier(const core::Value& record, double now);
  void drawGoods();
  void dayChanged();
  std::optional<double> previousProgress_;
  std::optional<bool> wasLimited_;
  nation::PriceTier tier_;
  nation::Cooldown cooldown_;
  std::vector<core::Value> goods_;
  std::vector<bool> buyable_;
  double buyCdTime_ = 0;
  int redraws_ = 0;
  int dayFrames_ = 0;
  engine::Color3B priceColour_{255, 255, 255};  // lbValCY's own
};

void registerUICountryWarshop();

}  // namespace war::country
