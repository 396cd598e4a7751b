#pragma once
// The quest window "task.uitask" (layout "ui/task/task_main"): the running
// and reward-waiting quests in display order, rebuilt on every change of
// "task", as a popup over its parent (the running scene when none is
// given). Each line is a quest row "task.uitinytask" (layout
// "ui/task/task_main_node"): name, progress, currency rewards, and a claim
// or go-to button.

#include <functional>
#include <string>
#include <vector>

#include "app/controls/component/dropflight.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/models/task/taskrules.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace taskview {

class UITask final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "task.uitask";
  static inline const app::ViewClass<UITask> kViewClass{{.RESOURCE_FILENAME = "ui/task/task_main"}};
  static constexpr float kCellWidth = 750;
  static constexpr float kCellHeight = 105;

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITask"; }

  void onUpdate();
  void close();
  // Whether some quest outside the aims has a reward waiting; the
  // arguments of data's call are ignored.
  static bool isHaveReward(app::MyApp& app);
  const std::vector<task::TaskRow>& shownRows() const { return rows_; }
  app::UtilTableView* table() const { return table_.get(); }

  // The lookup by name goes through the member table too, so a filter
  // that asks whether isHaveReward is a method finds it before any call.
  CORE_BOUND_MEMBERS(UITask, ViewBase)

 protected:
  void onCreate(core::Args args) override;

 private:
  std::vector<task::TaskRow> rows_;
  core::Ref<app::UtilTableView> table_;
};

class UITinyTask final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "task.uitinytask";
  static inline const app::ViewClass<UITinyTask> kViewClass{{.RESOURCE_FILENAME = "ui/task/task_main_node"}};
  static constexpr float kRewardGap = 15;
  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UITinyTask"; }

  void onUpdate(const task::TaskRow& row, std::function<void()> closeWindow);
  void pressComplete();
  void pressGoto();
  const core::Value& shownTemplate() const { return tmpl_; }
  const std::vector<core::Ref<engine::Node>>& rewardNodes() const { return rewardNodes_; }

 protected:
  void onCreate(core::Args args) override;

 private:
  void onCompleteReply(const core::Value& reply);
  std::optional<task::TaskRow> row_;
  std::function<void()> closeWindow_;
  core::Value tmpl_;
  std::vector<core::Ref<engine::Node>> rewardNodes_;
  std::vector<app::DropFlight> claimed_;
};

void registerTaskViews();

}  // namespace taskview
