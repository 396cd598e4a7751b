#pragma once
// The side rank panel "war.warrank.uiwarcityrank": one side's teams of a
// battle in a top-down list of "war.warrank.uiwarcityranknode" cells, slid
// in and out by its buttons. Nothing opens it yet; a caller hands it its
// entries through update (team list, team count), also by name.
//
// Arguments: the side (1: the right-hand layout, else the left), the city
// id and a team list, neither of them read.

#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "engine/layout/timeline.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class UIWarCityRankNode final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.warrank.uiwarcityranknode";
  static inline const app::ViewClass<UIWarCityRankNode> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_main_rank_node"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCityRankNode"; }
  // entry: {team = a battle team (name, heroTmplId), idx = its place}.
  void onUpdate(const core::Value& entry);

 protected:
  void onCreate(core::Args args) override;
};

class UIWarCityRank final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.warrank.uiwarcityrank";
  static constexpr float kCellWidth = 156;
  static constexpr float kCellHeight = 56;
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWarCityRankNode"; }

  void update(std::vector<core::Value> teams, double count);
  core::Value call(std::string_view method, core::Args args) override;

  const std::vector<core::Value>& entries() const { return entries_; }
  app::UtilTableView* list() const { return list_.get(); }
  engine::layout::Timeline* timeline() const { return timeline_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  std::vector<core::Value> entries_;
  core::Ref<app::UtilTableView> list_;
  core::Ref<engine::layout::Timeline> timeline_;
};

void registerSideRankViews();

}  // namespace war
