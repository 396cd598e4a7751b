/*
 * Runs the HUD laid over the city, the world map and the campaign map. onCreate binds the layout's
 * nodes, wires the taps, subscribes to player data and starts a frame ticker; init then says which
 * of the three screens it serves and hands over the scene, and may be called again for another
 * one. From there data changes lead to onUpdate or to one of the narrower refreshes, while the
 * ticker polls the red dots, the action points and the notice queue. The notice strip is driven by
 * its own animations, which call back into UpdateNotice when they end. Notices and their times are
 * stored on the city manager, the rest of the state in the view.
 */
#include "app/views/worldmap/ui/uimain.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <optional>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/actpoint/actpointmgr.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/player/playermgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/models/tavern/tavernmgr.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/models/worldmap/buildingmanager.hpp"
#include "app/models/worldmap/explore.hpp"
#include "app/models/worldmap/mapmanager.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/worldmap/ui/noticeticker.hpp"
#include "app/views/worldmap/ui/offscreenpointer.hpp"
#include "app/views/worldmap/ui/wargate.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/radial_progress.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace worldmap {

namespace {

// Numbers for funcOpen, apart from the building functions the quick buttons carry. A button's func
// has to be mapped to one of these before asking, as onUpdate and tapQuick do.
constexpr int kFuncDefCity = 1;
constexpr int kFuncDefTransport = 2;
constexpr int kFuncDefTavern = 6;
constexpr int kFuncDefBarrack = 7;
// Distance between neighbouring quick buttons: button 0 sits at x 0, button 2 at 180.
constexpr float kQuickStep = 90;
// Tints for a quick button; white gives the art its own colours back.
const engine::Color3B kGrey{110, 110, 110};
const engine::Color3B kWhite{255, 255, 255};

void onTap(engine::ui::Widget& w, std::function<void()> fn) { app::nodebits::onTapSwallowed(&w, std::move(fn)); }

// The exploration of the map: its list, the rows held and the total; none
// for a map id that is no whole number (no map has one).
std::optional<MapManager::DiscoveryInfo> discovery(MapManager& maps, double mapId) {
  const std::optional<int> id = core::wholeIn<int>(mapId);
  return id ? maps.GetDiscoveryInfo(*id) : std::nullopt;
}

}  // namespace

// Share of the action point bar to fill. The negated test also turns away a NaN maximum, and a
// count over the maximum is capped: 30 of 120 gives 25, 150 of 120 gives 100 and not 125.
double ActPointPercent(double current, double maxPoint) {
  if (!(maxPoint > 0)) return 0;
  return std::min(current * 100 / maxPoint, 100.0);
}

// Share of the experience ring to fill. Without a limit the ring is full, and otherwise it keeps
// at least 1 so that a sliver shows: 5 of 1000 would be 0.5 and becomes 1.
double ExpRingPercent(double exp, double limit) {
  if (!(limit > 0)) return 100;
  return std::max(std::min(exp / limit * 100, 100.0), 1.0);
}

UIMain::UIMain(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}

// The flags are filled by position, so their order has to match the fields of Switches. MAP gets
// the first two, CITY the first and the third, CAMPAIGN none.
UIMain::Switches UIMain::SwitchesFor(int uiType) { return {uiType != CAMPAIGN, uiType == MAP, uiType == CITY}; }

// Looks a layout node up by name. The const_cast lets const getters such as assembleShown use the
// lookup, and callers test the result for null before they use it.
engine::Node* UIMain::bound(std::string_view name) const {
  return app::ViewUtil::BoundNode(const_cast<UIMain&>(*this), name);
}

// BindComponent has to come first, since the steps after it find their nodes through bound. The
// screen type is not known yet; what depends on it waits for init.
void UIMain::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  buildQuickBar();
  bindHud();
  wireHudButtons();
  listenPlayerData();
  if (auto* bt = dynamic_cast<engine::ui::Widget*>(bound("btAssemble"))) onTap(*bt, [this] { onAssembleTap(); });
  facebookButton();
  if (auto* box = dynamic_cast<engine::ui::Widget*>(bound("lyDiscovery"))) onTap(*box, [this] { openExplore(); });
  prepareNoticeLines();
  app::ViewUtil::ListenPlayerDataChange(this, {"notice"},
                                        [this](const core::Value&, const core::Value&) { UpdateNotice(); });
  // The first look at the notices has to follow prepareNoticeLines: the lines are put on the free
  // list once, at the first opening, and one made later would not be on it.
  UpdateNotice();
  if (auto* bt = dynamic_cast<engine::ui::Widget*>(bound("btnPointer"))) onTap(*bt, [this] { onPointerTap(); });
  startTicking();
}

// Makes a cell for each entry of kQuickBarFunc and keeps it in quick_ with its function and dot.
// Captions come from the building templates, except for Func_Country, which has no building behind
// it and gets a fixed one.
void UIMain::buildQuickBar() {
  auto city = getApp().manager<city::CityMgr>();
  engine::Node* quickBar = bound("ndQuickBar");
  for (std::size_t i = 0; i < std::size(kQuickBarFunc); ++i) {
    const int func = kQuickBarFunc[i];
    const core::Value layout("ui/worldmap/map_main_funcbutton");
    core::Ref<app::ViewBase> cell = getApp().createView("base.view.uiemptyview", core::Args(&layout, 1));
    // A cell that could not be made is left out of quick_, but the others keep their places,
    // because x follows the index and not the number of cells made.
    if (!cell || !quickBar) continue;
    Quick q;
    q.func = func;
    cell->setPosition({static_cast<float>(i) * kQuickStep, 0});
    const std::string id = std::to_string(func);
    app::ViewUtil::SetSpriteFrame(app::ViewUtil::BoundNode(*cell, "iconSpr"), "mainmenu/func_" + id + ".png");
    app::ViewUtil::SetSpriteFrame(app::ViewUtil::BoundNode(*cell, "nameSpr"), "mainmenu/text_" + id + ".png");
    std::string name = func == Func_Country ? "国家" : "";
    if (func != Func_Country) {
      const core::Value tmpl = city->GetBuildingTmplOne("func", func);
      if (tmpl.isTable()) name = core::toDisplayText(tmpl.asTable().get("name"));
    }
    if (auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*cell, "lbName"))) t->setString(name);
    // The tap carries the function number and not a pointer to its Quick, which would dangle when
    // quick_ grows.
    if (auto* touch = dynamic_cast<engine::ui::Widget*>(app::ViewUtil::BoundNode(*cell, "btComp")))
      onTap(*touch, [this, func] { tapQuick(func); });
    q.dot = app::ViewUtil::BoundNode(*cell, "sprDot");
    q.button = core::Ref<engine::Node>(cell.get());
    quickBar->addChild(cell);
    quick_.push_back(std::move(q));
  }
}

// Keeps the nodes that the refreshes touch again and again. A node that is absent or of another
// type ends up null, and the drawing code tests each one before using it.
void UIMain::bindHud() {
  playerName_ = dynamic_cast<engine::ui::Text*>(bound("playerName"));
  playerLevel_ = bound("ndPlayerLevel");
  actPt_ = bound("ndActPt");
  actBar_ = dynamic_cast<engine::ui::LoadingBar*>(bound("loadingBarActPt"));
  expRing_ = dynamic_cast<engine::ui::RadialProgress*>(bound("sprPlayerExpBar"));
  // The scale as laid out, read before any pulse has run. pulseActIcon returns to it; read during
  // a pulse, it would make the icon grow for good.
  if (engine::Node* icon = bound("iconActPt")) iconActPtOrigScale_ = icon->getScaleX();
  toWar_ = bound("btnTransfer");
  toCity_ = bound("btnEnterCity");
  outCity_ = bound("btOutCity");
}

void UIMain::wireHudButtons() {
  // Names the layout lacks are passed over, so a layout without one of these buttons still works.
  auto wire = [this](const char* name, std::function<void()> fn) {
    if (auto* w = dynamic_cast<engine::ui::Widget*>(bound(name))) onTap(*w, std::move(fn));
  };
  wire("btnTransfer", [this] { onWarButton(); });
  wire("btnEnterCity", [] {
    if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene("city.uicity");
  });
  wire("btOutCity", [this] { onOutCity(); });
  wire("btnBuyActPt",
       [this] { getApp().manager<actpoint::ActPointMgr>()->BuyActPoint(currency::CURRENCY_TYPE::ActionPt); });
  wire("hintActPt", [this] {
    engine::Node* at = bound("hintActPt");
    const core::Value code(static_cast<double>(currency::CURRENCY_TYPE::ActionPt));
    core::guarded([&] {
      core::Ref<app::ViewBase> hint = getApp().createView("hint.hintplayerenergy", core::Args(&code, 1));
      // The hint is placed by its anchor's world position. With no anchor node nothing is shown,
      // and so worldPosOf is not dereferenced empty.
      if (auto* h = dynamic_cast<app::HintBase*>(hint.get()); h && at)
        h->ShowHint(*worldPosOf(at), app::HintBase::DOWN);
    });
  });
  wire("playerInfoBg", [this] {
    engine::Node* scene = engine::Director::instance().getRunningScene();
    if (!scene) return;
    core::guarded([&] {
      const core::Value parent{core::Ref<engine::Node>(scene)};
      core::Ref<app::ViewBase> v = getApp().createView("player.uiplayerinfo", core::Args(&parent, 1));
      // The view got the scene as its argument and may have attached itself already, so it is
      // added here just when it still has no parent.
      if (v && !v->getParent()) scene->addChild(v);
    });
  });
  if (engine::Node* war = bound("imgWarActivity")) war->setVisible(false);
}

// The long list reruns the whole onUpdate. The other two keys touch one thing each, the assembly
// order and the shaking chest, and so skip the full redraw.
void UIMain::listenPlayerData() {
  app::ViewUtil::ListenPlayerDataChange(
      this,
      {"player", "homebuilding", "actPoint", "item", "teamsoldier", "homesoldier", "warjoiner", "wartime",
       "waractivity", "building", "dsplayerinfo", "openfuncEx"},
      [this](const core::Value&, const core::Value&) { onUpdate(); });
  app::ViewUtil::ListenPlayerDataChange(this, {"warcountry"},
                                        [this](const core::Value&, const core::Value&) { refreshAssemble(); });
  app::ViewUtil::ListenPlayerDataChange(this, {"mapOpen"},
                                        [this](const core::Value&, const core::Value&) { onUpdateBoxShake(); });
}

// Moves the army to the country's assembly city. It does nothing without the campaign manager or
// the player's country data; a record without a city id passes 0.
void UIMain::onAssembleTap() {
  auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const playerdata::MyCountry mine = playerdata::myCountry(*getApp().manager<playerdata::PlayerDataMgr>());
  if (!war || !mine.info || !mine.record) return;
  war->triggerWarCityOpt(campaignmap::CampaignMapMgr::CityOpt::MOVEARMY,
                         mine.record->member("assembleCityId").numberOr(0));
}

void UIMain::openExplore() { app::sceneViews().open(kExploreView); }

void UIMain::startTicking() {
  // Starting at 1 lets the first frame pass the threshold, so the dots and action points are drawn
  // at once and not a second later.
  elapsed_ = 1;
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("tick", [this](float dt) {
    noticeUpdate_ += dt;
    if (noticeUpdate_ > notice::kRefreshSeconds) {
      noticeUpdate_ = 0;
      UpdateNotice();
    }
    // The counter goes back to 0 and the surplus is dropped, so tick comes at least a second
    // apart: with frames of 0.4 s it runs at 1.2 s and then 1.2 s later.
    elapsed_ += dt;
    if (elapsed_ <= 1) return;
    elapsed_ = 0;
    tick();
  });
}

// Swaps the layout's placeholder labels for rich text lines at the same spots. lines_ holds
// references to them, while the free list takes plain pointers.
void UIMain::prepareNoticeLines() {
  engine::Node* strip = bound("lyNotice");
  if (!strip) return;
  // Labels are looked up from 1 upwards until one is missing, so their numbers must have no gap.
  for (int i = 1; engine::Node* label = app::ViewUtil::BoundNode(*this, "lbNotice", i); ++i) {
    auto line = app::RichText::create("", 0, engine::Color3B{0xFF, 0xFF, 0xFF}, 0xFF, std::nullopt, 20);
    // Anchored at the left edge, so the x that UpdateNotice animates is where the text begins.
    line->setAnchorPoint({0, 0.5f});
    line->setPosition(label->getPosition());
    strip->addChild(line);
    // The label goes last, after its position has been copied, as leaving its parent may free it.
    label->removeFromParent();
    lines_.push_back(core::Ref<engine::Node>(line.get()));
  }
}

namespace {

// Table indexes start at 1, and the first entry becomes the front of the queue. Anything but a
// table gives an empty queue.
std::deque<std::string> loadQueue(const core::Value& v) {
  std::deque<std::string> q;
  if (v.isTable())
    for (std::size_t i = 1; i <= v.asTable().length(); ++i)
      q.push_back(core::toDisplayText(v.asTable().get(static_cast<double>(i))));
  return q;
}

// Pushes front to back, so loadQueue gets the same order again.
core::Value storeQueue(const std::deque<std::string>& q) {
  auto t = core::Table::make();
  for (const std::string& s : q) t->push(core::Value(s));
  return core::Value(t);
}

// Keys or times that are not numbers are read as 0, so several such keys fall together into one
// entry. noticeIdle refuses such a table for that reason and lets it be rewritten.
std::map<double, double> loadTimes(const core::Value& v) {
  std::map<double, double> m;
  if (v.isTable())
    v.asTable().forEach([&](const core::Value& k, const core::Value& t) { m[k.numberOr(0)] = t.numberOr(0); });
  return m;
}

core::Value storeTimes(const std::map<double, double>& m) {
  auto t = core::Table::make();
  for (const auto& [id, time] : m) t->set(core::Value(id), core::Value(time));
  return core::Value(t);
}

// Whether the stored queue is empty and no notice is due, the stored times
// being numbers by number (as storeTimes leaves them): then refilling would
// store again what is stored.
bool noticeIdle(const city::CityMgr& city, playerdata::PlayerDataMgr& data, double now) {
  const core::Value &queue = city.noticeContent, &times = city.noticeTime;
  // A queue not yet made counts as not idle, so UpdateNotice goes through a refill once and stores
  // real tables, on which this check can then rely.
  if (!queue.isTable() || !queue.asTable().empty() || !times.isTable()) return false;
  bool numbers = true;
  times.asTable().forEach([&](const core::Value& k, const core::Value& t) {
    if (!k.isNumber() || !t.isNumber()) numbers = false;
  });
  if (!numbers) return false;
  bool due = false;
  data.ForEachPlayerData("notice", nullptr, [&](const core::Value& id, const core::Value& r) {
    // The walk over the rows cannot be broken off, so once a notice is due the remaining rows are
    // skipped here.
    if (due || !r.isHost()) return;
    core::HostObject& row = r.asHost();
    // The text stays empty: whether a notice is due is asked of its times, and fetching the
    // content would be wasted on a check that runs every few seconds.
    notice::Row n{id.numberOr(0),
                  row.member("startTime").numberOr(0),
                  row.member("endTime").numberOr(0),
                  row.member("intervalTime").numberOr(0),
                  {}};
    due = notice::DueTime(n, times.asTable().get(n.id).numberOr(0), now).has_value();
  });
  return !due;
}

// Builds a fade followed by an optional callback. Fading to 0 also hides the node, before the
// callback runs; for a fade to 255 the caller has to make the node visible first.
core::Ref<engine::Action> fadeThen(float seconds, std::uint8_t to, std::function<void()> then) {
  std::vector<engine::ActionRef> steps{engine::FadeTo::create(seconds, to)};
  if (to == 0) steps.push_back(engine::Hide::create());
  if (then) steps.push_back(engine::CallFunc::create(std::move(then)));
  return engine::Sequence::create(steps);
}

}  // namespace

// Refills the stored queue when it has run dry, then opens the strip, sends off a line or closes
// the strip. It is called by the ticker, by changed data and by its own animations. noticeAnima_
// counts the fades and first legs under way; it is a count and not a flag because more than one
// may run.
void UIMain::UpdateNotice() {
  auto city = getApp().manager<city::CityMgr>();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // Polled every few seconds: mostly nothing is queued or due, and then
  // nothing is made (the queue stays unmade).
  std::optional<std::deque<std::string>> queue;
  // One reading of the clock serves both the idle check and the refill, so a notice cannot be due
  // for one and not yet for the other.
  const double now = app::serverTime();
  if (!noticeIdle(*city, data, now)) {
    queue = loadQueue(city->noticeContent);
    // Notices still waiting are shown before any new ones are gathered; the refill happens just
    // when none is left.
    if (queue->empty()) {
      std::vector<notice::Row> rows;
      data.GetPlayerDataAll("notice")->forEach([&](const core::Value& id, const core::Value& r) {
        if (!r.isHost()) return;
        core::HostObject& row = r.asHost();
        rows.push_back({id.numberOr(0), row.member("startTime").numberOr(0), row.member("endTime").numberOr(0),
                        row.member("intervalTime").numberOr(0), core::toDisplayText(row.member("content"))});
      });
      std::map<double, double> times = loadTimes(city->noticeTime);
      notice::Refill(rows, now, *queue, times);
      // Times and queue are stored together, so that a notice just queued is not found due again
      // at the next poll.
      city->noticeTime = storeTimes(times);
      city->noticeContent = storeQueue(*queue);
    }
  }
  // Returning here loses nothing: the queue is already stored, and the animation under way calls
  // UpdateNotice again when it ends.
  if (noticeAnima_ != 0) return;
  engine::Node* panel = bound("ndNotice");
  engine::Node* upper = bound("upNdNotice");
  engine::Node* strip = bound("lyNotice");
  if (!panel || !strip) return;
  // An unmade queue, the idle case, is treated like an empty one.
  if (!queue || queue->empty()) {
    if (noticeOpen_) {
      // Counted up before the action starts and down in its callback ahead of the nested call,
      // which would otherwise stop at the check above. noticeOpen_ is cleared there too, so that
      // call may open the strip again.
      ++noticeAnima_;
      panel->runAction(fadeThen(notice::kFadeSeconds, 0, [this] {
        noticeOpen_ = false;
        --noticeAnima_;
        UpdateNotice();
      }));
      // The upper node just follows along. The panel's fade alone is counted and calls back.
      if (upper) upper->runAction(fadeThen(notice::kFadeSeconds, 0, nullptr));
    } else {
      panel->setVisible(false);
      if (upper) upper->setVisible(false);
    }
    return;
  }
  if (!noticeOpen_) {
    // Done at the first opening and not again: from then on each line returns itself after its
    // run, and a second pass would list lines twice.
    if (!linesFreed_) {
      linesFreed_ = true;
      for (const auto& line : lines_) {
        line->setVisible(false);
        noticeEmptyLb_.push_back(line.get());
      }
    }
    ++noticeAnima_;
    for (engine::Node* n : {panel, upper}) {
      if (!n) continue;
      // Made transparent before being shown, or it would flash at its old opacity for a frame.
      n->setOpacity(0);
      n->setVisible(true);
    }
    panel->runAction(fadeThen(notice::kFadeSeconds, 255, [this] {
      noticeOpen_ = true;
      --noticeAnima_;
      UpdateNotice();
    }));
    if (upper) upper->runAction(fadeThen(notice::kFadeSeconds, 255, nullptr));
  }
  // With all lines still moving the notice stays in the stored queue, and a later call takes it
  // up.
  if (noticeEmptyLb_.empty()) return;
  engine::Node* line = noticeEmptyLb_.front();
  noticeEmptyLb_.pop_front();
  auto* rich = dynamic_cast<app::RichText*>(line);
  // Text is set and formatted before the width is read below, since the width decides where the
  // line starts and how long its legs take.
  if (rich) {
    rich->setString(queue->front());
    rich->formatText();
  }
  // Taken off and stored before the line sets out, so the next UpdateNotice does not show the same
  // notice again.
  queue->pop_front();
  city->noticeContent = storeQueue(*queue);
  line->setVisible(true);
  const float w = line->getContentSize().width;
  const notice::Legs legs = notice::LegsFor(w, strip->getContentSize().width);
  const float y = line->getPosition().y;
  line->setPosition({legs.start, y});
  ++noticeAnima_;
  // Two legs with different ends. After the first the counter drops and the next notice may set
  // out on another line; this one goes on, hides, and returns to the free list after the second.
  // Freed any sooner, it could be given a new text while still on its way.
  line->runAction(engine::Sequence::create(
      {engine::MoveTo::create(legs.firstSeconds, {legs.firstTo, y}), engine::CallFunc::create([this] {
         --noticeAnima_;
         UpdateNotice();
       }),
       engine::MoveTo::create(legs.secondSeconds, {legs.secondTo, y}), engine::Hide::create(),
       engine::CallFunc::create([this, line] { noticeEmptyLb_.push_back(line); })}));
}

bool UIMain::funcOpen(int func) { return app::isFuncOpen(func); }

// The once-a-second poll. It checks all dots, and draws the action points unless a lock holds them
// back.
void UIMain::tick() {
  setDots(false);
  if (!IsLockActionPoint()) drawActPoint();
}

// Shows or hides the red dots. With true the country, tavern and barrack buttons are left as they
// are; onUpdate passes that, so these three are refreshed by the ticker. The other functions also
// need a building template before they can have a dot.
void UIMain::setDots(bool buildingFunctionsOnly) {
  auto city = getApp().manager<city::CityMgr>();
  for (Quick& q : quick_) {
    const bool building = q.func != Func_Country && q.func != city::CityMgr::BuildingFunc_Tavern &&
                          q.func != city::CityMgr::BuildingFunc_Barrack;
    if (buildingFunctionsOnly && !building) continue;
    const bool dot = (!building || city->GetBuildingTmplOne("func", q.func).isTable()) && IsDotOn(q.func);
    if (q.dot) q.dot->setVisible(dot);
  }
}

// Answers from a manager's question or from the page class of the view behind the button. The
// alternatives stop at the first yes, so later questions may go unasked.
bool UIMain::IsDotOn(int func) {
  // Each feature's question, false in a build without that feature.
  auto ask = [this]<class M, class Question>(Question M::*question) {
    core::Ref<M> m = getApp().managerIfAny<M>();
    return m && (m.get()->*question)();
  };
  // A view without a registered page class, or whose class has no dot question, has no dot.
  auto viewDot = [](const char* view) {
    const app::Tab::PageClass* cls = app::Tab::pageClass(view);
    return cls && cls->IsHaveDot && cls->IsHaveDot();
  };
  switch (func) {
    case Func_Country: return viewDot(kCountryScene);
    // The opening is tested first, so a tavern still closed shows no dot even with free draws
    // waiting.
    case city::CityMgr::BuildingFunc_Tavern: return funcOpen(kFuncDefTavern) && ask(&tavern::TavernMgr::HaveFreeTimes);
    case city::CityMgr::BuildingFunc_Barrack: return funcOpen(kFuncDefBarrack) && viewDot("barrack.barrackdraw");
    case city::CityMgr::BuildingFunc_Hero:
      return ask(&hero::HeroManager::HaveHeroCanUpStar) || ask(&hero::HeroManager::HaveHeroCanUpSkill) ||
             ask(&hero::HeroManager::HaveHeroCanTrain) || viewDot("hero.uiherolist");
    case city::CityMgr::BuildingFunc_Soldier:
      return ask(&soldier::SoldierManager::HaveSoldierCanUpgrade) ||
             ask(&soldier::SoldierManager::HaveSoldierUnlockRare) ||
             ask(&soldier::SoldierManager::HaveSoldierCanUpgradeUniteSkill);
    case city::CityMgr::BuildingFunc_Blacksmith: return viewDot("bag.uiequipshop");
    case city::CityMgr::BuildingFunc_Team:
      return ask(&team::TeamManager::HaveTeamAddSoldier) || ask(&team::TeamManager::HavaSoldierCanUpgrade);
    case city::CityMgr::BuildingFunc_Storage: return ask(&item::ItemManager::HaveItemNew);
    default: return false;
  }
}

// Built means a level above 0. The function number leads to the template, the template to the
// building id; without a template the answer is no.
bool UIMain::buildingBuilt(int func) {
  auto city = getApp().manager<city::CityMgr>();
  const core::Value tmpl = city->GetBuildingTmplOne("func", func);
  return tmpl.isTable() && city->GetBuildingLevel(tmpl.asTable().get("id").numberOr(0)) > 0;
}

// A function with no button counts as grey here, while quickDot answers false for it.
bool UIMain::quickGrey(int func) const {
  for (const Quick& q : quick_)
    if (q.func == func) return q.grey;
  return true;
}

bool UIMain::quickDot(int func) const {
  for (const Quick& q : quick_)
    if (q.func == func) return q.dot && q.dot->isVisible();
  return false;
}

// Sets the HUD up for one screen. Type and scene are stored first because the three calls at the
// end read them. When the map is the same as before, the known explored rows stay, so that places
// won in between are still noticed.
void UIMain::init(int uiType, const core::Value& scene) {
  typeUI_ = uiType;
  initScene_ = scene;
  if (typeUI_ == MAP) {
    auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
    if (auto map = data.GetPlayerDataOne("map")) {
      oldMapId = m_nMapId;
      m_nMapId = map->member("mapId").numberOr(0);
      // A new map shows no exploration toast on its first refresh.
      if (m_nMapId != oldMapId) m_occAry.reset();
    }
  }
  preparePointer();
  onUpdate();
  onUpdateBoxShake();
}

// Updates the exploration box on the world map and reacts to places newly won. Off the map, or
// with any of its data lacking, the box is hidden and the remembered rows stay as they were.
void UIMain::refreshDiscovery() {
  engine::Node* box = bound("lyDiscovery");
  engine::Node* upper = bound("upLyDiscovery");
  auto hide = [&] {
    if (box) box->setVisible(false);
    if (upper) upper->setVisible(false);
  };
  if (typeUI_ != MAP) return hide();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Table f;
  f.set("mapId", core::Value(m_nMapId));
  core::Ref<MapManager> maps = getApp().managerIfAny<MapManager>();
  core::Ref<core::HostObject> mapOpen = data.GetPlayerDataOne("mapOpen", &f);
  if (!mapOpen || !maps) return hide();
  const std::optional<MapManager::DiscoveryInfo> info = discovery(*maps, m_nMapId);
  if (!info || !info->list.isTable()) return hide();
  const std::vector<core::Value>& occupied = info->occupied;
  const double total = info->count;
  // The old rows are copied out and the new ones stored before anything is announced, so a refresh
  // set off by the toast or the view would find nothing new.
  const auto previous = m_occAry;
  m_occAry = occupied;
  // A changed number of rows is announced, not changed rows: going from 3 to 4 out of 12 shows the
  // toast with 4 and 12, and an equal count shows none.
  if (previous && previous->size() != occupied.size() && app::hasService<app::Toasts>())
    app::toasts().show(app::Localization::GetDescText("探索度:{1}/{2}", static_cast<double>(occupied.size()), total),
                       true);
  if (previous) {
    // Two rows are the same when they are one object; their contents are not compared.
    auto identical = [](const core::Value& a, const core::Value& b) {
      if (a.isTable() && b.isTable()) return &a.asTable() == &b.asTable();
      if (a.isHost() && b.isHost()) return &a.asHost() == &b.asHost();
      return false;
    };
    for (const core::Value& e : occupied) {
      bool seen = false;
      for (const core::Value& p : *previous) seen = seen || identical(e, p);
      if (seen) continue;
      const core::Value buildId = e.isTable()  ? e.asTable().get("buildId")
                                  : e.isHost() ? e.asHost().member("buildId")
                                               : core::Value();
      core::Ref<BuildingManager> buildings = getApp().managerIfAny<BuildingManager>();
      // Without a building manager or a build id the template is nil, and the place does not count
      // as a plot.
      const core::Value tmpl =
          buildings && !buildId.isNil() ? buildings->GetBuildingTmpl(buildingIdOf(buildId)) : core::Value();
      const bool plot = tmpl.isTable() && core::toDisplayText(tmpl.asTable().get("buildingtype")) == "plot";
      // The map's big chest, not the row, says whether the exploration is done.
      if (bonusOf(mapOpen->member("bonus")) != kBigChestTaken && plot)
        app::sceneViews().open(kExploreView, core::Args(&buildId, 1));
      // The first new row decides and the rest are not looked at, so one refresh opens the view at
      // most once. With A known and A, B, C now held, B is examined and C is not.
      break;
    }
  }
  const core::Value counts[] = {core::Value(static_cast<double>(occupied.size())), core::Value(total)};
  app::ViewUtil::SetLocalString(bound("labelDiscovery"), core::Args(counts, 2));
  if (box) box->setVisible(true);
  if (upper) upper->setVisible(true);
}

bool UIMain::BoxShakes(double bonus, const std::vector<bool>& occupied) {
  // The bonus read as the signed 32-bit set it is; no row past 31 has a chest bit.
  const std::int32_t bits = bonusOf(core::Value(bonus));
  // Shakes while the big chest is still to be taken and the small ones are done. With no rows
  // there is nothing to have finished, so an empty list does not shake.
  return bits != kBigChestTaken && !occupied.empty() && allSmallChestsTaken(bits, occupied);
}

// Works out whether the chest should shake and starts or stops its animation. Map id 0 means that
// no map has been set.
void UIMain::onUpdateBoxShake() {
  if (typeUI_ != MAP || m_nMapId == 0) return;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  core::Table f;
  f.set("mapId", core::Value(m_nMapId));
  auto open = data.GetPlayerDataOne("mapOpen", &f);
  if (!open) return;
  const double bonus = open->member("bonus").numberOr(0);
  std::vector<bool> held;
  core::Ref<MapManager> maps = getApp().managerIfAny<MapManager>();
  core::Ref<BuildingManager> buildings = getApp().managerIfAny<BuildingManager>();
  const std::optional<MapManager::DiscoveryInfo> info = maps ? discovery(*maps, m_nMapId) : std::nullopt;
  if (info && info->list.isTable()) {
    const core::Table& list = info->list.asTable();
    for (std::size_t i = 1; i <= list.length(); ++i) {
      const core::Value e = list.get(static_cast<double>(i));
      const core::Value id = e.isTable()  ? e.asTable().get("buildId")
                             : e.isHost() ? e.asHost().member("buildId")
                                          : core::Value();
      // Each row gets a flag, false when its id or the manager is lacking. Leaving a row out would
      // shift the later ones against their chest bits.
      held.push_back(buildings && !id.isNil() && buildings->IsBuildingOccupied(buildingIdOf(id)));
    }
  }
  // Recorded before the timeline is looked for, so the state is right even in a layout without an
  // animation.
  boxShaking_ = BoxShakes(bonus, held);
  engine::layout::Timeline* timeline = getResourceTimeline();
  if (!timeline) return;
  if (boxShaking_) {
    // A timeline has to be running on a node before it can play. One that already has a target is
    // just told to play again.
    if (!timeline->getTarget()) getResourceNode()->runAction(core::Ref<engine::Action>(timeline));
    boxTimelineMade_ = true;
    timeline->play("shake", true);
  } else if (boxTimelineMade_) {
    timeline->play("shake", false);
    timeline->gotoFrameAndStop(1);
  }
}

void UIMain::openNaming() {
  // onUpdate runs at many data changes while the name is still the placeholder, so a dialog
  // already made must keep further ones out.
  if (onNamePlayer_) return;
  core::guarded([&] {
    // The dialog opens itself as a popup over the node it is given.
    const core::Value parent(core::Ref<engine::Node>(this));
    core::Ref<app::ViewBase> v = getApp().createView("base.view.uinameplayer", core::Args(&parent, 1));
    if (!v) return;
    // Remembered just when a view was really made, so a failed attempt is repeated at the next
    // onUpdate.
    onNamePlayer_ = core::Ref<engine::Node>(v.get());
    if (!v->getParent()) addChild(v, 10);
  });
}

// Shows the assembly order with its countdown. The group is hidden first and shown after all
// conditions have passed, so any early return leaves it hidden.
void UIMain::refreshAssemble() {
  engine::Node* group = bound("btOrders");
  if (!group) return;
  group->setVisible(false);
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  if (auto guide = getApp().managerIfAny<guide::GuideWarMgr>(); guide && guide->isGuide) return;
  if (typeUI_ == CAMPAIGN) return;
  const playerdata::MyCountry mine = playerdata::myCountry(data);
  const auto& c = mine.record;
  auto p = data.GetPlayerDataOne("player");
  // The order needs a country record and a player whose warGuide has reached 3; a missing value
  // reads as 0 and hides it.
  if (!c || !mine.has() || !p || p->member("warGuide").numberOr(0) < 3) return;
  if (c->member("assembleCityId").numberOr(0) == 0) return;
  const double end = c->member("assembleEndTime").numberOr(0);
  // A missing end time reads as 0 and counts as past.
  if (!(app::serverTime() < end)) return;
  group->setVisible(true);
  // When the countdown ends it calls back here, and as the time is then no longer before the end,
  // the group is hidden.
  if (engine::Node* label = bound("lbAssemble"))
    app::TimeUtil::SetTimeCountDown(*label, {}, end, [this] { refreshAssemble(); });
}

bool UIMain::assembleShown() const {
  const engine::Node* group = bound("btOrders");
  return group && group->isVisible();
}

// Readies the pointer for the present screen. The old frame callback and outline go first, as init
// may run again and the corners would otherwise be added twice. In the city the pointer stays
// hidden and nothing is polled.
void UIMain::preparePointer() {
  auto frames = app::ViewUtil::extendEnterFrame(this);
  frames->removeEnterFrame("pointer");
  route_.vertexs.clear();
  engine::Node* pointer = bound("playerPointer");
  if (pointer) pointer->setVisible(false);
  if (typeUI_ == MAP || typeUI_ == CAMPAIGN) {
    // Markers are numbered from 1 without a gap, and their order is the order of the outline's
    // corners. They are kept in world space, like the target they are used with.
    for (int i = 1; engine::Node* n = app::ViewUtil::BoundNode(*this, "route", i); ++i) {
      const engine::Vec2 p = n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
      route_.vertexs.push_back({p.x, p.y});
    }
    frames->addEnterFrame("pointer", [this](float dt) { updatePointer(dt); });
  }
  if (engine::Node* bt = bound("btnPointer")) {
    // Picks the picture for the screen type, with img0 as the fallback, and hides its siblings.
    // With neither present all the children are hidden.
    engine::Node* face = bt->getChildByName("img" + std::to_string(typeUI_));
    if (!face) face = bt->getChildByName("img0");
    for (const auto& child : bt->getChildren()) child->setVisible(child.get() == face);
  }
}

namespace {

// Gives null for a host object that is no node, so callers need a single test.
engine::Node* nodeOf(const core::Value& v) { return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr; }
core::HostObject* hostOf(const core::Value& v) { return v.isHost() ? &v.asHost() : nullptr; }

// Reads a position from a config that may be a table or a host object, as may its pos. A missing
// coordinate becomes 0; nothing is returned just when there is no pos to read.
std::optional<engine::Vec2> posOf(const core::Value& config) {
  if (!config.isTable() && !config.isHost()) return std::nullopt;
  const core::Value pos = config.isTable() ? config.asTable().get("pos") : config.asHost().member("pos");
  if (pos.isTable())
    return engine::Vec2(static_cast<float>(pos.asTable().get("x").numberOr(0)),
                        static_cast<float>(pos.asTable().get("y").numberOr(0)));
  if (pos.isHost())
    return engine::Vec2(static_cast<float>(pos.asHost().member("x").numberOr(0)),
                        static_cast<float>(pos.asHost().member("y").numberOr(0)));
  return std::nullopt;
}

}  // namespace

// Finds in world space what the pointer points at: the player's marker on the map, else the home
// city on the campaign map. Nothing comes back while the scene lacks the nodes or data for it, and
// updatePointer then leaves the pointer as it is.
std::optional<worldmap::Vector2f> UIMain::pointerTarget() {
  core::HostObject* scene = hostOf(initScene_);
  if (!scene) return std::nullopt;
  if (typeUI_ == MAP) {
    engine::Node* ground = nodeOf(scene->member("m_groundLayer"));
    engine::Node* marker = ground ? nodeOf(ground->member("sprPlayer")) : nullptr;
    if (!marker) return std::nullopt;
    const engine::Vec2 p = ground->convertToWorldSpace(marker->getPosition());
    return worldmap::Vector2f{p.x, p.y};
  }
  auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  engine::Node* map = nodeOf(scene->member("nodeMap"));
  if (!war || !map) return std::nullopt;
  const auto pos = posOf(war->GetCityConfig(war->GetPlayerHomeCityIdNew().numberOr(0)));
  if (!pos) return std::nullopt;
  const engine::Vec2 p = map->convertToWorldSpace(*pos);
  return worldmap::Vector2f{p.x, p.y};
}

void UIMain::updatePointer(float dt) {
  // An unset time counts as a full interval, so the first frame updates at once: 0.3 plus dt is
  // over 0.3. After that a run comes each time more than 0.3 s have gathered.
  lastTime_ = lastTime_.value_or(pointer::kUpdateSeconds) + dt;
  if (!(*lastTime_ > pointer::kUpdateSeconds)) return;
  lastTime_ = 0;
  engine::Node* pointerNode = bound("playerPointer");
  if (!pointerNode) return;
  const auto target = pointerTarget();
  if (!target) return;
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const worldmap::Vector2f centre{screen.width / 2.0, screen.height / 2.0};
  const bool onScreen = pointer::OnScreen(*target, screen.width, screen.height);
  // Called before the return below, since a target that has come on screen must also get its
  // pointer faded out.
  pointer::FadePointer(*pointerNode, onScreen);
  if (onScreen) return;
  // The crossing point is in world space and the node is placed in its parent's, hence the
  // conversion. Without a crossing the pointer keeps its place, but the arrow still turns.
  if (const auto at = pointer::PlaceOnOutline(route_, centre, *target))
    pointerNode->setPosition(
        pointerNode->getParent()
            ? pointerNode->getParent()->convertToNodeSpace({static_cast<float>(at->x), static_cast<float>(at->y)})
            : engine::Vec2(static_cast<float>(at->x), static_cast<float>(at->y)));
  if (engine::Node* arrow = bound("pointerAnchor"))
    arrow->setRotation(static_cast<float>(pointer::ArrowRotation(centre, *target)));
}

// Moves the camera to what the pointer shows: the marker on the map, the home city on the campaign
// map. These positions stay in the layer's own coordinates, unlike those of pointerTarget.
void UIMain::onPointerTap() {
  core::HostObject* scene = hostOf(initScene_);
  if (!scene) return;
  if (typeUI_ == MAP) {
    engine::Node* ground = nodeOf(scene->member("m_groundLayer"));
    engine::Node* marker = ground ? nodeOf(ground->member("sprPlayer")) : nullptr;
    if (!marker) return;
    const core::Value current = scene->member("m_curViewPort");
    // The present view port is copied and its pos replaced, so its other settings carry over and
    // the scene's own table is not written to.
    auto view = core::Table::make();
    if (current.isTable())
      current.asTable().forEach([&](const core::Value& k, const core::Value& v) { view->set(k, v); });
    view->set(core::Value("pos"),
              core::Value(core::Table::map({{core::Value("x"), core::Value(marker->getPosition().x)},
                                            {core::Value("y"), core::Value(marker->getPosition().y)}})));
    scene->call("MoveCameraViewPort", core::Args(std::vector<core::Value>{core::Value(view)}));
    return;
  }
  if (typeUI_ != CAMPAIGN) return;
  auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  if (!war) return;
  const auto pos = posOf(war->GetCityConfig(war->GetPlayerHomeCityIdNew().numberOr(0)));
  if (!pos) return;
  scene->call("MoveCamera",
              core::Args(std::vector<core::Value>{core::Value(pos->x), core::Value(pos->y), core::Value(true)}));
}

// Redraws what follows from player data. init and the data listeners call it, often several times
// over, so each step sets a state outright and none adds to an earlier one.
void UIMain::onUpdate() {
  auto city = getApp().manager<city::CityMgr>();
  const Switches sw = SwitchesFor(typeUI_);
  // A scene button needs both the right screen and its function opened.
  if (toWar_) toWar_->setVisible(sw.toWar && funcOpen(kFuncDefTransport));
  if (toCity_) toCity_->setVisible(sw.toCity && funcOpen(kFuncDefCity));
  if (outCity_) outCity_->setVisible(sw.outCity && funcOpen(kFuncDefTransport));

  for (Quick& q : quick_) {
    // The country button has no building, so it is treated as having a template; any other button
    // without one is grey.
    const bool hasTmpl = q.func == Func_Country || city->GetBuildingTmplOne("func", q.func).isTable();
    bool grey = !hasTmpl;
    if (hasTmpl) switch (q.func) {
        case Func_Country: grey = !funcOpen(kFuncDefTransport); break;
        case city::CityMgr::BuildingFunc_Tavern: grey = !funcOpen(kFuncDefTavern); break;
        case city::CityMgr::BuildingFunc_Barrack: grey = !funcOpen(kFuncDefBarrack); break;
        case city::CityMgr::BuildingFunc_Blacksmith: grey = !buildingBuilt(q.func); break;
        case city::CityMgr::BuildingFunc_Storage: grey = !buildingBuilt(q.func); break;
        // Hero, Soldier and Team end up here and are not grey once their template exists, which
        // agrees with tapQuick opening them unbuilt.
        default: break;
      }
    q.grey = grey;
    q.button->setColor(grey ? kGrey : kWhite);
    // Lets the tint reach the icon and name inside the cell, not just the cell itself.
    q.button->setCascadeColorEnabled(true);
  }

  setDots(true);
  refreshDiscovery();
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  if (auto p = data.GetPlayerDataOne("player")) {
    // A player who has not chosen a name yet gets the dialog, once.
    if (core::toDisplayText(p->member("name")) == "-") openNaming();
    if (playerName_) playerName_->setString(core::toDisplayText(p->member("name")));
    if (playerLevel_)
      app::ViewUtil::SetSpriteFrameStr(*playerLevel_, core::formatNumber(p->member("level").numberOr(0)), -2);
    if (expRing_) {
      auto profile = getApp().managerIfAny<player::PlayerMgr>();
      // With no player manager or no limit for this level the limit is 0, which ExpRingPercent
      // draws as a full ring.
      const double limit = profile ? profile->GetLevelMaxExp(p->member("level").numberOr(0)).value_or(0) : 0;
      expRing_->setPercentage(static_cast<float>(ExpRingPercent(p->member("exp").numberOr(0), limit)));
    }
  }
  refreshAssemble();
  if (!IsLockActionPoint()) drawActPoint();
}

// Draws the count as text and bar. A forced value comes from AddActionPoint; otherwise the action
// point manager is asked, and the currency where it has no value. With 30 of 120 the text is
// "30/120" and the bar stands at 25.
void UIMain::drawActPoint(std::optional<double> forced) {
  auto act = getApp().manager<actpoint::ActPointMgr>();
  const int code = currency::CURRENCY_TYPE::ActionPt;
  const double n =
      forced ? *forced
             : act->GetCurrentActPoint(code).value_or(getApp().manager<currency::CurrencyManager>()->GetCurrency(code));
  // The ticker comes by each second, so a count already drawn returns before any text or sprite is
  // made.
  if (curActPt_ && *curActPt_ == n) return;
  curActPt_ = n;
  const auto* recover = act->GetRecoverTmpl(code);
  // Without a recovery template the maximum is 0, which leaves the bar empty.
  const double maxPoint = recover ? recover->maxPoint : 0;
  // Built in place: the text keeps its room from one count to the next.
  actText_.clear();
  core::appendNumber(actText_, n);
  actText_ += '/';
  core::appendNumber(actText_, maxPoint);
  if (actPt_) app::ViewUtil::SetSpriteFrameStr(*actPt_, actText_, -2);
  actPercent_ = ActPointPercent(n, maxPoint);
  if (actBar_) actBar_->setPercent(static_cast<float>(*actPercent_));
}

namespace {
// Locks are reckoned in whole seconds. One of 5 s taken at 100.7 runs to 105 and so lasts 4.3 s.
double nowSecond() { return std::floor(app::serverTime()); }
}  // namespace

// Holds back the polled count so that AddActionPoint can step it up itself. Locks are kept by tag,
// and the count stays held until all of them are gone. Each call also takes the present amount
// afresh as the base for the steps.
void UIMain::LockActionPoint(const std::string& tag, double lockTime) {
  if (!actLock_) actLock_.emplace();
  double& expiry = (*actLock_)[tag];
  // The later end wins: a lock up to 105 is not cut short by one of 2 s taken at 101. A new tag
  // starts from 0 and so takes the new end.
  expiry = std::max(expiry, nowSecond() + lockTime);
  auto act = getApp().manager<actpoint::ActPointMgr>();
  const int code = currency::CURRENCY_TYPE::ActionPt;
  lockPoint_ = act->GetCurrentActPoint(code).value_or(getApp().manager<currency::CurrencyManager>()->GetCurrency(code));
}

// Lifts one tag's lock. Nothing is drawn here; the next tick or onUpdate brings the true count
// once no other tag holds it.
void UIMain::UnlockActionPoint(const std::string& tag) {
  if (!actLock_) return;
  actLock_->erase(tag);
  if (actLock_->empty()) actLock_.reset();
}

// Also clears out the locks that have run out, which is why the loop goes on after finding one
// still held. A lock has ended once the clock reaches its end.
bool UIMain::IsLockActionPoint() {
  if (!actLock_) return false;
  const double now = nowSecond();
  bool held = false;
  for (auto it = actLock_->begin(); it != actLock_->end();) {
    if (it->second > now) {
      held = true;
      ++it;
    } else {
      it = actLock_->erase(it);
    }
  }
  return held;
}

// Adds to the count remembered by the lock and draws it at once, locked or not: from 40, two calls
// with 5 show 45 and then 50. Without a lock the next poll puts the manager's count back.
void UIMain::AddActionPoint(double value) {
  lockPoint_ += value;
  drawActPoint(lockPoint_);
  pulseActIcon();
}

// Grows the action point icon to 1.15 of its laid-out scale and lets it shrink back. Calls may
// come in quick succession, so growing and shrinking carry tags by which a later call finds them.
void UIMain::pulseActIcon() {
  engine::Node* icon = bound("iconActPt");
  if (!icon) return;
  if (icon->getActionByTag(kGrowTag)) {
    core::printInfo("scale up action is not done");
    return;
  }
  // A shrink under way is stopped, or it would pull against the new growth.
  icon->stopActionByTag(kShrinkTag);
  const float orig = iconActPtOrigScale_;
  // Icon and scale are captured by value, as the callback at the end of the growth runs after this
  // function has returned.
  auto shrink = [icon, orig] {
    auto a = engine::ScaleTo::create(4.0f / 60, orig);
    a->setTag(kShrinkTag);
    icon->runAction(a);
  };
  // The present size relative to the laid-out one; a scale of 0 counts as 1 to avoid dividing by
  // it.
  const float r = orig != 0 ? icon->getScaleX() / orig : 1;
  // A frame at 60 per second for each 0.05 still to grow: from 1 that is three frames, 0.05 s.
  // From 1.12 it is 0.6 of a frame, too short to show, so the icon shrinks at once.
  const float d = ((1.15f - r) / 0.05f) / 60;
  if (d > 1.0f / 60) {
    auto grow = engine::Sequence::create({engine::ScaleTo::create(d, 1.15f * orig), engine::CallFunc::create(shrink)});
    grow->setTag(kGrowTag);
    icon->runAction(grow);
  } else {
    shrink();
  }
}

// A node's position is relative to its parent, so the parent does the conversion; without a parent
// the position is taken as it stands.
std::optional<engine::Vec2> UIMain::worldPosOf(const engine::Node* n) const {
  if (!n) return std::nullopt;
  return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
}

// Shows the button just when a login manager exists and offers the service; otherwise it is hidden
// and gets no tap.
void UIMain::facebookButton() {
  auto* bt = dynamic_cast<engine::ui::Widget*>(bound("btnFacebook"));
  if (!bt) return;
  auto* login = getApp().managerIfAny<login::LoginManager>().get();
  const bool offered = login && login->OffersFacebook();
  bt->setVisible(offered);
  if (!offered) return;
  onTap(*bt, [this] {
    if (auto* lm = getApp().managerIfAny<login::LoginManager>().get())
      lm->DoPlatformOpt(login::PlatOpt::OptTp_Facebook);
  });
}

std::optional<engine::Vec2> UIMain::GetXPDestPos() const { return worldPosOf(bound("playerIconBg")); }

// The hero button's place in world space, or nothing when the quick bar has no such button.
std::optional<engine::Vec2> UIMain::GetHeroXPDestPos() const {
  for (const Quick& q : quick_)
    if (q.func == city::CityMgr::BuildingFunc_Hero) return worldPosOf(q.button.get());
  return std::nullopt;
}

// Items have the storage button as their place, found in the same way.
std::optional<engine::Vec2> UIMain::GetItemDestPos() const {
  for (const Quick& q : quick_)
    if (q.func == city::CityMgr::BuildingFunc_Storage) return worldPosOf(q.button.get());
  return std::nullopt;
}

// The text as last drawn, empty before the first drawActPoint.
std::string UIMain::actPointText() const { return actText_; }

// Opens what a quick button stands for, or says in a toast why it stays shut. The country goes
// through the war gate, tavern and barrack depend on their function being opened, and the rest on
// their building.
void UIMain::tapQuick(int func) {
  auto city = getApp().manager<city::CityMgr>();
  auto bad = [](const std::string& t) {
    if (app::hasService<app::Toasts>()) app::toasts().show(t, false);
  };
  if (func == Func_Country) {
    if (!funcOpen(kFuncDefTransport)) {
      bad("需要开启世界地图");
      return;
    }
    // From the campaign map the country scene is entered directly, without the gate or the message
    // to the server used below.
    if (typeUI_ == CAMPAIGN) {
      if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene(kCountryScene);
      return;
    }
    wargate::CheckHaveCountry(
        getApp(),
        [this] {
          // The scene is entered from the answer to the message, not right after it is sent.
          auto enter = app::ViewUtil::SafeAckFunc(this, core::function([](core::Args) {
                                                    if (app::hasService<app::SceneEntry>())
                                                      app::sceneEntry().enterScene(kCountryScene);
                                                  }));
          app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_VisitCountryOnce, core::Args{}, true,
                                                     core::Value(enter));
        },
        this);
    return;
  }
  if (func == city::CityMgr::BuildingFunc_Tavern || func == city::CityMgr::BuildingFunc_Barrack) {
    if (!funcOpen(func == city::CityMgr::BuildingFunc_Tavern ? kFuncDefTavern : kFuncDefBarrack)) {
      bad("功能暂未开启");
      return;
    }
    city->OpenFuncView(func);
    return;
  }
  const core::Value tmpl = city->GetBuildingTmplOne("func", func);
  if (!tmpl.isTable()) return;
  // These three open with a template alone, whatever the building's level; others must be built
  // first.
  const bool opensUnbuilt = func == city::CityMgr::BuildingFunc_Hero || func == city::CityMgr::BuildingFunc_Soldier ||
                            func == city::CityMgr::BuildingFunc_Team;
  if (opensUnbuilt || buildingBuilt(func)) {
    city->OpenFuncView(func);
    return;
  }
  std::string text = "{1}尚未建造";
  // The placeholder is part of the literal above, so find always succeeds; a text without it would
  // make replace throw.
  text.replace(text.find("{1}"), 3, core::toDisplayText(tmpl.asTable().get("name")));
  bad(text);
}

// The world is entered from the gate's callback and not directly, so the country check comes
// first.
void UIMain::onWarButton() {
  wargate::CheckHaveCountry(
      getApp(), [this] { wargate::doEnterWorld(getApp(), this); }, this);
}

void UIMain::onOutCity() {
  // A map the world map cannot show is no way out: the city stays.
  core::Ref<MapManager> maps = getApp().managerIfAny<MapManager>();
  // Without a map manager there is nothing to ask, and the scene is entered.
  if (maps && !maps->canShowMap()) return;
  // Cleared before the scene changes, so the city manager carries no old background information
  // out of the city.
  getApp().manager<city::CityMgr>()->lastBgInfo = {};
  if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene("worldmap.mapscene");
}

// Views are created by name, so this has to run before the HUD is first asked for.
void registerUIMain() { app::registerView<UIMain>(UIMain::kViewName); }

}  // namespace worldmap
