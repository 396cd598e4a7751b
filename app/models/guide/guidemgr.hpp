#pragma once
// The tutorial's manager ("guide.guidemgr"). A frame after anything on
// screen or in the quest data changes it runs one trigger pass: it takes
// the current guide view away and asks its chain in order (new soldier,
// occupied point, plot, function unlock, client guide, delayed trigger,
// then a step of the current quest's guide, a country level change, a
// level-up offer); the first link that answers wins. Screens that animate
// hold the pass off under pause tags. It also keeps the known-open
// functions (IsFuncOpen) and shows the server's float messages.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/guide/funcopen.hpp"
#include "app/models/guide/guidematch.hpp"
#include "core/bound.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "engine/scheduler.hpp"
#include "packages/mvc/managerbase.hpp"

namespace native {
class QelNetMsg;
}

namespace guide {

// Not final: screen tests put typed fakes of the pause and unlock queries
// under the key.
class GuideMgr : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "guide.guidemgr";
  static constexpr const char* kGuideFolder = "config/guides/";
  static constexpr const char* kOpenFuncFolder = "config/openfuncs/";
  static constexpr const char* kFloatMsgFolder = "config/floatmsg/";
  static constexpr const char* kLsTempFolder = "config/lstempguidetrigger/";
  // The "lsTempData" kind that names a delayed trigger file.
  static constexpr double kLsTempTrigger = 5;
  static constexpr const char* kOpenFuncView = "guide.uiguideopenfunc";
  static constexpr const char* kWorldMapScene = "worldmap.mapscene";
  static constexpr const char* FuncChangeTag = "openfuncEx";
  static constexpr float TASK_DELAY_TIME = 1.0f;
  // The guide poll asks for a pass once this much frame time has gathered.
  static constexpr float kPollSeconds = 3.0f;

  static constexpr int FuncDef_City = 1;
  static constexpr int FuncDef_Transport = 2;
  static constexpr int FuncDef_Hero = 3;
  static constexpr int FuncDef_HomeWork = 4;
  static constexpr int FuncDef_AimTask = 5;
  static constexpr int FuncDef_Tavern = 6;
  static constexpr int FuncDef_Barrack = 7;
  static constexpr int FuncDef_HeroTrain = 8;
  static constexpr int FuncDef_HeroSacrifice = 9;
  static constexpr int FuncDef_GatherWork = 10;
  static constexpr int FuncDef_HeroExchange = 11;
  static constexpr int FuncDef_CountryShop = 12;
  static constexpr int FuncDef_CountryWarShop = 13;
  static constexpr int FuncDef_SoldierReset = 14;

  struct Options {
    app::FileReader reader;  // the game's files when empty
    bool editor = false;     // the editor build runs no pass
  };

  GuideMgr(app::MyApp& app, std::string key);
  GuideMgr(app::MyApp& app, std::string key, Options options);
  ~GuideMgr() override;

  // Seeds the known-open set and starts listening; see guidemgr.cpp.
  void init() override;

  // ---- the pass ----
  // Asks for a pass on the next frame; nothing while paused.
  virtual void Trigger();
  // Holds (true) or releases the pass under tag (the node's name when tag
  // is empty); a holding node releases its tag when it is cleaned up.
  virtual void PauseTrigger(bool isPause, const std::string& tag, engine::Node* node);
  virtual void OnGuideViewClose(engine::Node* view);
  virtual void OnPlotViewClose(engine::Node* view);
  void _triggerNextFrame();
  // The pass itself (run by the scheduler).
  void runPass();

  // ---- quest guides ----
  // The guide file, kept once read; nothing for a missing file.
  core::Value GetGuideTmpl(double id);
  std::optional<Match> _triggerGuideInfo();
  std::optional<Match> _triggerGuideInfoByTmpl(const core::Value& guideTmpl);
  bool _checkGuideInfoMatch(engine::Node& view, const core::Value& filter);
  // Asks for a pass unless the screen still matches that very step.
  void _checkGuideInfoChange(const core::Value& info);
  // A view (on the running scene), true for a world-map target, or nothing.
  core::Value _openGuide(const std::optional<Match>& guideInfo);
  core::Value TriggerGuide();
  void _triggerRealGuide();

  // ---- function unlocks ----
  virtual bool IsFuncOpen(double funcId) const;
  void SetFuncOpen(double funcId);
  // Reads "openfunc": the first new id, or none (the first reading seeds).
  std::optional<std::uint32_t> _onFuncOpenChange();
  // Link 4: the unlock popup, or nothing.
  core::Value TriggerFuncOpen();

  // ---- client guides and delayed triggers (clientguide.cpp) ----
  // A table is the guide, a number the guide file of that id (none when
  // missing); anything else keeps the installed one. An installed guide
  // restarts its counter and asks for a pass.
  void AddClientGuide(const core::Value& clientGuideKey);
  // Link 5: the installed guide's step for the screen, or none (dropping
  // the guide when no step of the counter or the next number shows).
  core::Value TriggerClientGuide();
  // The delayed trigger file, kept once read; nothing for a missing or
  // unreadable one, which is read again next time.
  core::Value GetLsTempGuideTriggerTmpl(double tmplId);
  // Link 6: fires at most one delayed trigger: true, or none.
  core::Value TriggerLsTempData();
  const core::Value& clientGuide() const { return _clientGuide; }
  double clientGuideSortId() const { return _clientGuideSortId; }

  // ---- what the pass and tests look at ----
  bool isPause() const { return !isPauseMap.empty(); }
  bool isTriggerScheduled() const { return triggerNext; }
  engine::Node* guideView() const { return guideView_.get(); }
  const std::optional<Point>& playerTarget() const { return havePlayerTarget; }
  std::optional<double> taskTmpl() const { return taskTmpl_; }
  bool delayTask() const { return delayTask_; }
  bool haveRealGuide() const { return haveRealGuide_; }
  bool funcSetSeeded() const { return openFuncId.has_value(); }

  // A test guide tried before the quest guides; nothing sets it in play.
  std::optional<double> _testGuide;

  // Installed by the tutorial's views: puts fn on the popup and hint
  // listener lists, which models cannot reach.
  static inline std::function<void(std::function<void()> fn)> viewListenerHook;

  std::string_view typeName() const override { return "GuideMgr"; }
  // The members data may use: guidemgr_binding.cpp.
  CORE_BOUND_MEMBERS(GuideMgr, ManagerBase)

 private:
  void onTaskChange(const core::Value& changes);
  void onFloatMsg(native::QelNetMsg& msg);
  void syncMapTarget();
  double openPlotCount();
  void removeGuideView(core::Ref<engine::Node> view);

  app::FileReader reader_;
  bool editor_ = false;
  std::set<std::string> isPauseMap;
  bool triggerNext = false;
  std::optional<engine::Scheduler::Id> scheduleId;
  std::optional<engine::Scheduler::Id> taskScheduleId;
  std::optional<engine::Scheduler::Id> pollId;
  core::Ref<engine::Node> guideView_;
  std::optional<Point> havePlayerTarget;
  std::optional<double> taskTmpl_;
  bool delayTask_ = false;
  bool haveRealGuide_ = false;
  float scheduleGuideTime = 0;
  std::map<double, core::Value> guideTmpls;
  core::Value _clientGuide;
  double _clientGuideSortId = 0;
  std::map<double, core::Value> lsTempGuideTriggerTmpls;
  std::optional<std::set<std::uint32_t>> openFuncId;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerGuideMgr();

}  // namespace guide
