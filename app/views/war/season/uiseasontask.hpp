#pragma once
// Page 2 of the season window ("war.season.uiseasontask"): the player's
// season tasks and the country's, each with its rewards, progress and the
// war title it needs, in the order untaken, takeable, nearest; a takeable
// task's reward is taken from its cell.

#include <vector>

#include "core/host.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {
class MyApp;
class UtilTableView;
}  // namespace app

namespace warseason {

struct SeasonTask {
  core::Ref<core::HostObject> record;
  core::Value tmpl;
  bool country = false;
  bool isTaken = false;
  bool canTake = false;
};

// Every personal task and the player's country's tasks (all of them without
// the country record), with their templates; tasks without one left out.
std::vector<SeasonTask> gatherSeasonTasks(app::MyApp& app);
void sortSeasonTasks(std::vector<SeasonTask>& tasks);

class UISeasonTask final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "war.season.uiseasontask";
  static constexpr const char* kCellLayout = "ui/campaign_battle/nation_season_task_node";
  static constexpr const char* kRewardTitle = "任务奖励";
  static constexpr float kCellHeight = 180;
  static inline const app::ViewClass<UISeasonTask> kViewClass{
      {.RESOURCE_FILENAME = "ui/campaign_battle/nation_season_task"}};

  static bool IsHaveDot();
  static std::vector<std::string> ListenTag() {
    return {"warjoiner", "warCountryTask", "warTaskGetReward", "warPlyTask"};
  }

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UISeasonTask"; }

  const std::vector<SeasonTask>& tasks() const { return tasks_; }
  app::UtilTableView* list() const { return list_.get(); }
  // The take button of the task at the position (from 0), as a tap.
  void take(std::size_t index);

 protected:
  void onCreate(core::Args args) override;

 private:
  void rebuild();
  void fillCell(engine::Node& cell, std::size_t index);

  std::vector<SeasonTask> tasks_;
  core::Ref<app::UtilTableView> list_;
};

void registerSeasonTask();

}  // namespace warseason
