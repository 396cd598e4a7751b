#pragma once
// The country choice before the first season ("war.uiwarselectcountry";
// arguments: parent, close function) and the alliance leader's choice
// ("war.uiwarselectcountryguild"; arguments: parent, war-time record, guild
// record, follow function, leave function).
//
// Slot k of the choice stands for the country whose capital is home place
// k's city (campaignmap::CampaignMapMgr::GetHomePlaceCity: city k where the
// places name none): country k until the counts arrive, then the country
// whose homeCity that is (a slot no country names is hidden). Only a shown
// country is ever chosen or sent. The close function runs once, when the
// server has placed the player, by the reply or by the record push,
// whichever comes first; the close button never runs it.
//
// The shown slots, with their large flags, stand at the layout's pitch
// centred on the layout's row: a season with fewer countries than slots
// leaves no gap where a hidden slot is.

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarSelectCountry final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarselectcountry";
  static constexpr const char* kNodeLayout = "ui/campaign_battle/nation/nation_select_node";
  static constexpr const char* kDestroyedToast = "该国家已被消灭，请选择其他国家";
  static constexpr const char* kFullToast = "该国家人数已满，请选择其他国家";
  static constexpr float kBlinkSeconds = 0.5f;
  static constexpr unsigned kBlinkTimes = 99999999;
  static constexpr int kBlinkTag = 0x2301;
  static inline const app::ViewClass<UIWarSelectCountry> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_select_normal"}};

  struct Slot {
    double countryId = 0;
    bool selectable = false;
    bool shown = true;
    double capital = 0;  // the city whose country the slot stands for
  };

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarSelectCountry"; }

  const std::vector<Slot>& slots() const { return slots_; }
  std::optional<double> chosen() const { return chosen_; }
  int closeCalls() const { return closeCalls_; }
  // A touch on slot k (from 1).
  void touchSlot(int k);

 protected:
  void onCreate(core::Args args) override;

 private:
  void redraw(std::optional<double> defaultCountry);
  void arrange();
  bool shows(double country) const;
  void onCounts();
  void choose(double country);
  void placed();

  std::function<void()> close_;
  std::vector<Slot> slots_;
  std::vector<core::Ref<engine::Node>> nodes_;  // the large-flag layouts by slot
  // Where the layout put each slot and its large-flag holder.
  struct Home {
    float slotX = 0, flagX = 0, middle = 0;  // middle: the slot's centre
  };
  std::vector<Home> homes_;
  float rowMiddle_ = 0, pitch_ = 0;
  std::set<double> dead_;
  std::optional<double> chosen_;
  bool done_ = false;
  int closeCalls_ = 0;
};

class UIWarSelectCountryGuild final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarselectcountryguild";
  static inline const app::ViewClass<UIWarSelectCountryGuild> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/nation_select_guild"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarSelectCountryGuild"; }

 protected:
  void onCreate(core::Args args) override;
};

void registerSelectCountryViews();

}  // namespace war
