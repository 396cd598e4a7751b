#pragma once
// The city battle result "war.uiwarresult" (layout
// "ui/campaign_battle/campaign_result"): the city, the country holding it
// now, and a page for a participant (wins, rewards, in a big city won by
// the own country the contribution rank with its tier merged in and the
// button to the ranking) or for a player who did not take part. Built once
// from the mirror; sends nothing.
//
// Arguments: the parent node, the battle record that went, the close
// callback, and optionally the defending country id.

#include <optional>

#include "app/models/citybattle/outcome.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarResult final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwarresult";
  static constexpr const char* kJoinLayout = "ui/campaign_battle/campaign_result_join";
  static constexpr const char* kNotJoinLayout = "ui/campaign_battle/campaign_result_notjoin";
  static constexpr const char* kFlagView = "alliance.uiflag";
  static inline const app::ViewClass<UIWarResult> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_result"}};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarResult"; }

  const citybattle::ResultPage& page() const { return page_; }
  engine::Node* statusView() const { return status_.get(); }
  double battleId() const { return battleId_; }
  double cityLevel() const { return cityLevel_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void showWinner(double winner);
  void fillPage(const citybattle::ResultFacts& facts);

  citybattle::ResultPage page_;
  core::Ref<app::ViewBase> status_;
  core::Ref<app::ViewBase> flag_;
  double battleId_ = 0;
  double cityLevel_ = 0;
};

// Closes a result dialog open over the running scene and opens one there
// for the battle, closing back to the war map.
void openBattleResult(app::MyApp& app, const core::Value& battle, std::optional<double> defCountryId);

void registerUIWarResult();

}  // namespace war
