#pragma once
// The quest manager ("task.taskmgr"): the mirror of the server's quest
// rows ("task", one per chain) and their templates ("config/tasks/" + id).
// The server counts progress and moves chains on; this side lists the
// quests, answers the glow query, reports every quest a chain leaves to
// the channel and flies in the rewards the server granted by itself.
//
// It also runs the client's action lists (a quest's go-to, a plot's
// actions, operation scripts "config/opt/" + id pushed by the server, and
// condition scripts "config/condition/" + id): taskactions.cpp.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "app/controls/component/dropflight.hpp"
#include "app/models/task/taskrules.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "packages/mvc/managerbase.hpp"

namespace task {

// Not final: tests put typed fakes of the templates, the glow query and the
// action interpreter under the key.
class TaskMgr : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "task.taskmgr";
  static constexpr const char* kTmplFolder = "config/tasks/";
  static constexpr const char* kOptFolder = "config/opt/";
  static constexpr const char* kConditionFolder = "config/condition/";
  static constexpr const char* kHudView = "city.uicitymainui";
  static constexpr const char* kAnchorField = "btTaskBg";
  // The channel's event of a finished quest.
  static constexpr int kReportTaskComplete = 8;

  // One reward entry flown in from anchor.
  using Flight = std::function<void(const app::DropFlight& entry, engine::Node* anchor)>;
  struct Options {
    app::FileReader reader;  // the game's files when empty
    Flight flight;           // app::AnimationUtil::AnimaDrop when empty
  };

  TaskMgr(app::MyApp& app, std::string key);
  TaskMgr(app::MyApp& app, std::string key, Options options);
  ~TaskMgr() override;

  // Takes Base_ClientOpt from the connection and listens to "task" and
  // "playerReset".
  void init() override;

  // The template, read once and then the same table on every call;
  // nothing for a missing file, which is looked for again next time.
  virtual core::Value GetTaskTmpl(double id);
  static double GetTaskValue(const TaskRow& row) { return row.value; }
  std::vector<TaskRow> rows() const;
  // Glow of the quest button (first) and of the quick-task bar (second).
  virtual std::pair<bool, bool> checkHighlight();
  // The quest window's rows in order, and whether a reward waits.
  std::vector<TaskRow> windowRows();
  bool isHaveReward();

  // Removes the direct child of the running scene of that view name.
  static void CloseView(std::string_view name);
  // Closes everything above the root scene.
  static void ClearUpView();

  // ---- action lists (taskactions.cpp) ----
  // Runs the list within the call; nothing for nothing.
  virtual void DoTaskTmplGoTo(const core::Value& list);
  // Runs the list kept by a scene entry that had not finished, then drops it.
  virtual void ResumeGoTo();
  // An operation script by id (0: nothing) or as a record.
  virtual void TriggerOpt(const core::Value& opt);
  // A condition script by id or as a record: true when an entry passed and
  // ran its operation, false when none did, nothing for the id 0.
  virtual core::Value TriggerCondition(const core::Value& condition);
  bool hasResumeList() const { return !taskGotoForResume.isNil(); }

  // The quick-task bar's choice, written by the main HUD only.
  core::Value quickTaskTmpl;
  core::Value quickTaskData;
  core::Value quickTaskComplete;

  // Where a quest's rewards fly in from when the server moved the chain on:
  // the HUD's task button, else the running scene.
  static engine::Node* rewardAnchor();
  // One reward entry flown in from anchor (the quest row's claim too).
  void fly(const app::DropFlight& entry, engine::Node* anchor) { flight_(entry, anchor); }

  std::string_view typeName() const override { return "TaskMgr"; }
  // The members data may use: taskmgr_binding.cpp.
  CORE_BOUND_WRITABLE_MEMBERS(TaskMgr, ManagerBase)

 private:
  void onTaskChange();
  void onClientOpt(double param);
  void flyRewards(const core::Value& tmpl);
  core::Value readScript(const char* folder, double id);

  app::FileReader reader_;
  Flight flight_;
  app::RecordFamily taskTmpls_;
  std::optional<Snapshot> taskCurrent_;
  core::Value taskGotoForResume;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The one line that makes getManager("task.taskmgr") find it.
void registerTaskMgr();

}  // namespace task
