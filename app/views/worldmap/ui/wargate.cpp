/*
 * Decides whether the player may go on to the war map, and sends the entry request.
 * CheckHaveCountry runs its tests in a fixed order; the first that does not pass opens a dialog or
 * sets a timer and returns, and a later event runs the whole check again. Once every test passes,
 * the continuation runs, which for AppWarGate is doEnterWorld; it changes the scene when the
 * server's reply carries no error text. The two static sets, keyed by bind view, keep the timed
 * retries to one per view.
 */
#include "app/views/worldmap/ui/wargate.hpp"

#include <set>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap::wargate {

namespace {

constexpr core::LogDomain kLog("worldmap");
constexpr int kFuncDefTransport = 2;
constexpr int kDialogOrder = 2;

// Bind views with a retry pending (the flag the view carries), and those
// whose cleanup already clears it.
std::set<const engine::Node*>& pendingRetries() {
  // The pointers serve as keys and are not followed. The cleanup handler erases them, so a later
  // node at the same address does not inherit the flag.
  static std::set<const engine::Node*> s;
  return s;
}
std::set<const engine::Node*>& watchedViews() {
  static std::set<const engine::Node*> s;
  return s;
}

// A missing record, a missing field and a stored 0 all read as 0, so the gate's tests treat them
// alike.
double field(const core::Ref<core::HostObject>& r, const char* name) { return r ? r->member(name).numberOr(0) : 0; }

// Opens a dialog over the running scene; null when it could not open.
core::Ref<app::ViewBase> openDialog(app::MyApp& app, const char* name, std::vector<core::Value> args) {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return nullptr;
  // The vector is the function's own copy. A call with {country} reaches the view as {scene,
  // country}.
  args.insert(args.begin(), core::Value(core::Ref<engine::Node>(scene)));
  core::Ref<app::ViewBase> view;
  // A failure while the view is built ends as null, which callers take as "no dialog" and so
  // attach no close handler.
  if (!core::guarded([&] { view = app.createView(name, core::Args(args.data(), args.size())); })) return nullptr;
  // A dialog that does not place itself goes over the running scene.
  if (view && !view->getParent()) scene->addChild(view, kDialogOrder);
  return view;
}

}  // namespace

bool retryPending(const engine::Node* bindView) { return pendingRetries().count(bindView) > 0; }

void CheckHaveCountry(app::MyApp& app, std::function<void()> callback, engine::Node* bindView) {
  // The continuation is dropped here, not kept for when the function opens.
  if (!app::isFuncOpen(kFuncDefTransport)) {
    if (app::hasService<app::Toasts>()) app::toasts().show("需要开启世界地图", false);
    return;
  }
  if (!bindView) bindView = engine::Director::instance().getRunningScene();
  if (!bindView) return;
  // The continuations outlive this call inside dialogs and timers, so they hold their own
  // reference to the app.
  core::Ref<app::MyApp> held(&app);
  // Restarts from the top, bound to the bind view.
  auto restart = [held, callback, bindView] { CheckHaveCountry(*held, callback, bindView); };
  auto guarded = [bindView, restart] { return app::ViewUtil::SafeAckFunc(bindView, restart); };
  // Restarts the gate when the dialog is cleaned up. If the dialog did not open there is nothing
  // to wait for, and the pass ends here.
  auto onClose = [guarded](const core::Ref<app::ViewBase>& dialog) {
    if (dialog) dialog->addHandler(engine::Node::Event::Cleanup, guarded());
  };

  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  const playerdata::MyCountry mine = playerdata::myCountry(data);
  const core::Ref<core::HostObject>& info = mine.info;
  core::Ref<core::HostObject> player = data.GetPlayerDataOne("player");
  const double countryId = mine.id;
  const double seasons = field(info, "warCount");

  // No country and no season counted yet: the player chooses. A player without a country but with
  // a season count falls through to the waiting dialog further down.
  if (countryId == 0 && seasons == 0) {
    auto chosen = app::ViewUtil::SafeAckFunc(bindView, [held, restart, guarded] {
      // The country is read anew, since the value captured at the start of the pass was 0. With a
      // country the notice comes first and its cleanup restarts the gate; without one the gate
      // restarts at once.
      const double country = playerdata::myCountry(*held->manager<playerdata::PlayerDataMgr>()).id;
      if (country > 0) {
        auto notice = openDialog(*held, kNextSeason, {core::Value(country)});
        if (notice) notice->addHandler(engine::Node::Event::Cleanup, guarded());
        return;
      }
      restart();
    });
    openDialog(app, kSelectCountry, {core::Value(core::function([chosen](core::Args) { chosen(); }))});
    return;
  }
  if (field(info, "warResult") > 0) {
    // Copied before the record is cleared below, since the dialog needs the old value. A result
    // above 0 also proves that info is not null.
    const double result = field(info, "warResult");
    const core::Value change[] = {core::Value("dsplayerinfo"), info->member("dataId"), core::Value("warResult"),
                                  core::Value(0)};
    app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Base_ClientChangeDsData, core::Args(change, 4));
    // Cleared locally without waiting for the server; otherwise the restart after the dialog would
    // find the same result and show it again.
    info->setMember("warResult", core::Value(0));
    onClose(openDialog(app, kSeasonOver, {core::Value(result)}));
    return;
  }
  // The country's season count is ahead of the one the player has seen. With 3 against 2 the
  // notice opens and the player's count becomes 3, so the next pass finds 3 > 3 false and goes on.
  if (countryId > 0 && seasons > field(player, "warCount")) {
    const core::Value change[] = {core::Value("player"), player ? player->member("dataId") : core::Value(0),
                                  core::Value("warCount"), core::Value(seasons)};
    app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Base_ClientChangeData, core::Args(change, 4));
    if (player) player->setMember("warCount", core::Value(seasons));
    onClose(openDialog(app, kNextSeason, {core::Value(countryId)}));
    return;
  }
  if (countryId == 0) {
    auto assigned = guarded();
    openDialog(app, kWaitSeason, {core::Value(core::function([assigned](core::Args) { assigned(); }))});
    return;
  }
  // The filter picks the wartime row of the current season's campaign, so a row left from another
  // season does not pass.
  auto season = core::Table::map({{core::Value("warCamId"), info ? info->member("warCampaignId") : core::Value(0)}});
  if (!data.GetPlayerDataOne("wartime", season.get())) {
    // Further calls while a retry waits add no second timer; their continuations are dropped and
    // the first one carries on.
    if (retryPending(bindView)) return;
    pendingRetries().insert(bindView);
    // The flag goes with the bind view as well as with the retry.
    if (watchedViews().insert(bindView).second)
      bindView->addHandler(engine::Node::Event::Cleanup, [bindView] {
        pendingRetries().erase(bindView);
        watchedViews().erase(bindView);
      });
    auto retry = app::ViewUtil::SafeAckFunc(bindView, [restart, bindView] {
      // Must come before the restart: with the flag still set, the new pass would stop at the
      // retryPending test and the polling would end.
      pendingRetries().erase(bindView);
      restart();
    });
    app::ViewUtil::CallLater(retry, kRetrySeconds);
    return;
  }
  // Runs within the caller's own call when nothing stood in the way, otherwise later from a
  // restart.
  if (callback) callback();
}

void doEnterWorld(app::MyApp& app, engine::Node* bindView) {
  // A second tap while the first request is unanswered sends nothing.
  if (app::MessageDelegate::isWaiting(native::MSG_TAG::War_Enter)) return;
  auto reply = app::ViewUtil::SafeAckFunc(bindView, core::function([](core::Args a) {
                                            native::ReplyReader r(a);
                                            const std::string err = r.text();
                                            // ok() is asked after the read, since it tells whether
                                            // the text could be taken from the reply; only then
                                            // does an empty text mean that entry is granted.
                                            if (!r.ok()) {
                                              kLog.error("the war map's entry reply is refused: %s", r.error().c_str());
                                              return;
                                            }
                                            if (!err.empty()) {
                                              if (app::hasService<app::Toasts>()) app::toasts().show(err, false);
                                              return;
                                            }
                                            if (app::hasService<app::SceneEntry>())
                                              app::sceneEntry().enterScene(kWarScene);
                                          }));
  const core::Value fields[] = {core::Value(-1), core::Value(-1), core::Value(-1), core::Value(-1)};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_Enter, core::Args(fields, 4), true,
                                             core::Value(reply));
  // Told as soon as the request is sent, not when the reply arrives.
  if (auto tutorial = app.managerIfAny<guide::GuideWarMgr>()) tutorial->enterGuideWar();
}

}  // namespace worldmap::wargate

namespace worldmap::wargate {
namespace {

// The gate as the models ask for it: from the running scene, bound to it.
class AppWarGate final : public app::WarGate {
 public:
  void enterWarMap() override {
    engine::Node* scene = engine::Director::instance().getRunningScene();
    if (!app::AppStatic || !scene) return;
    // Dropped once the scene is gone.
    std::function<void()> go = app::ViewUtil::SafeAckFunc(scene, std::function<void()>([scene] {
                                                            // Tested again because dialogs and retries may lie
                                                            // between the request and this moment.
                                                            if (app::AppStatic) doEnterWorld(*app::AppStatic, scene);
                                                          }));
    CheckHaveCountry(*app::AppStatic, std::move(go), scene);
  }
};

}  // namespace

void installWarGate() {
  // Static, so the gate lives on after this function returns and can serve later calls.
  static AppWarGate gate;
  app::installService<app::WarGate>(gate);
}

}  // namespace worldmap::wargate
