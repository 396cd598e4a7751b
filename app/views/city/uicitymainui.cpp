/*
 * Runs the city's upper bar and keeps its controls in step with the player's data. onCreate binds
 * the layout, adds the work buttons, connects taps and data listeners, then calls the updates once
 * by hand. Later changes come in two ways: a listener calls the matching update, or the frame tick
 * counts up to a second and calls refreshWork. onUpdate runs refreshWork too, so the installed
 * hook and the dinner watch follow both paths. Taps rely on state left by the updates, such as
 * face_, and the liveness panel is not filled until init(true) has run.
 */
#include "app/views/city/uicitymainui.hpp"

#include <exception>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/chat/chatmgr.hpp"
#include "app/models/liveness/livenessmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/ranking/rankmanager.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/city/eventdot.hpp"
#include "app/views/worldmap/ui/workbuttons.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

namespace {

// Controls that lead into a feature this build may lack, by the key of the
// manager that feature registers, or (a feature without a manager) by the
// view the control opens.
struct Feature {
  const char* control;
  // Null in a row that names a view; featurePresent tests viewName first, so the null key does not
  // reach hasManager.
  const char* managerKey;
  const char* viewName = nullptr;
};
const Feature kFeatures[] = {
    {"btMail", nullptr, "mail.uimail"},
    {"btnAcitiviy", activity::ActivityManager::kKey},
    {"btChat", chat::ChatMgr::kKey},
    {"btTask", task::TaskMgr::kKey},
};
// Lifted 30 while the liveness panel is hidden.
const char* const kLifted[] = {"btTask", "taskQuick", "btnMailBG"};

using app::nodebits::onTapSwallowed;
using app::nodebits::show;

// Opens a feature's view over the running scene; a feature missing from
// this build opens nothing.
void openOnScene(app::MyApp& app, const std::string& name, core::Args args = {}) {
  // Names come without the "app.views." prefix, which the catalog lookup adds. A view that already
  // has a parent after creation has put itself in place, so it must not be added to the scene a
  // second time.
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene || !app::ModuleCatalog::instance().hasView("app.views." + name)) return;
  core::guarded([&] {
    core::Ref<app::ViewBase> v = app.createView(name, args);
    if (v && !v->getParent()) scene->addChild(v);
  });
}

// The same for a popup that opens itself over the parent it is given.
void openOverScene(app::MyApp& app, const std::string& name) {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return;
  // The scene is the sole argument, for the popup to attach itself to. Once it has done so,
  // openOnScene finds a parent and leaves the popup there.
  const core::Value parent{core::Ref<engine::Node>(scene)};
  openOnScene(app, name, core::Args(&parent, 1));
}

}  // namespace

// Without the player's own war record the bits do not matter. With one, bits 9 (1 + 8) give Holy
// because that bit is tested first, 8 gives Fight, and 0 gives Hidden.
WarActivityFace WarActivityFaceFor(bool hasWarRecord, int bits) {
  if (!hasWarRecord) return WarActivityFace::Hidden;
  if (bits & UICityMainUi::TypeDef_Holy) return WarActivityFace::Holy;
  if (bits & UICityMainUi::TypeDef_Fight) return WarActivityFace::Fight;
  return WarActivityFace::Hidden;
}

UICityMainUi::UICityMainUi(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}

engine::Node* UICityMainUi::bound(std::string_view name) const {
  // The cast is needed because the const queries below look up nodes through this method too. The
  // result is tested for null where it is used, so a layout may lack a control.
  return app::ViewUtil::BoundNode(const_cast<UICityMainUi&>(*this), name);
}

void UICityMainUi::onCreate(core::Args) {
  // Must come first: the taps and updates below find their nodes through bound().
  app::ViewUtil::BindComponent(*this);
  auto work = worldmap::WorkButtons::create(getApp());
  work->setPosition({kWorkButtonsX, kWorkButtonsY});
  addChild(work);
  app::ViewUtil::ListenPlayerDataChange(this,
                                        {"player", "actPoint", "homebuilding", "openfuncEx", "playermail", "talk",
                                         "dsplayerinfo", "dsmail", "warcountry", "waractivity"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onTapSwallowed(bound("btMail"), [this] { onMail(); });
  onTapSwallowed(bound("btChat"), [this] {
    // Looked up at each tap rather than captured, so a missing button row just makes the tap do
    // nothing.
    if (auto* buttons = dynamic_cast<worldmap::WorkButtons*>(getChildByName("workButtons"))) buttons->onChatTap();
  });
  onTapSwallowed(bound("btnAcitiviy"), [this] { openOnScene(getApp(), "activity.uiactivitymain"); });
  app::ViewUtil::ListenPlayerDataChange(this, {"task"},
                                        [this](const core::Value&, const core::Value&) { onUpdateTask(); });
  onTapSwallowed(bound("btTask"), [this] {
    openOnScene(getApp(), "task.uitask");
    // Both highlights carry this tag, so opening the list clears it in both. The "checkHighlight"
    // tag that onUpdateTask sets is left alone.
    setBtTaskLightTag("guowangrenwu", false);
    setTaskQuickLightTag("guowangrenwu", false);
  });
  onTapSwallowed(bound("taskQuick"), [this] { onStripTap(); });
  rankGate();
  app::ViewUtil::ListenPlayerDataChange(this, {"player"},
                                        [this](const core::Value&, const core::Value&) { rankGate(); });
  onTapSwallowed(bound("btnRank"), [this] { onRank(); });
  onTapSwallowed(bound("lyWarActivity"), [this] { onWarActivity(); });
  onTapSwallowed(bound("lyActive"), [this] {
    const core::Value tab(3);
    openOnScene(getApp(), "war.season.uiseason", core::Args(&tab, 1));
  });
  app::ViewUtil::ListenPlayerDataChange(this, {"liveness", "livenessBonus"},
                                        [this](const core::Value&, const core::Value&) { updateLiveness(); });
  if (engine::Node* particles = bound("particleTask")) particles->stopAllActions();
  app::ViewUtil::ListenPlayerDataChange(
      this, {"player", "task", "sign", "dailysell", "paygrowplan", "payinfo", "bigwheel", "activitydinner"},
      [this](const core::Value&, const core::Value&) { onUpdateActivity(); });
  // Fills the bar now instead of waiting for the first data change.
  onUpdateTask();
  onUpdate();
  onUpdateActivity();
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("tick", [this](float dt) { step(dt); });
}

// More than one second must add up: frames of 0.4 give 0.4, 0.8 and 1.2, so the third one
// refreshes and the count restarts at 0, not 0.2.
void UICityMainUi::step(float dt) {
  timeCount_ += dt;
  if (timeCount_ <= 1) return;
  // The excess is dropped: a long frame runs one refresh.
  timeCount_ = 0;
  refreshWork();
}

// Shared by the timer and onUpdate, so refreshes can come less than a second apart. The hook may
// be unset and is tested before the call.
void UICityMainUi::refreshWork() {
  ++workRefreshes_;
  if (workRefresh) workRefresh(*this);
  dinnerWatch();
}

void UICityMainUi::onUpdateActivity() { show(bound("dotAcitiviy"), eventdot::AnyDot(getApp(), app::serverTime())); }

// The count is read after the check has been given the server time. The dot is recomputed when the
// count differs from the last one seen, which starts at 0. Without an activity manager nothing is
// watched.
void UICityMainUi::dinnerWatch() {
  auto acts = getApp().managerIfAny<activity::ActivityManager>();
  if (!acts) return;
  acts->CheckHasDinnerTime(app::serverTime());
  const double times = acts->dinnerTimes;
  if (times == oldDinnerTimes_) return;
  onUpdateActivity();
  oldDinnerTimes_ = times;
}

// A row with a view name is judged by the module catalog, the others by whether their manager is
// registered. A name outside the table, such as btnRank, counts as present.
bool UICityMainUi::featurePresent(const std::string& name) const {
  for (const Feature& f : kFeatures)
    if (name == f.control)
      return f.viewName ? app::ModuleCatalog::instance().hasView(std::string("app.views.") + f.viewName)
                        : getApp().hasManager(f.managerKey);
  return true;
}

void UICityMainUi::init(bool showActive) {
  // Set before updateLiveness, which leaves the panel unfilled while this is false.
  showActive_ = showActive;
  // Home positions are taken once, before any lift, because reading them again would add the lifts
  // up. With home y 100, init(false) puts a control at 130, a second init(false) leaves it at 130
  // instead of 160, and init(true) brings it back to 100.
  if (!activeDefaultPositions_) {
    std::array<engine::Vec2, 3> home{};
    for (std::size_t i = 0; i < home.size(); ++i)
      if (engine::Node* n = bound(kLifted[i])) home[i] = n->getPosition();
    activeDefaultPositions_ = home;
  }
  updateLiveness();
  show(bound("lyActive"), showActive);
  for (std::size_t i = 0; i < std::size(kLifted); ++i) {
    engine::Node* n = bound(kLifted[i]);
    if (!n) continue;
    const engine::Vec2 home = (*activeDefaultPositions_)[i];
    n->setPosition(showActive ? home : engine::Vec2(home.x, home.y + kLift));
  }
}

void UICityMainUi::onUpdate() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  for (const Feature& f : kFeatures) show(bound(f.control), featurePresent(f.control));

  // War-activity entry.
  core::Table mine;
  // Narrows the lookup to this player's row, so another player's war record does not open the
  // entry.
  mine.set("warPlayerId", data.m_nPlayerID);
  const bool hasWarRecord = data.GetPlayerDataOne("warjoiner", &mine) != nullptr;
  int bits = 0;
  // Without the campaign manager the bits stay 0, which hides the entry even if the player has a
  // war record.
  if (auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>())
    bits = core::wholeOr(war->GetCurWarActivityType(), 0);
  // Kept in a member because onWarActivity picks the view from it, so the tap matches the face on
  // screen.
  face_ = WarActivityFaceFor(hasWarRecord, bits);
  show(bound("lyWarActivity"), face_ != WarActivityFace::Hidden);
  show(bound("warInHoly"), face_ == WarActivityFace::Holy);
  show(bound("warInCountryFight"), face_ == WarActivityFace::Fight);

  refreshWork();

  // Mail dot: the player's categories only, system mail (1) left out.
  bool newMail = false;
  // New mail means the two ids differ: current 12 against last 10 lights the dot, 12 against 12
  // does not. One such category is enough; a missing row, or two missing ids, count as nothing
  // new.
  for (int type : {2, 3, 4}) {
    core::Table f;
    f.set("type", core::Value(type));
    if (auto row = data.GetPlayerDataOne("playermail", &f))
      newMail = newMail || row->member("curMailId").numberOr(0) != row->member("lastMailId").numberOr(0);
  }
  show(bound("dotMail"), newMail);
}

void UICityMainUi::onMail() {
  // The inbox is a popup over the running scene, its parent.
  if (engine::Node* scene = engine::Director::instance().getRunningScene()) {
    const core::Value parent{core::Ref<engine::Node>(scene)};
    openOnScene(getApp(), "mail.uimail", core::Args(&parent, 1));
  }
  // Put out at the tap; the next onUpdate decides it afresh from the mail ids.
  show(bound("dotMail"), false);
}

// Level 9 opens the ranking; level 8 or a missing player record keeps it locked. It runs on player
// changes and again at the tap, so onRank judges the current level.
bool UICityMainUi::rankGate() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto p = data.GetPlayerDataOne("player");
  const bool open = p && p->member("level").numberOr(0) >= kRankLevel;
  if (engine::Node* bt = bound("btnRank")) {
    app::ColorUtil::GrayNode(*bt, !open);
    // A panel's own colour is not a picture's: grey it as well.
    if (auto* panel = dynamic_cast<engine::ui::Layout*>(bt)) {
      // Saved once, before the first greying. Read later, it could already be the grey, and the
      // button would not get its own colour back.
      if (!rankColour_) rankColour_ = panel->getBackGroundColor();
      const engine::Color3B c = *rankColour_;
      // The weights add up to 1000, so the grey stays within 0 to 255: (200, 100, 50) gives 124200
      // / 1000 = 124.
      const auto g = static_cast<std::uint8_t>((c.r * 299 + c.g * 587 + c.b * 114) / 1000);
      panel->setBackGroundColor(open ? c : engine::Color3B{g, g, g});
    }
  }
  core::printInfo("update rank match %s", open ? "true" : "false");
  return open;
}

void UICityMainUi::onRank() {
  if (!rankGate()) {
    if (app::hasService<app::Toasts>()) app::toasts().show(kRankLocked, false);
    return;
  }
  // A build without the ranking still drops the old rows.
  if (auto ranks = getApp().managerIfAny<ranking::RankManager>())
    ranks->clearCache(ranking::kRankLevel);
  else
    getApp().manager<playerdata::PlayerDataMgr>()->DeletePlayerDataAll("rankLevel");
  // The view opens from the reply, when the request for the rows dropped above has been answered;
  // with an error text nothing opens.
  app::sendWaiting(*this, native::MSG_TAG::Rank_Request, {core::Value("rankLevel")}, [this](const std::string& error) {
    if (error.empty()) openOverScene(getApp(), "ranking.uirankingmain");
  });
}

// Goes by the face of the last onUpdate. Holy opens its view straight away, Fight sends a request
// and opens its view when the acknowledgement comes, and Hidden does nothing.
void UICityMainUi::onWarActivity() {
  if (face_ == WarActivityFace::Holy) {
    openOnScene(getApp(), "war.warholyactivity.uiwarholyactivity");
    return;
  }
  if (face_ != WarActivityFace::Fight) return;
  // Not waiting; the reply is not read.
  auto reply = app::ViewUtil::SafeAckFunc(
      this, core::function([this](core::Args) { openOnScene(getApp(), "war.warcampainfight.uiwarcampaignfight"); }));
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_ViewActivityScore, core::Args{}, false,
                                             core::Value(reply));
}

void UICityMainUi::updateLiveness() {
  // Cleared first, so that the early returns below leave no old dot behind.
  show(bound("dotActive"), false);
  if (!showActive_) return;
  auto liveness = getApp().managerIfAny<liveness::LivenessMgr>();
  if (!liveness) return;
  // With 30 of 120 the text reads 30/120 and the bar stands at 25 percent.
  const auto [value, max] = liveness->GetLivenessValue();
  if (engine::Node* nd = bound("ndActive"))
    app::ViewUtil::SetSpriteFrameStr(*nd, core::formatNumber(value) + "/" + core::formatNumber(max), -1);
  // No maximum to divide by: an empty bar.
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound("barActive")))
    bar->setPercent(max > 0 ? static_cast<float>(100 * value / max) : 0.0f);
  // The dot comes from the bonus page's own test, reached through its class without opening the
  // page. The class or its test may be absent, which means no dot.
  const app::Tab::PageClass* bonus = app::Tab::pageClass("liveness.uilivenessbonus");
  show(bound("dotActive"), bonus && bonus->IsHaveDot && bonus->IsHaveDot());
}

void UICityMainUi::LockXP() { core::printInfo("LockXP"); }

void UICityMainUi::AddXP(double value) { core::printInfo("AddXP value:%d", core::clampWhole(value, 0)); }

void UICityMainUi::UnlockXP() {
  core::printInfo("UnlockXP");
  lockXP_ = false;
}

// Without a country the greying stays as it was. A tap on ranking still passes through rankGate,
// which greys the button again below the level.
void UICityMainUi::onUpdateInfo() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  if (!playerdata::myCountry(data).has()) return;
  for (const char* name : {"btChat", "btnRank"})
    if (engine::Node* n = bound(name)) app::ColorUtil::GrayNode(*n, false);
}

bool UICityMainUi::controlShown(const std::string& name) const {
  const engine::Node* n = bound(name);
  return n && n->isVisible();
}

bool UICityMainUi::greyed(const std::string& name) const {
  const engine::Node* n = bound(name);
  return n && app::ColorUtil::isGray(*n);
}

// Tells how far a control stands from its home: 30 after init(false), 0 after init(true). It is
// also 0 before the first init and for controls that are not lifted.
float UICityMainUi::liftOf(const std::string& name) const {
  if (!activeDefaultPositions_) return 0;
  for (std::size_t i = 0; i < std::size(kLifted); ++i)
    if (name == kLifted[i]) {
      const engine::Node* n = bound(name);
      return n ? n->getPosition().y - (*activeDefaultPositions_)[i].y : 0;
    }
  return 0;
}

void registerCityMainUi() { app::registerView<UICityMainUi>(UICityMainUi::kViewName); }

}  // namespace city
