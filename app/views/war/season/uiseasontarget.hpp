#pragma once
// Tab 1 of the season window ("war.season.uiseasontarget"): the season's
// number and time left, the target of the current stage with its rewards,
// the rank of the player's country and the player's season devote rank;
// and its two popups, the country ranking ("war.season.uiseasoncountryrank";
// parent) and the devote ranking list ("war.season.uiseasonrewardrank";
// parent, ranking type, rows, position to show).

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "app/models/warseason/seasonrules.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class UtilTableView;
}

namespace warseason {

inline constexpr engine::Color3B kOwnRowColour{247, 247, 103};

// The rows as handed to the ranking list (a list of records by name) and back.
core::Value rowsValue(const std::vector<DevoteRow>& rows);
std::vector<DevoteRow> rowsOf(const core::Value& value);
// Opens the ranking list over the running scene.
void openRewardRank(app::MyApp& app, double type, const DevoteList& list);
// A ranking reply: its error text, then a count and per row the fields (id,
// name, level, devote[, hero count, then tmplId and star per hero]). Null
// when refused (the error is toasted) or when it does not read (logged).
std::optional<std::vector<DevoteRow>> rankingReply(core::Args reply, bool withHeroes);
// The player's own row: id, the "player" name and level, the "warjoiner" devote.
DevoteRow ownRow(app::MyApp& app);

class UISeasonTarget final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.season.uiseasontarget";
  static constexpr const char* kStagePrefix = "ui/campaign_battle/nation_season_target_";
  static constexpr const char* kHeld = "占领中";
  static constexpr const char* kTruce = "免战中";
  static constexpr double kNotJoinedHonour = 1000;
  static inline const app::ViewClass<UISeasonTarget> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation_season_target"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISeasonTarget"; }

  engine::Node* stage() const { return stage_.get(); }
  const std::optional<DevoteList>& devote() const { return devote_; }
  double expiry() const { return expiry_; }
  int statusUpdates() const { return statusUpdates_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void statusUpdate();
  void stageOne(engine::Node& stage);
  void stageTwo(engine::Node& stage);
  void countryRankUpdate();
  void devoteUpdate();

  std::function<void()> close_;
  core::Ref<engine::Node> stage_;
  std::optional<DevoteList> devote_;
  double expiry_ = 0;
  int statusUpdates_ = 0;
};

class UISeasonCountryRank final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.season.uiseasoncountryrank";
  static inline const app::ViewClass<UISeasonCountryRank> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation_nation_ranking"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISeasonCountryRank"; }
  const std::vector<CountryEntry>& countries() const { return countries_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  std::vector<CountryEntry> countries_;
};

class UISeasonRewardRank final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.season.uiseasonrewardrank";
  static constexpr const char* kRowLayout = "ui/campaign_battle/nation_personal_ranking_node";
  static constexpr float kRowHeight = 54;
  static inline const app::ViewClass<UISeasonRewardRank> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation_personal_ranking"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISeasonRewardRank"; }
  const std::vector<DevoteRow>& rows() const { return rows_; }
  app::UtilTableView* list() const { return list_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void fillRow(engine::Node& cell, int idx);

  double type_ = 1;
  std::vector<DevoteRow> rows_;
  core::Ref<app::UtilTableView> list_;
  std::map<const engine::Node*, engine::Color3B> layoutColours_;
};

void registerSeasonTargetViews();

}  // namespace warseason
