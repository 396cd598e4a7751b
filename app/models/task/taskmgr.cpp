#include "app/models/task/taskmgr.hpp"

#include <algorithm>
#include <limits>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/dropflight.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "native/qelnetmsg.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/scenestack.hpp"
#include "packages/mvc/viewbase.hpp"

namespace task {
namespace {

const core::LogDomain kLog("task");

// The scene stack's step after an entry, over the running app's quests.
class AppQuestResume final : public app::QuestResume {
 public:
  void resumeGoTo() override {
    if (!app::AppStatic) return;
    if (core::Ref<TaskMgr> tasks = app::AppStatic->managerIfAny<TaskMgr>()) tasks->ResumeGoTo();
  }
};
AppQuestResume appQuestResume;

app::RecordFamily::Options tmplOptions(const app::FileReader& reader) {
  app::RecordFamily::Options o;
  o.reader = reader;
  o.translate = true;
  o.wholeIdsOnly = true;
  return o;
}

}  // namespace

TaskMgr::TaskMgr(app::MyApp& app, std::string key) : TaskMgr(app, std::move(key), Options{}) {}

TaskMgr::TaskMgr(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)),
      reader_(app::readerOr(std::move(options.reader))),
      flight_(options.flight ? std::move(options.flight) : Flight([](const app::DropFlight& e, engine::Node* anchor) {
        app::AnimationUtil::AnimaDrop(e, anchor);
      })),
      taskTmpls_(kTmplFolder, tmplOptions(reader_)) {
  app::installService<app::QuestResume>(appQuestResume);
}

TaskMgr::~TaskMgr() = default;

void TaskMgr::init() {
  std::weak_ptr<bool> alive = alive_;
  native::NetWork::instance().RegService(native::MSG_TAG::Base_ClientOpt,
                                         [this, alive](const core::Ref<native::QelNetMsg>& msg) {
                                           if (!alive.lock()) return;
                                           double param = 0;
                                           try {
                                             param = msg->ReadNumber();
                                           } catch (const std::exception& e) {
                                             kLog.error("Base_ClientOpt unread: %s", e.what());
                                             return;
                                           }
                                           onClientOpt(param);
                                         });
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"task"}, [this, alive](const core::Value&, const core::Value&) {
    if (alive.lock()) onTaskChange();
  });
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"playerReset"},
                                        [this, alive](const core::Value&, const core::Value&) {
                                          if (alive.lock()) taskCurrent_.reset();
                                        });
}

core::Value TaskMgr::GetTaskTmpl(double id) { return taskTmpls_.get(id); }

std::vector<TaskRow> TaskMgr::rows() const {
  std::vector<TaskRow> out;
  auto data = getApp().managerIfAny<playerdata::PlayerDataMgr>();
  if (!data) return out;
  core::Ref<core::Table> all = data->GetPlayerDataAll("task");
  if (!all) return out;
  // The mirror keys rows by dataId; they are walked in dataId order.
  all->forEach([&](const core::Value&, const core::Value& r) {
    if (r.isHost()) out.push_back(taskRow(r.asHost()));
  });
  std::stable_sort(out.begin(), out.end(), [](const TaskRow& a, const TaskRow& b) { return a.dataId < b.dataId; });
  return out;
}

std::pair<bool, bool> TaskMgr::checkHighlight() {
  return highlights(rows(), [this](double id) { return GetTaskTmpl(id); });
}

std::vector<TaskRow> TaskMgr::windowRows() {
  return task::windowRows(rows(), [this](double id) { return GetTaskTmpl(id); });
}

bool TaskMgr::isHaveReward() {
  return haveReward(rows(), [this](double id) { return GetTaskTmpl(id); });
}

void TaskMgr::CloseView(std::string_view name) {
  if (std::optional<app::ViewUtil::SceneView> hit = app::ViewUtil::FindSceneView(name)) hit->view->removeFromParent();
}

void TaskMgr::ClearUpView() {
  if (!app::SceneStack::upScene().empty()) {
    app::ViewStack::openBottom();
    return;
  }
  if (engine::Node* scene = engine::Director::instance().getRunningScene()) app::SceneStack::ClearScene(*scene);
}

engine::Node* TaskMgr::rewardAnchor() {
  // The HUD binds the layout's "#btTaskBg" as its field btTaskBg.
  if (engine::Node* hud = app::ViewUtil::SearchUINode(kHudView))
    if (engine::Node* anchor = app::nodebits::bound(*hud, kAnchorField)) return anchor;
  return engine::Director::instance().getRunningScene();
}

void TaskMgr::flyRewards(const core::Value& tmpl) {
  engine::Node* anchor = rewardAnchor();
  for (const RewardEntry& e : rewardsOf(tmpl)) flight_({e.type, e.param, e.value}, anchor);
}

void TaskMgr::onTaskChange() {
  const std::vector<Advance> advances =
      trackAdvance(taskCurrent_, rows(), [this](double id) { return GetTaskTmpl(id); });
  for (const Advance& a : advances) {
    if (a.looped)
      kLog.error("quest chain of row %s loops through quest %s", core::formatNumber(a.dataId).c_str(),
                 core::formatNumber(a.left).c_str());
    if (a.leftTmpl.isTable())
      if (app::Session* session = app::session()) {
        const core::Value values[] = {core::Value(), a.leftTmpl.asTable().get("name"), core::Value(a.left)};
        session->gatherGameData(kReportTaskComplete, values);
      }
    for (const core::Value& t : a.flown) flyRewards(t);
  }
}

void TaskMgr::onClientOpt(double param) {
  if (param == 0) return;
  // A push naming a script this client lacks is the server's mistake, not
  // one to end the session over.
  if (readScript(kOptFolder, param).isNil()) {
    kLog.error("can't find client opt tmpl %s", core::formatNumber(param).c_str());
    return;
  }
  core::guarded([&] { TriggerOpt(core::Value(param)); });
}

core::Value TaskMgr::readScript(const char* folder, double id) {
  const std::optional<long long> whole = core::wholeIn<long long>(id, {1, std::numeric_limits<long long>::max()});
  if (!whole) return {};
  return app::readRecord(reader_, std::string(folder) + std::to_string(*whole));
}

void registerTaskMgr() {
  app::registerManager<TaskMgr>(TaskMgr::kKey);
  app::installService<app::QuestResume>(appQuestResume);
}

}  // namespace task
