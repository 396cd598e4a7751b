#pragma once
// The guild war's two tooltips of a war city. The city hint
// "war.uihintwarcity" (layout "ui/campaign_battle/hint_campaign") shows the
// holding guild, or the dark garrison, with its flag and the city's name
// and level; a player outside the holding guild may declare war on the
// city ("war.uiwardeclare"), a member visits it ("war.uiwarcityinfo").
// The battle hint "war.uihintwarcitybattle" (layout
// "ui/campaign_battle/hint_campaignwar") shows the defending and the
// declaring guild and leads to the army dispatch and the city battle.
// Every control first hides the hint. Argument: the city id.

#include "app/views/base/hint/hintbase.hpp"

namespace war {

class UIHintWarCity final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "war.uihintwarcity";
  static constexpr const char* kDeclareView = "war.uiwardeclare";
  static constexpr const char* kInfoView = "war.uiwarcityinfo";
  static inline const app::ViewClass<UIHintWarCity> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/hint_campaign"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "UIHintWarCity"; }

  double cityId = 0;

 protected:
  void onHintCreate(core::Args args) override;

 private:
  void open(const char* view);
};

class UIHintWarCityBattle final : public app::HintBase {
 public:
  static constexpr const char* kViewName = "war.uihintwarcitybattle";
  static constexpr const char* kDefenceIcon = "other/defence1";
  static constexpr const char* kAttackIcon = "other/attack1";
  static inline const app::ViewClass<UIHintWarCityBattle> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/hint_campaignwar"}};
  using HintBase::HintBase;
  std::string_view typeName() const override { return "UIHintWarCityBattle"; }

  double cityId = 0;

 protected:
  void onHintCreate(core::Args args) override;
};

// The holding guild in a flag holder and a "{1}{2}" label: the guild's
// tinyName and name, or the dark garrison's names and the empty flag for
// guild 0; a guild missing from the mirror leaves both as they are.
void drawGuild(app::MyApp& app, engine::Node* flagHolder, engine::Node* label, double guildId);

void registerGuildWarHints();

}  // namespace war
