#pragma once
// The team tooltips: all teams of one war player or one enemy team, read
// only. "campaignmap.hintbattleteam" (layout
// "ui/campaign_battle/nation/hint_main") is opened by the city battles'
// team sprites and, for an enemy team with a reward (a `dropkeyId` on its
// owner), also shows the viewer's assassinations left today;
// "campaignmap.hintplayerteam" (layout
// "ui/campaign_battle/nation/hint_playerteam") shows a visited player's
// teams. Arguments: the owner (`name`, `level`, `countryId`, perhaps
// `dropkeyId`), the teams by slot from 1, the prefix of the teams' soldier
// key ("warbattle", "visit" or "npc", followed by "teamsoldier").

#include "app/views/base/hint/hintbase.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"

namespace campaignmap {

// A stack's fill bar: the living against amount in percent, held to 0..100;
// 0 for an amount of 0.
double livingPercent(double living, double amount);

class TeamHint : public app::HintBase {
 public:
  static constexpr const char* kHeadMask = "clipping/herohead";
  static constexpr const char* kNoCountry = "黑暗军团";
  using HintBase::HintBase;
  std::string_view typeName() const override { return "TeamHint"; }

 protected:
  void onHintCreate(core::Args args) override;
  // The battle hint's extra parts.
  virtual bool battle() const { return false; }

 private:
  void drawOwner(const core::Value& owner);
  void drawTeam(engine::Node& panel, const core::Value& team, const std::string& prefix);
  void drawSoldier(engine::Node& panel, const core::Value& stack);
};

class HintBattleTeam final : public TeamHint {
 public:
  static constexpr const char* kViewName = "campaignmap.hintbattleteam";
  static inline const app::ViewClass<HintBattleTeam> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/hint_main"}};
  using TeamHint::TeamHint;
  std::string_view typeName() const override { return "HintBattleTeam"; }

 protected:
  bool battle() const override { return true; }
};

class HintPlayerTeam final : public TeamHint {
 public:
  static constexpr const char* kViewName = "campaignmap.hintplayerteam";
  static inline const app::ViewClass<HintPlayerTeam> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation/hint_playerteam"}};
  using TeamHint::TeamHint;
  std::string_view typeName() const override { return "HintPlayerTeam"; }
};

void registerTeamHints();

}  // namespace campaignmap
