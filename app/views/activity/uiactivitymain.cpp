/*
 * Builds the event window's tab list from player data and swaps the page shown beside it.
 * UpdateTab collects facts(), lets listTabs turn them into tabs_, and feeds the list, whose rows
 * lead back to their record through tabAt. A touch goes through SwitchTab, which replaces page_
 * and remembers the tab left behind so that BackToPreTab can return to it. A data change runs only
 * UpdateTab, so the open page is not recreated. The free functions on sign-in days, drop windows,
 * dinner and reward flights hold no window state and can be called from elsewhere.
 */
#include "app/views/activity/uiactivitymain.hpp"
#include "app/views/activity/pagelist.hpp"

#include <cmath>
#include <cstdint>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/activity/activitymgr.hpp"
#include "app/models/login/loginmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/worldmap/scene/treasure.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/layout.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace activity {

namespace nb = app::nodebits;

namespace {

constexpr double kAimFunc = 5;  // the seven-day aims' function id

using Mirror = playerdata::PlayerDataMgr;

// Asks the class registered for a page whether its tab should be listed or, with dot set, carry a
// dot. A page without a registered class, or with that test left empty, answers false.
bool classTest(const std::string& view, bool dot) {
  const app::Tab::PageClass* cls = app::Tab::pageClass(view);
  if (!cls) return false;
  const auto& fn = dot ? cls->IsHaveDot : cls->IsShowing;
  return fn && fn();
}

// Counts the entries from key 1 up to the first missing one, so a table with days 1, 2, 3 and 5
// counts as 3. Anything that is not a table gives 0.
std::size_t signDays(const core::Value& days) {
  std::size_t n = 0;
  while (days.isTable() && !days.asTable().get(static_cast<double>(n + 1)).isNil()) ++n;
  return n;
}

// The whole hour of the day: 45000 seconds after midnight is 12.5 hours and gives 12.
double hourOf(double t) { return std::floor(app::TimeUtil::GetYMDT(t).secondsSinceMidnight / 3600); }

// The chosen tab's plate: two thirds of its colour's luma, a grey that
// reads darker than the others.
engine::Color3B dimmed(engine::Color3B c) {
  // The weights add up to 1000, so dividing by 3000 after doubling leaves two thirds. White gives
  // 255000 * 2 / 3000 = 170, the largest possible result, so the cast to eight bits can't
  // overflow. The colour (200, 100, 50) gives 82.
  const auto v = static_cast<std::uint8_t>((299 * c.r + 587 * c.g + 114 * c.b) * 2 / 3000);
  return {v, v, v};
}

// The table form of a tab for the list. Its "index" is what tabAt later uses to find the full
// record again, so it has to match the tab's position in tabs_, counted from 1.
core::Value tabRow(const TabRecord& t) {
  auto row = core::Table::map({{core::Value("index"), core::Value(t.page.index)},
                               {core::Value("name"), core::Value(t.page.name)},
                               {core::Value("acname"), core::Value(t.page.acname)},
                               {core::Value("pageview"), core::Value(t.page.pageview)}});
  if (t.reDataId) row->set("reDataId", *t.reDataId);
  return core::Value(row);
}

}  // namespace

// A time of 0 stands for never signed and is ruled out before the days are compared.
bool signedToday(double lastSignTime, double now) { return lastSignTime != 0 && app::sameServerDay(lastSignTime, now); }

std::vector<DropWindow> dropWindows(const std::vector<core::Value>& rows) {
  std::vector<DropWindow> out;
  for (const core::Value& r : rows)
    out.push_back({app::numberField(r, "actpoint"), app::numberField(r, "from"), app::numberField(r, "to")});
  return out;
}

// Finds the window from the current hour, the server time and the time of the player's last take;
// an empty result means there is nothing to take now.
std::optional<std::size_t> openDropWindowNow(app::MyApp& app) {
  auto acts = app.manager<ActivityManager>();
  auto p = app.manager<Mirror>()->GetPlayerDataOne("player");
  const double now = app::serverTime();
  return openDropWindow(dropWindows(acts->actTimeDropAry), hourOf(now), now, app::numberField(p, "acpointGetTime"));
}

bool dinnerFoodTakeable(app::MyApp& app) {
  auto acts = app.manager<ActivityManager>();
  auto row = app.manager<Mirror>()->GetPlayerDataOne("activitydinner");
  return foodTakeable(static_cast<bool>(row), acts->ReturnHasDinnerTime(),
                      app::numberField(acts->activitydinnerTmpl, "gettimes"), app::numberField(row, "times"),
                      acts->dinnerTimes);
}

// Returns a reference to one function shared by the whole program, so assigning to the result
// replaces the flight for every later flyReward call, and assigning an empty function brings back
// the default.
std::function<void(const FlyDrop&, engine::Node*)>& rewardFlight() {
  static std::function<void(const FlyDrop&, engine::Node*)> flight;
  return flight;
}

void flyReward(const FlyDrop& drop, engine::Node* from) {
  if (rewardFlight()) return rewardFlight()(drop, from);
  worldmap::Treasure::AnimaTreasure({drop.type, drop.param, drop.amount}, from);
}

void UIActivityMainTab::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  // The list takes the touch; the button only shows the selection.
  if (auto* bt = nb::boundAs<engine::ui::Button>(*this, "btnTab")) bt->setTouchEnabled(false);
  // The colour is saved before any dimming. onUpdate starts from this saved value each time;
  // dimming the current colour instead would darken the plate further on every redraw, white going
  // to 170 and then to 113.
  if (engine::ui::Layout* p = plate()) plateColour_ = p->getBackGroundColor();
}

engine::ui::Layout* UIActivityMainTab::plate() {
  engine::Node* bt = nb::bound(*this, "btnTab");
  // Null when the button or its "plate" child is missing, or when the child is not a Layout; both
  // callers then skip the colouring.
  return bt ? dynamic_cast<engine::ui::Layout*>(bt->getChildByName("plate")) : nullptr;
}

std::string UIActivityMainTab::label(app::MyApp& app, const TabRecord& tab) {
  if (!tab.reDataId) return app::Localization::GetDescText(tab.page.name);
  // A recharge tab is named from the calendar; empty once its record is
  // gone or its activity has no row.
  auto record = app.manager<Mirror>()->GetPlayerData("recharge", *tab.reDataId);
  if (!record) return {};
  const auto name =
      app.manager<ActivityManager>()->GetRechargeList(app::numberField(record, "gropId"), *tab.reDataId).name;
  return name ? app::Localization::GetDescText(*name) : std::string();
}

void UIActivityMainTab::onUpdate(const TabRecord& tab, int selected, bool dot) {
  nb::setText(nb::bound(*this, "activityName"), label(getApp(), tab));
  nb::show(*this, "dotAcitiviy", dot);
  if (auto* bt = nb::boundAs<engine::ui::Button>(*this, "btnTab")) {
    // The chosen tab's button is disabled and loses its bright look, the others get both back.
    // Both cases are set each time because the same cell is redrawn when the selection moves.
    const bool on = static_cast<int>(tab.page.index) == selected;
    bt->setEnabled(!on);
    bt->setBright(!on);
  }
  // The button's dim look leaves its children alone, and the plate is what
  // shows: the chosen tab's plate takes the grey of its colour.
  if (engine::ui::Layout* p = plate()) {
    const bool on = static_cast<int>(tab.page.index) == selected;
    p->setBackGroundColor(on ? dimmed(plateColour_) : plateColour_);
  }
}

// Maps a page's acname to the layout node that holds it. An unknown name gives null, and SwitchTab
// then shows no page, so a new kind of page needs an entry here.
const char* UIActivityMain::containerOf(const std::string& acname) {
  static const std::map<std::string, const char*> kContainers = {
      {"sign", "nodeSign"},         {"firstblood", "nodeFirstblood"},
      {"dinner", "nodedinner"},     {"dailysell", "nodeMain"},
      {"aim", "nodeAim"},           {"growup", "nodegrowup"},
      {"card", "nodecard"},         {"code", "nodeCode"},
      {"notice", "nodenotice"},     {"recharge", "nodeRecharge"},
      {"bigwheel", "nodeBigwheel"}, {"jingdongcard", "nodeJingdongcard"}};
  auto it = kContainers.find(acname);
  return it == kContainers.end() ? nullptr : it->second;
}

void UIActivityMain::onCreate(core::Args args) {
  const core::Value& p = core::arg(args, 0);
  // The arguments shift with the first one: if it is a node, it is the parent and the page name
  // comes second; otherwise the first argument is itself taken as the page name.
  parent_ = dynamic_cast<engine::Node*>(p.isHost() ? &p.asHost() : nullptr);
  // Callers that name only the page open it over the running scene.
  const core::Value& page = parent_ ? core::arg(args, 1) : p;
  if (!parent_) parent_ = engine::Director::instance().getRunningScene();
  if (!parent_) core::raise("UIActivityMain: no parent and no running scene");
  if (page.isText()) acname_ = std::string(page.asText());
  app::ViewUtil::BindComponent(*this);
  nb::onClick(nb::bound(*this, "btnClose"), [this] { closeView(); });

  // The first callback draws a cell, the second handles a touch. Both read the window's fields
  // when they run, so reloadData is enough to show a new selection.
  list_ = pageList(
      *this, "scrollViewTab", {kCellWidth, 500}, UIActivityMainTab::kViewName, kCellWidth, kCellHeight,
      [this](engine::Node& cell, const core::Value& row, int) {
        auto* tab = dynamic_cast<UIActivityMainTab*>(&cell);
        const TabRecord* t = tabAt(row);
        if (tab && t) tab->onUpdate(*t, selIndex_, TabHasDot(*t));
      },
      [this](const core::Value& row, int, engine::Node&) {
        const TabRecord* t = tabAt(row);
        if (!t) return;
        // A copy, because tabAt returns a pointer into tabs_ and any UpdateTab replaces that
        // vector.
        const TabRecord tab = *t;
        SwitchTab(tab);
        selIndex_ = static_cast<int>(tab.page.index);
        // Comes after selIndex_ is set, since the cells compare their own index with it while
        // being redrawn.
        list_->reloadData();
      });

  // Has to come before the first SwitchTab: it fills tabs_ and turns the requested page name into
  // selIndex_.
  UpdateTab();
  app::ViewUtil::ListenPlayerDataChange(
      this, {"task", "sign", "dailysell", "paygrowplan", "payinfo", "player", "bigwheel", "recharge", "activitydinner"},
      [this](const core::Value&, const core::Value&) { UpdateTab(); });
  // The range check covers an empty list, where selIndex_ may still be 1 but there is no tab to
  // open.
  if (selIndex_ >= 1 && static_cast<std::size_t>(selIndex_) <= tabs_.size()) SwitchTab(tabs_[selIndex_ - 1]);
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Gathers what listTabs needs into one plain struct, so the listing rules don't have to reach into
// the managers. For records that may be absent, a separate flag such as haveAim tells a missing
// record from one whose fields are 0.
TabFacts UIActivityMain::facts() const {
  auto& app = const_cast<UIActivityMain*>(this)->getApp();
  auto acts = app.manager<ActivityManager>();
  auto& data = *app.manager<Mirror>();
  TabFacts f;
  f.now = app::serverTime();
  auto sign = data.GetPlayerDataOne("sign");
  f.signAmount = app::numberField(sign, "amount");
  f.signDays = signDays(acts->m_tSignTemplate());
  auto first = data.GetPlayerDataOne("firstpay");
  f.haveFirstPay = static_cast<bool>(first);
  f.firstPayAmount = app::numberField(first, "amount");
  f.aimFuncOpen = app::isFuncOpen(kAimFunc);
  auto aim = data.GetPlayerDataOne("aimTask");
  f.haveAim = static_cast<bool>(aim);
  f.aimEndTime = app::numberField(aim, "endTime");
  f.aimTmplId = app::numberField(aim, "tmplId");
  f.growTiers = acts->GetGrowupPlanlist().size();
  f.growTaken = app::numberField(data.GetPlayerDataOne("paygrowplan"), "taken");
  // An unset flag counts as false.
  f.isExamine = app.manager<login::LoginManager>()->isExamine.value_or(false);
  data.GetPlayerDataAll("recharge")->forEach([&](const core::Value&, const core::Value& r) {
    // Entries that are not host objects are skipped, and a member that is not a number is read as
    // 0.
    if (!r.isHost()) return;
    auto& h = const_cast<core::HostObject&>(r.asHost());
    f.recharge.push_back(
        {h.member("dataId").numberOr(0), h.member("actId").numberOr(0), h.member("endTime").numberOr(0)});
  });
  f.classShowing = [](const std::string& view) { return classTest(view, false); };
  // Tab pages are named without the catalog's prefix: "activity.uiactivitynotice" is looked up as
  // "app.views.activity.uiactivitynotice".
  f.haveView = [](const std::string& view) { return app::ModuleCatalog::instance().hasView("app.views." + view); };
  return f;
}

// Row index 1 is tabs_[0]. An index that doesn't fit the list gives null, which callers must
// check; the pointer holds only until tabs_ is next replaced.
const TabRecord* UIActivityMain::tabAt(const core::Value& row) const {
  const std::optional<std::size_t> pos = core::wholeIn<std::size_t>(app::numberField(row, "index"), {1, tabs_.size()});
  return pos ? &tabs_[*pos - 1] : nullptr;
}

std::vector<core::Value> UIActivityMain::rows() const {
  std::vector<core::Value> out;
  for (const TabRecord& t : tabs_) out.push_back(tabRow(t));
  return out;
}

void UIActivityMain::UpdateTab() {
  tabs_ = listTabs(getApp().manager<ActivityManager>()->GetActivityList(), facts());
  // The requested page name is applied on the first build only. Later rebuilds leave selIndex_
  // alone, so a data change doesn't throw the player back to the page the window was opened with.
  if (!built_) {
    built_ = true;
    if (acname_) selIndex_ = tabPosition(tabs_, *acname_);
  }
  app::TableViewUtil::UpdateData(*list_, rows());
  // Each rebuild resets the scroll position; the minimum offset is read after the new rows are in.
  list_->setContentOffset({0, list_->minContainerOffset().y});
}

bool UIActivityMain::TabHasDot(const TabRecord& tab) const {
  auto& app = const_cast<UIActivityMain*>(this)->getApp();
  auto acts = app.manager<ActivityManager>();
  auto& data = *app.manager<Mirror>();
  const double now = app::serverTime();
  const std::string& a = tab.page.acname;
  if (a == "sign") {
    auto sign = data.GetPlayerDataOne("sign");
    // The amount is the number of days signed so far, so n + 1 is the day up next: with 4 signed,
    // day 5 is tested.
    const double n = app::numberField(sign, "amount");
    return signHighlight(n + 1, n, signDays(acts->m_tSignTemplate()),
                         signedToday(app::numberField(sign, "lastSignTime"), now));
  }
  if (a == "firstblood") {
    auto first = data.GetPlayerDataOne("firstpay");
    // Lit once the player has paid something while the first-pay record is missing or its amount
    // is still 0.
    return app::numberField(data.GetPlayerDataOne("player"), "payment") > 0 &&
           (!first || app::numberField(first, "amount") == 0);
  }
  if (a == "dinner") return openDropWindowNow(app).has_value() || dinnerFoodTakeable(app);
  if (a == "aim") {
    auto aim = data.GetPlayerDataOne("aimTask");
    core::Ref<task::TaskMgr> tasks = app.managerIfAny<task::TaskMgr>();
    for (double id : acts->GetTaskList(aim ? app::numberField(aim, "tmplId", 1) : 1)) {
      core::Table filter;
      filter.set("tmplId", id);
      auto row = data.GetPlayerDataOne("task", &filter);
      if (!row) continue;
      const double target = tasks ? app::numberField(tasks->GetTaskTmpl(id), "value") : 0;
      const double value = app::numberField(row, "value");
      // A value of -1 counts as reached whatever the target. Otherwise value must be at least
      // target: 3 of 5 stays dark, 5 of 5 lights up, provided completeTmplId is not 0. Without a
      // task manager the target is 0.
      if ((value == -1 || value >= target) && app::numberField(row, "completeTmplId") != 0) return true;
    }
    return false;
  }
  if (a == "growup") {
    auto plan = data.GetPlayerDataOne("paygrowplan");
    if (!plan) return false;
    const auto taken = core::wholeOr<std::int64_t>(std::floor(app::numberField(plan, "taken")), 0);
    const double level = app::numberField(data.GetPlayerDataOne("player"), "level");
    const auto& tiers = acts->GetGrowupPlanlist();
    // Bit i of taken belongs to tiers[i]. With taken = 5 (binary 101) the first and third tiers
    // are collected, so the second lights the dot if the level is high enough. The limit of 63
    // keeps the shift inside a 64-bit signed number and off its sign bit.
    for (std::size_t i = 0; i < tiers.size() && i < 63; ++i)
      if (app::numberField(tiers[i], "playerLv") <= level && !((taken >> i) & 1)) return true;
    return false;
  }
  if (a == "card") {
    for (const core::Value& t : acts->cardTemplates()) {
      core::Table filter;
      filter.set("tmplId", app::recordField(t, "id"));
      auto row = data.GetPlayerDataOne("paydailyreward", &filter);
      // A card lights the dot while it is still running and its last refresh was not on the
      // current server day.
      if (row && now < app::numberField(row, "endTime") &&
          !app::sameServerDay(app::numberField(row, "refreshTime"), now))
        return true;
    }
    return false;
  }
  if (a == "notice" || a == "bigwheel" || a == "jingdongcard") return classTest(tab.page.pageview, true);
  if (a == "recharge" && tab.reDataId) {
    auto record = data.GetPlayerData("recharge", *tab.reDataId);
    // A tab can outlive its recharge record until the next rebuild; it then has no dot.
    if (!record) return false;
    return acts->HaveRechargeRewardGet(record, &acts->GetRechargeList(app::numberField(record, "gropId")).tiers);
  }
  // "code": never.
  return false;
}

void UIActivityMain::SwitchTab(const TabRecord& tab) {
  // Touching the open tab again must not change previous_, or BackToPreTab would lead back to the
  // same tab. The page itself is still recreated below.
  if (!current_ || !current_->sameTab(tab)) {
    previous_ = current_;
    current_ = tab;
  }
  if (page_) {
    page_->removeFromParent();
    // Cleared before the early return below, so page_ never points to a page that was taken off
    // the window.
    page_ = nullptr;
  }
  const char* container = containerOf(tab.page.acname);
  engine::Node* box = container ? nb::bound(*this, container) : nullptr;
  if (!box) return;
  std::vector<core::Value> args;
  // Only recharge tabs carry a record id; it tells the page which record to show. Other pages are
  // created without arguments.
  if (tab.reDataId) args.emplace_back(*tab.reDataId);
  page_ = getApp().createView(tab.page.pageview, core::Args(args.data(), args.size()));
  if (page_) box->addChild(page_);
}

void UIActivityMain::BackToPreTab() {
  if (!previous_) return;
  // The copy is needed because SwitchTab overwrites previous_ with current_ before it reads its
  // argument; passing *previous_ directly would make it store the tab being left. After going from
  // A to B, the first call returns to A and a second one goes to B again.
  const TabRecord back = *previous_;
  selIndex_ = static_cast<int>(back.page.index);
  SwitchTab(back);
}

// Passes the same parent the window was opened with in onCreate.
void UIActivityMain::closeView() { app::SecondaryView::CloseSecondaryView(parent_, this); }

void registerUIActivityMain() {
  app::registerView<UIActivityMain>(UIActivityMain::kViewName);
  app::registerView<UIActivityMainTab>(UIActivityMainTab::kViewName);
}

}  // namespace activity
