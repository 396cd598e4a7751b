#pragma once
// Tab 1 of the nation panel, "war.country.uicountrymine" (layout
// "ui/campaign_battle/nation/nation_main_mine"): the country's name, flag,
// level, force and next-level conditions (set once), its announcement
// (redrawn on "warcountry"), the player's title and contribution, and the
// fiefs with their race bonuses and hourly income (redrawn on
// "warPrivateBuild" and "warplyPowerCity"). Officers with the announcement
// right open the editor "war.country.uicountryeditdesc" from it, which
// sends Country_ChangeDesc.
//
// The member row "war.country.uicountryminenode" is made by no screen.

#include <string>

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace engine::ui {
class EditBox;
}

namespace war::country {

class UICountryMine final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountrymine";
  static constexpr const char* kForceInfo = "国家每占领一座城市，\n可以增加对应的势力值";
  static inline const app::ViewClass<UICountryMine> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_mine"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryMine"; }

  void updateDesc();
  void updateFiefs();
  void tapDesc();

 protected:
  void onCreate(core::Args args) override;

 private:
  void header();
  double countryId_ = 0;
};

class UICountryEditDesc final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountryeditdesc";
  static inline const app::ViewClass<UICountryEditDesc> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_editannounce"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryEditDesc"; }

  // The input check's message, "" when the text passes.
  static std::string checkText(const std::string& text);
  // A non-empty check message shown as an error toast; true when it passed.
  bool check();
  void sure();
  void close();
  engine::ui::EditBox* box() const { return box_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  engine::Node* parent_ = nullptr;
  engine::ui::EditBox* box_ = nullptr;
};

class UICountryMineNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.country.uicountryminenode";
  static constexpr engine::Color3B kOther{128, 192, 192};
  static constexpr engine::Color3B kOwn{255, 192, 112};
  static inline const app::ViewClass<UICountryMineNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_main_mine_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UICountryMineNode"; }

  // country: a "warcountry" record; member {playerId, name, level, workLv,
  // devote}.
  void onUpdate(const core::Value& country, const core::Value& member);

 protected:
  void onCreate(core::Args args) override;
};

void registerUICountryMine();

}  // namespace war::country
