#pragma once
// The gate's defender views, which no scene creates: a template defender
// "war.uiwaroutwarddefnode" built from a combat team template, a battle
// team defender "war.uiwaroutwarddefnodeidle" built from a page entry (its
// "warbattleteam" row, with the reward it carries and its watch or weapon
// marker), and the page "war.uiwaroutwarddefnodelist" of three battle team
// defenders. Layouts "ui/campaign_battle/campaign_main_node_w" (facing 1),
// "…_nodedef_w" (facing -1) and "…_node_list_w". A defender with a callback
// reports its world origin to it about once a second.

#include <functional>
#include <vector>

#include "app/views/war/teamfigure.hpp"
#include "packages/mvc/viewbase.hpp"

namespace war {

class WaroutwardDefender : public app::ViewBase {
 public:
  static constexpr const char* kAtkLayout = "ui/campaign_battle/campaign_main_node_w";
  static constexpr const char* kDefLayout = "ui/campaign_battle/campaign_main_nodedef_w";
  using Report = std::function<void(const core::Value& worldPos)>;

  using ViewBase::ViewBase;

  void setDefaultAnima(const std::string& anima) { defaultAnima_ = anima; }
  void turnToDefault();
  void updateIsClick(bool on) { click_ = on; }
  void rotateHero();

  double facing() const { return facing_; }
  const std::string& defaultAnima() const { return defaultAnima_; }
  bool isClick() const { return click_; }
  // The reporting action's delay in seconds (0 while none runs).
  float reportDelay() const { return reportDelay_; }

 protected:
  // The facing's layout built, bound and its timeline running; the gate's
  // marks hidden.
  void buildLayout(double facing);
  // The repeating report on the node, with a newly drawn delay.
  void startReport(engine::Node& on);
  // The drawn figure at rest in "idle"; its tap area opens the hint while
  // the click switch is on.
  void finishFigure(FigureHint hint, const char* hintView);

  Report report_;

 private:
  double facing_ = 1;
  std::string defaultAnima_;
  bool click_ = true;
  float reportDelay_ = 0;
};

class UIWaroutwardDefNode final : public WaroutwardDefender {
 public:
  static constexpr const char* kViewName = "war.uiwaroutwarddefnode";
  static constexpr const char* kHintView = "campaignmap.hintplayerteam";
  using WaroutwardDefender::WaroutwardDefender;
  std::string_view typeName() const override { return "UIWaroutwardDefNode"; }
  core::Value team;

 protected:
  void onCreate(core::Args args) override;
};

class UIWaroutwardDefNodeIdle final : public WaroutwardDefender {
 public:
  static constexpr const char* kViewName = "war.uiwaroutwarddefnodeidle";
  static constexpr const char* kHintView = "campaignmap.hintbattleteam";
  using WaroutwardDefender::WaroutwardDefender;
  std::string_view typeName() const override { return "UIWaroutwardDefNodeIdle"; }

  // Shown or hidden; the report stops, and starts afresh when shown.
  void IsVisibleView(bool on);
  double teamId = 0;
  double dataId = 0;

 protected:
  void onCreate(core::Args args) override;

 private:
  core::Value row_;
};

class UIWaroutwardDefNodeList final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.uiwaroutwarddefnodelist";
  static inline const app::ViewClass<UIWaroutwardDefNodeList> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/campaign_main_node_list_w"}};
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIWaroutwardDefNodeList"; }

  // Fills the three slots from the entries (a list from 1); the attacking
  // team's defender stands hidden and silent.
  void updateTimeAry(const core::Value& entries, double page, double atkDataId);
  void cleanUpTimeAry();
  double page() const { return page_; }
  const std::vector<core::Ref<UIWaroutwardDefNodeIdle>>& defenders() const { return defenders_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  double page_ = -1;
  core::Value entries_;
  core::Value callback_;
  std::vector<core::Ref<UIWaroutwardDefNodeIdle>> defenders_;
};

void registerDefenderViews();

}  // namespace war
