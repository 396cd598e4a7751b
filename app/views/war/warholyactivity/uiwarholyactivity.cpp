/*
 * Shows the holy activity: a count-down while it is closed, and rules or a ranking while it is
 * open, with rewards by rank. onUpdate picks the state from the holy-city records; when open it
 * draws the remembered ranking at once and then calls request, whose reply stores a new list and
 * draws it again. The list and the player's rank live in a memory shared by all windows of this
 * kind, so a reopened window has rows before the server answers. refreshReward colours the
 * player's own rank band from that memory, and a button opens and closes a mini-map over the
 * window.
 */
#include "app/views/war/warholyactivity/uiwarholyactivity.hpp"

#include <algorithm>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/logicglobaldef.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "engine/director.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/table_view.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::holyactivity {

using namespace app::nodebits;
using ShownRank = campaignmap::HolyActiviryMgr::ShownRank;

namespace {

constexpr double kDay = 86400;
const engine::Color3B kOwnBand{255, 255, 0};
const engine::Color3B kOtherBand{70, 224, 228};

// Puts back both shared values, so a remembered ranking does not outlive a reset of the app's
// statics.
void resetShared() {
  holyStartHour() = campaignmap::LogicGlobalDef::War_ActivityHolyStartHour;
  holyMemory() = HolyMemory{};
}

// Its initializer does the work at program start: it sets the shared values once and lists the
// function for later resets.
[[maybe_unused]] const bool kResetListed = [] {
  resetShared();
  return app::addStaticReset("UIWarholyActivity", &resetShared);
}();

void localString(engine::Node* label, std::vector<core::Value> values) {
  if (label) app::ViewUtil::SetLocalString(label, core::Args(values.data(), values.size()));
}

// The last band is open-ended whatever its upper end, so that test comes first: {101, 200} as last
// gives 101+, {1, 1} gives 1 and {2, 3} gives 2-3.
std::string bandText(const std::pair<double, double>& band, bool last) {
  if (last) return core::formatNumber(band.first) + "+";
  if (band.first == band.second) return core::formatNumber(band.first);
  return core::formatNumber(band.first) + "-" + core::formatNumber(band.second);
}

// A rank is either a number, tested with both ends included, or a text such as 101+, which fits
// only the band that starts at 101. An unknown rank fits no band.
bool ownBand(const ShownRank& own, const std::pair<double, double>& band) {
  if (const auto* text = std::get_if<std::string>(&own)) return *text == core::formatNumber(band.first) + "+";
  if (const auto* rank = std::get_if<double>(&own)) return *rank >= band.first && *rank <= band.second;
  return false;
}

// A layout panel keeps its background colour apart from its node colour, so it needs its own call;
// a null node is left alone.
void tint(engine::Node* bg, const engine::Color3B& c) {
  if (auto* panel = dynamic_cast<engine::ui::Layout*>(bg))
    panel->setBackGroundColor(c);
  else if (bg)
    bg->setColor(c);
}

}  // namespace

// Returns a reference, so the reset writes the hour through the same function that readers use.
double& holyStartHour() {
  static double hour = 0;
  return hour;
}

HolyMemory& holyMemory() {
  static HolyMemory memory;
  return memory;
}

// With midnight 0 and hour 20 the start is 72000: now = 71999 gives 72000, while now = 72000 gives
// 158400, the next day.
double nextHolyStart(double now, double midnight, double startHour) {
  const double start = midnight + startHour * 3600;
  // The start second itself is over: a count-down to it would end at once,
  // over and over.
  return start <= now ? start + kDay : start;
}

// ---- ranking cell

void UIWarholyActivityNode::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

// The rank goes through display text and not number formatting, because refreshRank may add a row
// whose rank is a text such as 101+.
void UIWarholyActivityNode::onUpdate(const core::Value& row) {
  setText(bound(*this, "rank"), core::toDisplayText(app::recordField(row, "rank")));
  setText(bound(*this, "name"), core::toDisplayText(app::recordField(row, "name")));
  setText(bound(*this, "score"), core::toDisplayText(app::recordField(row, "score")));
}

// ---- window

void UIWarholyActivity::onCreate(core::Args args) {
  engine::Node* parent = parentArg(args);
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btClose"), [this] { closePopup(*this); });
  if (engine::Node* area = bound(*this, "tableView")) {
    const engine::Size size = area->getContentSize();
    // The cell source captures the app and not the window, as cells are created by view name
    // alone.
    app::MyApp& app = getApp();
    list_ = app::TableViewUtil::CreateTableView(
        size.width, size.height, app::CellViewSource([&app]() -> core::Ref<engine::Node> {
          return app.createView(UIWarholyActivityNode::kViewName);
        }),
        size.width, kRowHeight, {}, [](engine::Node& cell, const core::Value& row, int) {
          // The list hands over plain nodes, so a cell is filled only if it really is a ranking
          // node.
          if (auto* node = dynamic_cast<UIWarholyActivityNode*>(&cell)) node->onUpdate(row);
        });
    list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
    list_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
    area->addChild(list_);
  }
  if (parent) {
    // An empty node at the screen's centre that carries the mini-map popup. It is a child of the
    // parent, not of this window, at z order 100. Without a parent there is no holder and no
    // mini-map.
    holder_ = engine::Node::create();
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    holder_->setPosition(screen.width / 2, screen.height / 2);
    parent->addChild(holder_, 100);
  }
  onClick(bound(*this, "btGotomap"), [this] { toggleMiniMap(); });
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"holyActivity", "holycity"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
  refreshReward();
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

// Opens the mini-map, or closes it when it is open; miniMap_ being set is what tells the two
// apart.
void UIWarholyActivity::toggleMiniMap() {
  if (miniMap_) {
    miniMap_->removeFromParent();
    // Cleared along with the removal, or the next press would try to close a map already gone.
    miniMap_ = nullptr;
    return;
  }
  if (!holder_) return;
  // Stays nil when the map scene or its view is not found; the mini-map is created all the same.
  core::Value mapView;
  if (std::optional<app::ViewUtil::SceneView> scene = app::ViewUtil::FindSceneView(kMapScene); scene && scene->view)
    mapView = scene->view->member("mapView");
  // Given to the mini-map so that closing it from within also comes through here and miniMap_ is
  // cleared.
  const core::Value closer(app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args) {
                                                        toggleMiniMap();
                                                        return core::Value();
                                                      }),
                                                      true));
  const core::Value a[] = {mapView, closer};
  miniMap_ = getApp().createView(kMiniMap, core::Args(a, 2));
  // A popup over the window as any other: its dim layer sets the window
  // back, so the map does not read as lying over the window's texts.
  if (miniMap_) app::SecondaryView::OpenSecondaryView(holder_.get(), miniMap_);
}

// Runs at opening, on record changes, at the count-down's end and on each press of the rule
// button, so it sets the visibility of both states' nodes every time.
void UIWarholyActivity::onUpdate() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // The activity counts as open as long as at least one holy-city record exists; the clock plays
  // no part in it.
  running_ = data.GetPlayerDataAll("holycity")->size() > 0;
  localString(bound(*this, "lbStartHour"), {core::Value(holyStartHour())});
  show(bound(*this, "btGotomap"), running_);
  show(bound(*this, "btRule"), running_);
  show(bound(*this, "lbstarttime"), !running_);
  show(bound(*this, "lbstarttimeDesc"), !running_);
  show(bound(*this, "lbWatchRank"), false);
  show(bound(*this, "lbWatchRule"), false);
  if (running_) {
    // The value 2 stands for the ranking page and anything else for the rules. The button's text
    // names the other page: lbWatchRank shows while the rules are open.
    const bool rules = watchingRule_ != 2;
    show(bound(*this, "ndOpenInfo"), rules);
    show(bound(*this, "ndLeft"), !rules);
    show(bound(*this, rules ? "lbWatchRank" : "lbWatchRule"), true);
    // Drawn first from the remembered list, so the page is not empty while the request is on its
    // way.
    refreshRank();
    request();
  } else {
    // While closed the rules show whatever page was picked; watchingRule_ is not touched, so the
    // pick holds when the activity opens.
    show(bound(*this, "ndOpenInfo"), true);
    show(bound(*this, "ndLeft"), false);
    const double now = serverNow();
    next_ = nextHolyStart(now, midnightOf(now), holyStartHour());
    if (engine::Node* label = bound(*this, "lbstarttime"))
      app::TimeUtil::SetTimeCountDown(*label, {}, *next_, [this] { onUpdate(); });
  }
  onClick(bound(*this, "btRule"), [this] {
    watchingRule_ = watchingRule_ == 2 ? 1 : 2;
    onUpdate();
  });
}

// Asks the manager for the current ranking; without a manager nothing is asked and the remembered
// list stays.
void UIWarholyActivity::request() {
  auto holy = getApp().managerIfAny<campaignmap::HolyActiviryMgr>();
  if (!holy) return;
  core::Ref<core::Callable> reply =
      app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                   const core::Value& got = core::arg(a, 0);
                                   // An answer without a list keeps the last good ranking on
                                   // screen.
                                   if (!got.isTable()) return core::Value();
                                   // A copy: the own row is ours, not the manager's.
                                   auto list = core::Table::make();
                                   for (double i = 1; !got.asTable().get(core::Value(i)).isNil(); ++i)
                                     list->push(got.asTable().get(core::Value(i)));
                                   holyMemory().list = list;
                                   refreshRank();
                                   auto mgr = getApp().managerIfAny<campaignmap::HolyActiviryMgr>();
                                   holyMemory().ownRank = mgr ? mgr->GetPlayerRank().first : ShownRank{};
                                   // Only a known rank redraws the rewards, since the colour of
                                   // the player's own band depends on it.
                                   if (!std::holds_alternative<std::monostate>(holyMemory().ownRank)) refreshReward();
                                   return core::Value();
                                 }));
  // The manager's callback holds the wrapped reply and not this window.
  holy->ReqCurrentRank([reply](const core::Ref<core::Table>& list) {
    const core::Value v(list);
    reply->call(core::Args(&v, 1));
  });
}

// Draws the remembered list and scrolls to the player. A scoring player missing from the list is
// added at its end; the added row carries the player's id, so the next call finds it and adds no
// second one.
void UIWarholyActivity::refreshRank() {
  HolyMemory& memory = holyMemory();
  if (!memory.list) return;
  auto holy = getApp().managerIfAny<campaignmap::HolyActiviryMgr>();
  const std::optional<campaignmap::HolyActiviryMgr::RewardList> rewards = holy ? holy->GetRewardList() : std::nullopt;
  core::Ref<core::HostObject> own =
      playerdata::ownRecord(*getApp().manager<playerdata::PlayerDataMgr>(), "holyActivity", "warPlayerId");
  std::optional<std::size_t> position;
  // A player without a record or with a score of 0 gets no row and no scrolling.
  if (own && app::numberField(own, "score") != 0) {
    const double me = app::numberField(own, "warPlayerId");
    const std::size_t n = memory.list->size();
    // Table positions start at 1, and the search stops at the first match.
    for (std::size_t k = 1; k <= n && !position; ++k)
      if (app::numberField(memory.list->get(core::Value(static_cast<double>(k))), "playerId") == me) position = k;
    // Without a reward configuration there is no N to write N+ with.
    if (!position && rewards) {
      memory.list->push(core::Value(
          core::Table::map({{core::Value("playerId"), core::Value(me)},
                            {core::Value("name"), app::recordField(core::Value(own), "warPlayerName")},
                            {core::Value("score"), core::Value(app::numberField(own, "score"))},
                            {core::Value("rank"), core::Value(core::formatNumber(rewards->lastStart) + "+")}})));
      position = memory.list->size();
    }
  }
  // The shared list is completed above even when this window has no table to draw it in.
  if (!list_) return;
  std::vector<core::Value> rows;
  for (std::size_t k = 1; k <= memory.list->size(); ++k)
    rows.push_back(memory.list->get(core::Value(static_cast<double>(k))));
  app::TableViewUtil::UpdateData(*list_, std::move(rows));
  const engine::Vec2 top = list_->getMinContainerOffset();
  float down = 0;
  // The distance that brings the player's row to the lower edge of the view. If rows were 40 high
  // and the view 300, row 12 would need 480 - 300 = 180, while row 5 ends at 200 and needs no
  // scrolling.
  if (position) down = std::max(0.0f, kRowHeight * static_cast<float>(*position) - list_->getContentSize().height);
  // The minimum offset shows the top of the list and larger values lie further down; 0 is the
  // list's end, so the sum is capped there. With 20 such rows the top is 300 - 800 = -500, and
  // scrolling by 180 gives -320.
  list_->setInnerContainerPosition({top.x, std::min(0.0f, top.y + down)});
}

// The reverse of the sum in refreshRank: a container at -320 with its top at -500 is scrolled down
// by 180. Without a table it is 0.
float UIWarholyActivity::scrolledDown() const {
  if (!list_) return 0;
  return list_->getInnerContainerPosition().y - list_->getMinContainerOffset().y;
}

void UIWarholyActivity::refreshReward() {
  auto holy = getApp().managerIfAny<campaignmap::HolyActiviryMgr>();
  const std::optional<campaignmap::HolyActiviryMgr::RewardList> rewards = holy ? holy->GetRewardList() : std::nullopt;
  // Without a reward configuration the panels keep what the layout gave them.
  if (!rewards) return;
  auto drops = getApp().managerIfAny<drop::DropManager>();
  const std::vector<engine::Node*> panels = boundList(*this, "rewardDesc");
  // Panels and brackets may differ in number, so only pairs present on both sides are drawn.
  const std::size_t bands = std::min(panels.size(), rewards->brackets.size());
  for (std::size_t i = 0; i < bands; ++i) {
    engine::Node* panel = panels[i];
    if (!panel) continue;
    const auto& band = rewards->brackets[i];
    // Last is judged by the brackets, not by the panels: with fewer panels than brackets, the
    // final panel still shows a closed range.
    setText(bound(*panel, "lbRightRank"), bandText(band, i + 1 == rewards->brackets.size()));
    tint(bound(*panel, "bg"), ownBand(holyMemory().ownRank, band) ? kOwnBand : kOtherBand);
    const std::vector<engine::Node*> slots = boundList(*panel, "comReward");
    // Both branches yield a temporary, which the reference keeps alive for the loop body; a
    // bracket without a tier row gets an empty one and fills no slot.
    const std::vector<core::Value>& row = i < rewards->tiers.size() ? rewards->tiers[i] : std::vector<core::Value>{};
    for (std::size_t j = 0; j < slots.size() && j < row.size(); ++j) {
      const std::vector<drop::Drop> list = rewardsOf(app::recordField(row[j], "dropList"));
      if (list.empty() || !slots[j] || !drops) continue;
      // A slot has room for one reward, so only the first drop of its list is shown.
      drops->SetDrop(list.front(), bound(*slots[j], "ndIcon"), boundText(*slots[j], "lbAmt"),
                     boundText(*slots[j], "lbName"), nullptr);
    }
  }
  std::vector<core::Value> counts;
  const std::vector<engine::Node*> titles = boundList(*this, "titleAmount");
  for (std::size_t i = 0; i < rewards->cityNums.size(); ++i) {
    // Every city number goes into the description's values, including those that have no title
    // node of their own.
    counts.emplace_back(rewards->cityNums[i]);
    if (i < titles.size()) localString(titles[i], {core::Value(rewards->cityNums[i])});
  }
  // A title without a column would show its bare template.
  for (std::size_t i = rewards->cityNums.size(); i < titles.size(); ++i) show(titles[i], false);
  localString(bound(*this, "lbTitleDesc"), counts);
}

// The cell needs registering as well, because the ranking table creates its rows by that view
// name.
void registerUIWarholyActivity() {
  app::registerView<UIWarholyActivity>(UIWarholyActivity::kViewName);
  app::registerView<UIWarholyActivityNode>(UIWarholyActivityNode::kViewName);
}

}  // namespace war::holyactivity
