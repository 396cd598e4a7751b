/*
 * Decides which guide, plot or unlock view is shown and when. Listeners, the poll and closing
 * views ask for a pass, which runPass carries out from the scheduler on a later tick: it takes
 * down the old view, asks a chain of sources in order of priority and keeps the first answer.
 * Quest guides come last, through _triggerRealGuide, at once or after a delay. guideView_ holds
 * the view on show, havePlayerTarget the point marked on the world map, and openFuncId the
 * functions already known to be open.
 */
#include "app/models/guide/guidemgr.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "app/controls/common/eventhandler.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/countryupgrades.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/player/playermgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/plot/plotmgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "core/callable.hpp"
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
#include "packages/mvc/viewbase.hpp"

namespace guide {
namespace {

const core::LogDomain kLog("guide");

constexpr const char* kPauseHookPrefix = "guidePauseCleanUp_";

engine::Scheduler& scheduler() { return engine::Director::instance().scheduler(); }

// The direct child of the running scene of that name, or null.
engine::Node* sceneChild(std::string_view name) {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return nullptr;
  for (const core::Ref<engine::Node>& c : scene->getChildren())
    if (c->getName() == name) return c.get();
  return nullptr;
}

// Answers nil for anything but a table, so callers can read from a template that was not found.
core::Value field(const core::Value& t, const char* name) {
  return t.isTable() ? t.asTable().get(name) : core::Value();
}

// A quest item's field: the row's first, else the template's.
core::Value itemField(core::HostObject& row, const core::Value& tmpl, const char* name) {
  // Just nil falls back to the template: a row with guide 0 beats a template with guide 7, and the
  // quest then has no guide.
  core::Value v = row.member(name);
  return v.isNil() ? field(tmpl, name) : v;
}

core::Value viewValue(const core::Ref<core::HostObject>& view) { return view ? core::Value(view) : core::Value(); }

// Null for an answer such as true, which ends a chain of links without giving a view to hold.
engine::Node* nodeOf(const core::Value& v) { return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr; }

// A link's answer: anything but none or false.
bool answered(const core::Value& v) { return v.truthy(); }

core::Value pointValue(const Point& p) { return core::Value(core::Table::map({{"x", p.x}, {"y", p.y}})); }

}  // namespace

GuideMgr::GuideMgr(app::MyApp& app, std::string key) : GuideMgr(app, std::move(key), Options{}) {}

GuideMgr::GuideMgr(app::MyApp& app, std::string key, Options options)
    : ManagerBase(app, std::move(key)), reader_(app::readerOr(std::move(options.reader))), editor_(options.editor) {}

GuideMgr::~GuideMgr() {
  *alive_ = false;
  engine::Scheduler& s = scheduler();
  for (const std::optional<engine::Scheduler::Id>& id : {scheduleId, taskScheduleId, pollId})
    if (id) s.unschedule(*id);
}

void GuideMgr::init() {
  std::weak_ptr<bool> alive = alive_;
  auto live = [alive] { return !alive.expired() && *alive.lock(); };

  // The known-open set: seeded by the first reading once a data set is in,
  // so that functions open at login play no unlock.
  openFuncId.reset();
  // The id found here is dropped on purpose of order: the call seeds an empty set, while a new id
  // stays unknown until TriggerFuncOpen finds it again in the pass.
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"openfunc"}, [this, live](const core::Value&, const core::Value&) {
    if (!live()) return;
    _onFuncOpenChange();
    Trigger();
  });
  app::ViewUtil::ListenPlayerDataChange(nullptr, {}, [this, live](const core::Value&, const core::Value&) {
    // Keeps trying while the set is empty and does nothing once it is seeded.
    if (live() && !openFuncId) _onFuncOpenChange();
  });
  _onFuncOpenChange();
  app::ViewUtil::ListenPlayerDataChange(nullptr, {"playerReset"}, [this, live](const core::Value&, const core::Value&) {
    if (!live()) return;
    // Forgets the old set first, so that the functions in the data after a reset are seeded
    // silently instead of each counting as a new unlock.
    openFuncId.reset();
    _onFuncOpenChange();
  });

  // Who asks for a pass.
  auto trigger = [this, live] {
    if (live()) Trigger();
  };
  // Appended behind the last element, so listeners already in the list stay.
  app::ViewStack::changeListener->set(static_cast<double>(app::ViewStack::changeListener->length() + 1),
                                      core::Value(core::function([trigger](core::Args) { trigger(); })));
  app::Tab::changeListener().push_back(trigger);
  if (viewListenerHook) viewListenerHook(trigger);
  app::EventHandler::RegisterListener("scenestack_EnterScene", core::function([trigger](core::Args) { trigger(); }));

  app::ViewUtil::ListenPlayerDataChange(nullptr, {"task", "plot"},
                                        [this, live](const core::Value& tag, const core::Value& value) {
                                          if (!live()) return;
                                          // onTaskChange may set delayTask_ and clears the map
                                          // target, both of which the pass asked for below will
                                          // read. A plot change asks for the pass alone.
                                          if (tag.isText() && tag.asText() == "task") onTaskChange(value);
                                          Trigger();
                                        });

  // The guide poll: a due quest guide that does not match is tried again
  // about every 3 s.
  pollId = scheduler().schedule(
      [this, live](float dt) {
        if (!live()) return;
        scheduleGuideTime += dt;
        if (scheduleGuideTime <= kPollSeconds) return;
        scheduleGuideTime = 0;
        // haveRealGuide_ comes from the last quest search. A guide that merely marks a point on
        // the map leaves guideView_ empty, so the poll goes on for it too.
        if (!guideView_ && haveRealGuide_) Trigger();
      },
      0);

  native::NetWork::instance().RegService(native::MSG_TAG::Base_PushFloatMsg,
                                         [this, live](const core::Ref<native::QelNetMsg>& msg) {
                                           if (live() && msg) onFloatMsg(*msg);
                                         });
}

// ---- asking and pausing ----

void GuideMgr::Trigger() {
  // A request made during a pause is dropped, not queued; PauseTrigger asks again when the last
  // hold ends.
  if (isPause()) return;
  _triggerNextFrame();
}

void GuideMgr::_triggerNextFrame() {
  // However many requests come before the pass runs, triggerNext lets one through. In the editor
  // there are no passes at all.
  if (triggerNext || editor_) return;
  triggerNext = true;
  std::weak_ptr<bool> alive = alive_;
  scheduleId = scheduler().schedule(
      [this, alive](float) {
        if (alive.expired() || !*alive.lock()) return;
        runPass();
      },
      0);
}

// Holds are told apart by tag and not counted: two holds under "a" end with one release of "a".
// Without a tag the node's name serves, and without both the empty text, which such callers then
// share.
void GuideMgr::PauseTrigger(bool hold, const std::string& tagGiven, engine::Node* node) {
  const std::string tag = !tagGiven.empty() ? tagGiven : node ? node->getName() : std::string();
  const bool wasPaused = isPause();
  if (hold)
    isPauseMap.insert(tag);
  else
    isPauseMap.erase(tag);
  // Ties the hold to the node's life, so that a node cleaned up without a release does not block
  // passes for good. The bound field keeps a repeated hold from adding a second handler for the
  // same tag. The handler stays after a manual release; releasing a tag that is not held changes
  // nothing.
  if (hold && node) {
    const std::string hook = kPauseHookPrefix + tag;
    if (app::ViewUtil::BoundField(*node, hook).isNil()) {
      app::ViewUtil::SetBoundField(*node, hook, core::Value(true));
      std::weak_ptr<bool> alive = alive_;
      node->addHandler(engine::Node::Event::Cleanup, [this, alive, tag] {
        if (!alive.expired() && *alive.lock()) PauseTrigger(false, tag, nullptr);
      });
    }
  }
  // Asks for a pass just on the change from paused to free; releasing one of two tags does not.
  if (wasPaused && !isPause()) Trigger();
}

void GuideMgr::OnGuideViewClose(engine::Node* view) {
  // Only the view now held counts. The pass is booked without a pause test, since runPass makes
  // its own.
  if (view && view == guideView_.get()) {
    guideView_ = nullptr;
    _triggerNextFrame();
    return;
  }
  kLog.info("task guide close with diff guide");
}

void GuideMgr::OnPlotViewClose(engine::Node* view) {
  if (!guideView_) {
    _triggerNextFrame();
    return;
  }
  // A plot view started by a pass is itself held in guideView_, so its closing is handled like
  // that of a guide view.
  OnGuideViewClose(view);
}

// ---- the pass ----

void GuideMgr::removeGuideView(core::Ref<engine::Node> view) {
  if (view && view->getParent()) view->removeFromParent(true);
}

// Brings the map's marker in line with havePlayerTarget, calling the map just when they differ.
// Does nothing while the map is not a direct child of the running scene.
void GuideMgr::syncMapTarget() {
  engine::Node* map = sceneChild(kWorldMapScene);
  if (!map) return;
  // The map answers its own copy (y from the bottom): compare across.
  const std::optional<Point> shown = pointOf(map->call("GetPlayerTarget", {}));
  const bool same = shown.has_value() == havePlayerTarget.has_value() && (!shown || shown->x == havePlayerTarget->x);
  if (same) return;
  const core::Value arg = havePlayerTarget ? pointValue(*havePlayerTarget) : core::Value();
  map->call("SetPlayerTarget", core::Args(&arg, 1));
}

// One pass in fixed order: take down the old view, sync the map, stop if paused or still occupied,
// ask the links, then settle between the new view and the old one.
void GuideMgr::runPass() {
  triggerNext = false;
  core::Ref<engine::Node> closing;
  // Only ForceClose set to false keeps a view; a missing field lets it close. The old view has to
  // go before the links run, because a default step view left in the scene would end the search
  // for a view and also block unlocks.
  if (guideView_ && !(guideView_->member("ForceClose") == core::Value(false))) {
    core::Ref<engine::Node> old = std::move(guideView_);
    // Emptied before the removal, so that an OnGuideViewClose for the old view no longer matches
    // and books no extra pass.
    guideView_ = nullptr;
    if (old->getName() == kStepViewName) {
      closing = old;
      // Removed without cleanup, as the same view may be put back at the end of the pass. Every
      // later way out therefore has to go through dropClosing or hand the view back to guideView_.
      if (closing->getParent()) closing->removeFromParent(false);
    } else {
      removeGuideView(old);
    }
  }
  // Passes on a target that onTaskChange has cleared since the last pass.
  syncMapTarget();
  // The schedule repeats until it is taken off, so this comes before the early returns; otherwise
  // a paused manager would run a pass on each tick.
  if (scheduleId) scheduler().unschedule(*scheduleId);
  scheduleId.reset();
  auto dropClosing = [&] {
    if (!closing) return;
    core::Ref<engine::Node> c = std::move(closing);
    closing = nullptr;
    c->cleanup();
  };
  // Tested again because a pause may have begun after the pass was booked. The old view is gone by
  // now and nothing replaces it until the pause ends.
  if (isPause()) {
    dropClosing();
    return;
  }
  // A view that refused to close keeps its place, and no link is asked.
  if (guideView_) {
    dropClosing();
    return;
  }
  // Remembered for the comparison at the end; the target itself is cleared, so it lasts only if a
  // link sets it again.
  const std::optional<Point> oldTarget = havePlayerTarget;
  havePlayerTarget.reset();

  core::Value answer;
  // The order is the priority: new soldier, occupied building, plot, unlock, client guide, then
  // the temporary data. Links behind the first answer are not called, so whatever they would open
  // stays shut, and a manager that does not exist counts as no answer.
  const std::function<core::Value()> links[] = {
      [&] {
        auto soldiers = getApp().managerIfAny<soldier::SoldierManager>();
        return soldiers ? viewValue(soldiers->TriggerNewSoldier()) : core::Value();
      },
      [&] {
        auto map = getApp().managerIfAny<worldmap::MapManager>();
        return map ? viewValue(map->TriggerOccupyBuilding()) : core::Value();
      },
      [&] {
        auto plots = getApp().managerIfAny<plot::PlotMgr>();
        core::Ref<engine::Node> view = plots ? plots->TriggerPlot() : nullptr;
        return view ? core::Value(view) : core::Value();
      },
      [&] { return TriggerFuncOpen(); },
      [&] { return TriggerClientGuide(); },
      [&] { return TriggerLsTempData(); },
  };
  for (const auto& link : links) {
    answer = link();
    if (answered(answer)) break;
  }
  // Each pass that gets this far cancels a waiting quest guide and decides afresh. delayTask_
  // stays set until the timer fires, so a new pass starts the whole delay again.
  if (taskScheduleId) scheduler().unschedule(*taskScheduleId);
  taskScheduleId.reset();
  if (!answered(answer)) {
    if (delayTask_) {
      std::weak_ptr<bool> alive = alive_;
      taskScheduleId = scheduler().schedule(
          [this, alive](float) {
            if (alive.expired() || !*alive.lock()) return;
            // The timer would repeat, so it takes itself off before doing its work.
            if (taskScheduleId) scheduler().unschedule(*taskScheduleId);
            taskScheduleId.reset();
            delayTask_ = false;
            _triggerRealGuide();
          },
          TASK_DELAY_TIME);
    } else {
      _triggerRealGuide();
    }
  } else if (engine::Node* view = nodeOf(answer)) {
    guideView_ = core::Ref<engine::Node>(view);
  }

  if (guideView_ && closing && guideView_->member("tmpl") == closing->member("tmpl")) {
    // Same step on the same screen: the view on screen goes on unchanged.
    // The one just made goes without a word to the server.
    core::Ref<engine::Node> fresh = std::move(guideView_);
    // Told before the removal, while the view can still be kept from reporting itself as closed.
    // Other kinds of view do not get this call.
    if (fresh->getName() == kStepViewName) fresh->call("DropQuietly", {});
    removeGuideView(fresh);
    guideView_ = closing;
    closing = nullptr;
    // The old view lost its parent at the start of the pass and has to be put back.
    guideView_->call("AddToScene", {});
  }
  // Both points are the manager's own here, with y counted from the top, so x and y can be
  // compared directly. A target that is gone is passed on by the sync at the head of the next
  // pass.
  const bool sameTarget =
      havePlayerTarget.has_value() == oldTarget.has_value() &&
      (!havePlayerTarget || (havePlayerTarget->x == oldTarget->x && havePlayerTarget->y == oldTarget->y));
  if (!sameTarget && havePlayerTarget) syncMapTarget();
  dropClosing();
}

// Runs inside the pass or later from the delay timer, and so stores the view itself. By the time
// the timer fires the old view has been cleaned up, and the same step gets a new view.
void GuideMgr::_triggerRealGuide() {
  if (guideView_) return;
  const std::function<core::Value()> links[] = {
      [&] { return TriggerGuide(); },
      [&] {
        app::CountryUpgrades* upgrades = app::countryUpgrades();
        return upgrades ? viewValue(upgrades->popWarCountryUpgrade()) : core::Value();
      },
      [&] {
        auto players = getApp().managerIfAny<player::PlayerMgr>();
        return players ? viewValue(players->PopActivityTypeView()) : core::Value();
      },
  };
  for (const auto& link : links) {
    const core::Value answer = link();
    // A quest guide that marks a point on the map answers true: it holds no view, yet keeps the
    // country upgrade and the activity view from opening.
    if (!answered(answer)) continue;
    if (engine::Node* view = nodeOf(answer)) guideView_ = core::Ref<engine::Node>(view);
    return;
  }
}

// ---- quest guides ----

core::Value GuideMgr::GetGuideTmpl(double id) {
  if (auto it = guideTmpls.find(id); it != guideTmpls.end()) return it->second;
  const std::optional<long long> whole = core::wholeIn<long long>(id, {1, std::numeric_limits<int>::max()});
  if (!whole) return {};
  core::Value tmpl = app::readRecord(reader_, kGuideFolder + std::to_string(*whole));
  if (tmpl.isTable()) guideTmpls.emplace(id, tmpl);
  return tmpl;
}

double GuideMgr::openPlotCount() {
  auto plots = getApp().managerIfAny<plot::PlotMgr>();
  // Without a plot manager the count is 0, and searches then look past a plot view.
  return plots ? plots->openPlotCount() : 0;
}

std::optional<Match> GuideMgr::_triggerGuideInfoByTmpl(const core::Value& guideTmpl) {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return std::nullopt;
  return matchGuide(guideTmpl, *scene, openPlotCount());
}

bool GuideMgr::_checkGuideInfoMatch(engine::Node& view, const core::Value& filter) {
  return checkFilter(core::Value(core::Ref<engine::Node>(&view)), filter, view.getName());
}

std::optional<Match> GuideMgr::_triggerGuideInfo() {
  auto data = getApp().managerIfAny<playerdata::PlayerDataMgr>();
  // A test guide goes ahead of the quests and runs even if the player already has its record,
  // which is merely logged. It leaves haveRealGuide_ and taskTmpl_ as they were; if its file is
  // missing, the quests are searched as usual.
  if (_testGuide) {
    const core::Value tmpl = GetGuideTmpl(*_testGuide);
    if (tmpl.isNil()) {
      kLog.info("test guide %s has no file", core::formatNumber(*_testGuide).c_str());
    } else {
      if (data) {
        auto filter = core::Table::map({{"tmplId", *_testGuide}});
        if (data->GetPlayerDataOne("guide", filter.get()))
          kLog.info("guide %s on test skip", core::formatNumber(*_testGuide).c_str());
      }
      return _triggerGuideInfoByTmpl(tmpl);
    }
  }
  auto tasks = getApp().managerIfAny<task::TaskMgr>();
  if (!tasks || !data) return std::nullopt;
  struct Item {
    core::Ref<core::HostObject> row;
    core::Value tmpl;
    double tmplId, sort;
  };
  std::vector<Item> items;
  core::Ref<core::Table> rows = data->GetPlayerDataAll("task");
  if (rows)
    rows->forEach([&](const core::Value&, const core::Value& r) {
      if (!r.isHost()) return;
      core::Ref<core::HostObject> row(&r.asHost());
      const double tmplId = row->member("tmplId").numberOr(0);
      const core::Value tmpl = tasks->GetTaskTmpl(tmplId);
      if (!tmpl.isTable() || !(itemField(*row, tmpl, "guide").numberOr(0) > 0)) return;
      items.push_back({row, tmpl, tmplId, itemField(*row, tmpl, "sort").numberOr(0)});
    });
  // Lowest sort first, then lowest tmplId: (sort 2, id 10), (sort 1, id 30), (sort 1, id 20) come
  // out as 20, 30, 10.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.sort != b.sort ? a.sort < b.sort : a.tmplId < b.tmplId;
  });
  haveRealGuide_ = false;
  for (const Item& item : items) {
    const double progress = item.row->member("value").numberOr(0);
    const double target = field(item.tmpl, "value").numberOr(0);
    // With a target of 5, progress 3 is open while 5 and -1 are not; a completeTmplId other than 0
    // makes the quest open whatever its progress.
    const bool open = (progress != -1 && progress < target) || item.row->member("completeTmplId").numberOr(0) != 0;
    if (!open) continue;
    const double guideId = itemField(*item.row, item.tmpl, "guide").numberOr(0);
    const core::Value file = GetGuideTmpl(guideId);
    auto filter = core::Table::map({{"tmplId", guideId}});
    // A "guide" row for this id means the guide is not given again.
    if (file.isNil() || data->GetPlayerDataOne("guide", filter.get())) {
      kLog.info("guide %s no guide template or have guide data", core::formatNumber(guideId).c_str());
      continue;
    }
    // Set before the match is tried, so a guide that is due but has no fitting view keeps the poll
    // running. The search then goes on, and a later quest whose guide fits can still win.
    haveRealGuide_ = true;
    if (std::optional<Match> m = _triggerGuideInfoByTmpl(file)) {
      // Tells onTaskChange which quest's progress to watch.
      taskTmpl_ = item.tmplId;
      return m;
    }
  }
  return std::nullopt;
}

// Asks for a pass unless the step given is still the one that applies, in the client guide or else
// among the quests. The quest search here also refreshes haveRealGuide_ and taskTmpl_, as it does
// in a pass.
void GuideMgr::_checkGuideInfoChange(const core::Value& info) {
  if (!_clientGuide.isNil())
    if (const std::optional<Match> client = _triggerGuideInfoByTmpl(_clientGuide); client && client->info == info)
      return;
  const std::optional<Match> now = _triggerGuideInfo();
  if (!now || !(now->info == info)) Trigger();
}

core::Value GuideMgr::_openGuide(const std::optional<Match>& guideInfo) {
  if (!guideInfo) return {};
  const core::Value& step = guideInfo->info;
  const std::optional<Point> target = pointOf(field(step, "target"));
  if (guideInfo->name == kWorldMapScene && target) {
    // Set only when the map shows another point: a new set restarts the
    // marker's loop.
    havePlayerTarget = target;
    syncMapTarget();
    // True instead of a view: the chain ends, though there is nothing to hold in guideView_.
    return core::Value(true);
  }
  const core::Value args[] = {step, core::Value(guideInfo->view)};
  const core::Value custom = field(step, "customView");
  if (custom.isText() && !custom.asText().empty()) {
    core::Ref<app::ViewBase> view = getApp().createView(custom.asText(), core::Args(args, 2));
    if (!view) return {};
    // Without the mark topmostNamedView would take the custom view for the screen itself, and the
    // step's own view would no longer be found beneath it.
    app::ViewUtil::SetBoundField(*view, kGuideViewMark, core::Value(true));
    return core::Value(core::Ref<engine::Node>(view.get()));
  }
  core::Ref<app::ViewBase> view = getApp().createView(kStepViewName, core::Args(args, 2));
  return view ? core::Value(core::Ref<engine::Node>(view.get())) : core::Value();
}

core::Value GuideMgr::TriggerGuide() { return _openGuide(_triggerGuideInfo()); }

void GuideMgr::onTaskChange(const core::Value&) {
  if (taskTmpl_) {
    auto data = getApp().managerIfAny<playerdata::PlayerDataMgr>();
    auto tasks = getApp().managerIfAny<task::TaskMgr>();
    auto filter = core::Table::map({{"tmplId", *taskTmpl_}});
    core::Ref<core::HostObject> row = data ? data->GetPlayerDataOne("task", filter.get()) : nullptr;
    const core::Value tmpl = tasks ? tasks->GetTaskTmpl(*taskTmpl_) : core::Value();
    // The quest counts as done when its row is gone or its value has reached the target, such as 5
    // of 5. Without a template the target is 0.
    if (!row || row->member("value").numberOr(0) >= field(tmpl, "value").numberOr(0)) {
      // The field's presence is what counts: any value but nil, even false, delays the next quest
      // guide.
      if (!field(tmpl, "delayTask").isNil()) delayTask_ = true;
      taskTmpl_.reset();
    }
  }
  // Happens on every quest change, whichever quest it was; the map hears of it at the next pass.
  havePlayerTarget.reset();
}

// ---- function unlocks ----

bool GuideMgr::IsFuncOpen(double funcId) const {
  // Before the set is seeded every function counts as closed, as does an id that is no whole
  // number, such as 3.5.
  if (!openFuncId) return false;
  const std::optional<std::uint32_t> id = core::wholeIn<std::uint32_t>(funcId);
  return id && openFuncId->count(*id) > 0;
}

void GuideMgr::SetFuncOpen(double funcId) {
  const std::optional<std::uint32_t> id = core::wholeIn<std::uint32_t>(funcId);
  if (!id) return;
  if (!openFuncId) openFuncId.emplace();
  openFuncId->insert(*id);
  // Sent on each call, also when the id was already in the set.
  app::ViewUtil::DispatchPlayerDataChange(FuncChangeTag);
}

// The first successful call fills the set and answers none. Later calls answer the first id not in
// the set but do not add it, so the same id comes back until SetFuncOpen records it.
std::optional<std::uint32_t> GuideMgr::_onFuncOpenChange() {
  auto data = getApp().managerIfAny<playerdata::PlayerDataMgr>();
  if (!openFuncId) {
    // Nothing to seed from before the first data set is in.
    if (!data || !data->hasSynced()) return std::nullopt;
    openFuncId.emplace();
    if (core::Ref<core::Table> all = data->GetPlayerDataAll("openfunc"))
      all->forEach([&](const core::Value&, const core::Value& r) {
        if (r.isHost())
          for (std::uint32_t id : openIdsOf(r.asHost())) openFuncId->insert(id);
      });
    return std::nullopt;
  }
  std::optional<std::uint32_t> fresh;
  if (core::Ref<core::Table> all = data ? data->GetPlayerDataAll("openfunc") : nullptr)
    all->forEach([&](const core::Value&, const core::Value& r) {
      // forEach runs through all rows, so the ones after the first find are skipped here.
      if (fresh || !r.isHost()) return;
      for (std::uint32_t id : openIdsOf(r.asHost()))
        if (!openFuncId->count(id)) {
          fresh = id;
          return;
        }
    });
  return fresh;
}

// An id without a template is recorded as open and the loop looks for the next; as the set grows
// each time, the loop ends. On the other ways out the id stays unknown, so a later pass tries the
// unlock again.
core::Value GuideMgr::TriggerFuncOpen() {
  for (;;) {
    const std::optional<std::uint32_t> id = _onFuncOpenChange();
    if (!id) return {};
    const core::Value tmpl = app::readRecord(reader_, kOpenFuncFolder + std::to_string(*id));
    if (!tmpl.isTable()) {
      kLog.info("can't find openfuncs tmpl %u", *id);
      SetFuncOpen(*id);
      continue;
    }
    engine::Node* scene = engine::Director::instance().getRunningScene();
    if (!scene) return {};
    const core::Value viewName = field(tmpl, "viewName");
    bool allowed = false;
    // The view named by the template must be in the scene, with no other named child beside it
    // except a plot view while no plot is open. A popup lying over the view thus postpones the
    // unlock.
    for (const core::Ref<engine::Node>& c : scene->getChildren()) {
      const std::string& name = c->getName();
      if (name.empty()) continue;
      if (viewName.isText() && name == viewName.asText()) {
        allowed = true;
        continue;
      }
      if (name == kPlotViewName && openPlotCount() == 0) continue;
      return {};
    }
    if (!allowed) return {};
    const core::Value args[] = {core::Value(static_cast<double>(*id)), tmpl};
    core::Ref<app::ViewBase> view = getApp().createView(kOpenFuncView, core::Args(args, 2));
    return view ? core::Value(core::Ref<engine::Node>(view.get())) : core::Value();
  }
}

// ---- float messages ----

void GuideMgr::onFloatMsg(native::QelNetMsg& msg) {
  core::guarded([&] {
    const double id = msg.ReadNumber();
    // The message holds an id, a count and then that many strings, read in this order. An id
    // without a template drops the message before the rest is read.
    const std::optional<long long> whole = core::wholeIn<long long>(id, {1, std::numeric_limits<int>::max()});
    const core::Value tmpl = whole ? app::readRecord(reader_, kFloatMsgFolder + std::to_string(*whole)) : core::Value();
    if (!tmpl.isTable()) return;
    const core::Value count = msg.remaining() > 0 ? core::Value(msg.ReadNumber()) : core::Value();
    const std::optional<std::size_t> n = core::wholeIn<std::size_t>(count);
    // Checked before the loop, so that a count larger than what remains is refused instead of
    // being read; a missing count is refused as well.
    if (!n || *n > msg.remaining()) {
      kLog.error("float message %lld with %s strings of %zu", *whole, core::toDisplayText(count).c_str(),
                 msg.remaining());
      return;
    }
    std::vector<core::Value> strings;
    for (std::size_t i = 0; i < *n; ++i) strings.emplace_back(msg.ReadString());
    const core::Value desc = field(tmpl, "desc");
    const core::Value text = app::Localization::GetDesc(desc.textOr(""), core::Args(strings.data(), strings.size()));
    // Without a toast service the text is dropped.
    if (app::hasService<app::Toasts>()) app::toasts().show(std::string(text.textOr("")), true);
  });
}

void registerGuideMgr() { app::registerManager<GuideMgr>(GuideMgr::kKey); }

}  // namespace guide
