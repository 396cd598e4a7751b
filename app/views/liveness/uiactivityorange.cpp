/*
 * Runs the limited hero event page: its times, two heroes earned by a number of draws, the reward
 * tiers and the ranking. eventOf gathers the event from player data, season and tables whenever it
 * is needed, and both the page and the static checks for the tab use it. Opening the page sends a
 * 1 to the server and closing it sends a 0. The ranking arrives as a push, is stored in a state
 * that outlives the page, and is drawn by refreshRankData if a page is open. Player data changes
 * redraw the page through onUpdate.
 */
#include "app/views/liveness/uiactivityorange.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tab.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/logicglobaldef.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/loading_bar.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "native/qelnetmsg.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/myapp.hpp"

namespace liveness {

using namespace app::nodebits;

namespace {

const core::LogDomain kLog("limitedhero");
// More ranks than any ranking holds: the push is not one.
constexpr int kMostRanks = 100000;

// Kept for the app's life: the last ranking, the open page, the handler.
struct OrangeState {
  // Replaced as a whole by each good push and kept when the page closes, so a reopened page shows
  // the last list at once.
  std::vector<LimitedRankRow> ranking;
  // Borrowed, not owned: onCreate sets it and onCleanup must clear it before the page dies.
  UIActivityOrange* open = nullptr;
  bool registered = false;
};

OrangeState& state() {
  static OrangeState s;
  return s;
}

void resetState() {
  // The handler has to go before the state is cleared, because clearing also drops the flag that
  // tells it was registered. A later init can then register again.
  if (state().registered) native::NetWork::instance().UnRegService(native::MSG_TAG::War_WarActivity_LimitHeroReq);
  state() = {};
}

// Exists for its side effect: initialising it puts resetState on the list of static resets.
[[maybe_unused]] const bool kResetListed = app::addStaticReset("UIActivityOrange", &resetState);

double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

core::Value readTable(const std::string& name) { return app::readTableFile(app::gameFileReader(), name); }

// What the event needs, read afresh at every use.
struct LimitedEvent {
  core::Ref<core::HostObject> record;
  // The player's own entry. It may be null even when complete is true, so IsHaveDot checks it
  // separately.
  core::Ref<core::HostObject> player;
  core::Value tmpl;
  // All three stay 0 until both the season and the table row are found.
  double start = 0, end = 0, showEnd = 0;
  core::Value hero1, hero2;
  bool complete = false;  // record, season, table row and both heroes
};

// Fills the event step by step and returns early with what it has, so complete stays false unless
// every step succeeded. Callers may still use single parts of an incomplete event, such as tmpl
// for the reward tiers.
LimitedEvent eventOf(app::MyApp& app) {
  LimitedEvent e;
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  e.record = data.GetPlayerDataOne("limitedhero");
  auto filter = core::Table::map({{core::Value("armyPlayerId"), data.m_nPlayerID}});
  e.player = data.GetPlayerDataOne("limitedplayer", filter.get());
  if (!e.record) return e;
  auto war = app.managerIfAny<campaignmap::CampaignMapMgr>();
  const std::optional<std::pair<double, double>> season = war ? war->GetSeasonTime() : std::nullopt;
  const core::Value table = readTable(UIActivityOrange::kEventTable);
  // activityId is the row's key in the event table. A value that isn't a whole number from 1 to
  // 1048576 leaves tmpl nil.
  const std::optional<int> pos = core::wholeIn<int>(e.record->member("activityId"), {1, 1 << 20});
  if (pos && table.isTable()) e.tmpl = table.asTable().get(core::Value(*pos));
  if (!season || !e.tmpl.isTable()) return e;
  e.start = season->first;
  // The event begins with the season and runs for a fixed time. A second fixed span follows in
  // which the page is still shown although the event is over.
  e.end = e.start + campaignmap::LogicGlobalDef::Activity_LimitedHeroLastTime;
  e.showEnd = e.end + campaignmap::LogicGlobalDef::Activity_LimitedHeroShowTime;
  auto heroes = app.managerIfAny<hero::HeroManager>();
  if (heroes) {
    e.hero1 = heroes->GetHeroTemplate(app::numberField(e.tmpl, "firsthero"));
    e.hero2 = heroes->GetHeroTemplate(app::numberField(e.tmpl, "secondhero"));
  }
  e.complete = e.hero1.isTable() && e.hero2.isTable();
  return e;
}

// Tells whether a reward is taken: bit 0 stands for the first hero, bit 1 for the second. With
// bits 2, the second is taken and the first is not. The number is clamped to a range where doubles
// are exact before it is shifted.
bool bitSet(double bits, int bit) {
  const std::int64_t b = core::clampWhole<std::int64_t>(bits, 0, {0, (std::int64_t{1} << 52)});
  return (b >> bit) & 1;
}

void toast(const std::string& text, bool good = false) {
  if (app::hasService<app::Toasts>()) app::toasts().show(text, good);
}

std::string noneText() { return app::Localization::GetDescText(UIActivityOrange::kNone); }

core::Value rowValue(const LimitedRankRow& r) {
  return core::Value(core::Table::map({{core::Value("playerId"), core::Value(r.playerId)},
                                       {core::Value("name"), core::Value(r.name)},
                                       {core::Value("times"), core::Value(r.times)},
                                       {core::Value("score"), core::Value(r.score)},
                                       {core::Value("rank"), core::Value(r.rank)}}));
}

// The detail view takes a list of entries and a position in it, so the single hero is wrapped in a
// list and shown at position 1.
void openDetail(double tmplId) {
  auto entry = core::Table::map({{core::Value("tmplId"), core::Value(tmplId)}});
  const core::Value args[] = {core::Value(core::Table::list({core::Value(entry)})), core::Value(1)};
  if (app::hasService<app::SceneViews>())
    app::sceneViews().open("tavern.uitavernexhibitiondetail", core::Args(args, 2));
}

}  // namespace

const std::vector<LimitedRankRow>& UIActivityOrange::rankDataList() { return state().ranking; }
UIActivityOrange* UIActivityOrange::openPage() { return state().open; }

// Covers the event and the show time after it, so the tab stays while the page already displays
// its over panel.
bool UIActivityOrange::isShowing() {
  if (!app::AppStatic) return false;
  const LimitedEvent e = eventOf(*app::AppStatic);
  const double t = now();
  return e.complete && e.start <= t && t < e.showEnd;
}

bool UIActivityOrange::IsHaveDot() {
  if (!app::AppStatic) return false;
  const LimitedEvent e = eventOf(*app::AppStatic);
  if (!e.complete || !e.player) return false;
  const double t = now();
  if (t < e.start || t > e.end) return false;
  const double times = app::numberField(e.player, "times");
  const double bits = app::numberField(e.player, "bitreward");
  // A dot needs a reached threshold with its reward not yet taken. With thresholds 10 and 50, 12
  // draws and bits 1, the first is taken and the second not reached, so there is none.
  return (times >= app::numberField(e.tmpl, "firsttimes") && !bitSet(bits, 0)) ||
         (times >= app::numberField(e.tmpl, "secondtimes") && !bitSet(bits, 1));
}

// May be called repeatedly; only the first call registers the handler. The handler captures no
// page, so it can stay registered after a page is gone.
void UIActivityOrange::init() {
  if (state().registered) return;
  state().registered = true;
  native::NetWork::instance().RegService(native::MSG_TAG::War_WarActivity_LimitHeroReq,
                                         [](const core::Ref<native::QelNetMsg>& msg) {
                                           if (msg) onRankPush(*msg);
                                         });
}

void UIActivityOrange::onRankPush(native::QelNetMsg& msg) {
  // Read whole before use: a short or ill-typed message keeps the list.
  native::ReplyReader reply(&msg);
  const std::string err = reply.text();
  std::vector<LimitedRankRow> rows;
  // A message that carries an error text has no rows read from it, so the loop below is skipped.
  const int n = err.empty() ? reply.count(kMostRanks, 4) : 0;
  for (int i = 0; i < n; ++i) {
    LimitedRankRow r;
    // The reads must follow the message's order: id, name, times, rank. The score is not sent but
    // worked out as ten per draw, so 7 draws give 70.
    r.playerId = reply.number();
    r.name = reply.text();
    r.times = reply.number();
    r.rank = reply.number();
    r.score = r.times * 10;
    rows.push_back(std::move(r));
  }
  // Checked once after all reads; the rows are still local here, so nothing half-read reaches the
  // shared list.
  if (!reply.ok()) {
    kLog.error("War_WarActivity_LimitHeroReq push not read; the ranking is kept: %s", reply.error().c_str());
    return;
  }
  // A reported error is shown to the player, and the old ranking stays in place.
  if (!err.empty()) return toast(app::Localization::GetDescText(err));
  state().ranking = std::move(rows);
  if (state().open) state().open->refreshRankData();
}

// Returns the reward tiers of the event's group and the fromrank of the last tier, which
// refreshRankData uses as the edge of the ranking. This relies on the tiers being listed from best
// to worst. A bad group id gives no tiers and 0.
std::pair<std::vector<core::Value>, double> UIActivityOrange::getDropInfo(const core::Value& tmpl) {
  const std::optional<int> group = core::wholeIn<int>(app::recordField(tmpl, "gropId"), {0, 1 << 20});
  if (!group) return {{}, 0};
  std::vector<core::Value> tiers = app::listRows(readTable(kTierFolder + std::to_string(*group)));
  // Must be read before the tiers are moved into the result below.
  const double maxRank = tiers.empty() ? 0 : app::numberField(tiers.back(), "fromrank");
  return {std::move(tiers), maxRank};
}

std::string UIActivityOrange::getTimeStr(double time) {
  const app::TimeUtil::YMDT d = app::TimeUtil::GetYMDT(time);
  // Month and day are not padded: March is written 3, not 03. The clock part is formatted from the
  // seconds since midnight.
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day) + " " +
         app::TimeUtil::FormatTime(app::TimeUtil::kDefaultFormat, d.secondsSinceMidnight);
}

// The lists are created before the first onUpdate, because it fills only lists that exist. The
// page is put into the shared state before the request is sent, so the answering push finds it.
void UIActivityOrange::onCreate(core::Args) {
  init();
  app::ViewUtil::BindComponent(*this);
  if (engine::Node* area = bound(*this, "tvRank")) {
    const engine::Size size = area->getContentSize();
    // One column: the cells are as wide as the area and have a fixed height.
    rankList_ = app::TableViewUtil::CreateTableView(
        size.width, size.height, app::CellViewSource(kRowView), size.width, kRowHeight, {},
        [](engine::Node& cell, const core::Value& row, int) { cell.call("onUpdate", core::Args(&row, 1)); });
    rankList_->setDirection(engine::ui::ScrollView::Direction::Vertical);
    rankList_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
    area->addChild(rankList_);
  }
  if (engine::Node* area = bound(*this, "tvReward")) {
    const engine::Size size = area->getContentSize();
    // Here the cells have a fixed width and the area's full height, for a list that scrolls
    // sideways.
    tierList_ = app::TableViewUtil::CreateTableView(
        size.width, size.height, app::CellViewSource(kTierView), kTierWidth, size.height, {},
        [](engine::Node& cell, const core::Value& tier, int) { cell.call("onUpdate", core::Args(&tier, 1)); });
    tierList_->setDirection(engine::ui::ScrollView::Direction::Horizontal);
    area->addChild(tierList_);
  }
  onClick(bound(*this, "btTarven"), [] {
    if (app::hasService<app::SceneEntry>()) app::sceneEntry().enterScene("tavern.uitavern");
  });
  for (int i = 1; i <= 2; ++i)
    if (engine::Node* panel = bound(*this, "lyHero", i)) onClick(bound(*panel, "btGetHero"), [this, i] { claim(i); });
  onUpdate();
  // Draws and claimed rewards arrive as changes of these two records, so a successful claim needs
  // no redraw of its own.
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"limitedhero", "limitedplayer"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  state().open = this;
  addHandler(engine::Node::Event::Cleanup, [this] { onCleanup(); });
  const core::Value enter(1);
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_WarActivity_LimitHeroReq, core::Args(&enter, 1),
                                             false);
}

void UIActivityOrange::onCleanup() {
  // Makes a second cleanup harmless, so the leaving message goes out once per page.
  if (cleaned_) return;
  cleaned_ = true;
  // Cleared only if it is still this page: a newer page may have taken the place already, and it
  // must keep receiving pushes.
  if (state().open == this) state().open = nullptr;
  const core::Value leave(0);
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_WarActivity_LimitHeroReq, core::Args(&leave, 1),
                                             false);
}

// Redraws the whole page from a fresh event, so it can be called at any time. Lists, heroes and
// labels are each set or hidden for an incomplete event as well, so nothing stays from an earlier
// draw.
void UIActivityOrange::onUpdate() {
  const LimitedEvent e = eventOf(getApp());
  // Kept for claim, which needs the hero ids of the event as it was last drawn.
  tmpl_ = e.tmpl;
  const double t = now();
  // The end itself no longer counts as running, so at that second the over panel appears.
  const bool running = e.complete && e.start <= t && t < e.end;
  show(bound(*this, "openingPanel"), running);
  show(bound(*this, "overPanel"), !running);
  for (const auto& [label, time, what] : {std::tuple{"lbStarttime", e.start, "start"}, {"lbEndtime", e.end, "end"}}) {
    if (!e.complete) {
      setText(bound(*this, label), std::string());
    } else if (app::SyncTimer::HasLocalDate(time)) {
      setText(bound(*this, label), getTimeStr(time));
    } else {
      // A season time the calendar cannot date leaves the label as it is.
      kLog.info("the event's %s time %s has no date", what, core::formatNumber(time).c_str());
    }
  }
  const double times = app::numberField(e.player, "times");
  const double bits = app::numberField(e.player, "bitreward");
  // An event the tables cannot name shows no heroes.
  for (int i = 1; i <= 2; ++i) show(bound(*this, "lyHero", i), e.complete);
  show(bound(*this, "lyCurrent"), e.complete);
  if (e.complete) {
    drawHero(1, app::numberField(e.tmpl, "firsthero"), app::numberField(e.tmpl, "firsttimes"), times, bits);
    drawHero(2, app::numberField(e.tmpl, "secondhero"), app::numberField(e.tmpl, "secondtimes"), times, bits);
  }
  // The tiers need just the table row, so they show even when the event is otherwise incomplete.
  // Without a row the list is emptied.
  if (tierList_)
    app::TableViewUtil::UpdateData(*tierList_,
                                   e.tmpl.isTable() ? getDropInfo(e.tmpl).first : std::vector<core::Value>{});
  refreshRankData();
}

// Draws one hero's panel, and for the second hero also the large picture. i counts from 1 while
// the reward bits count from 0, hence the i - 1.
void UIActivityOrange::drawHero(int i, double tmplId, double required, double times, double bits) {
  engine::Node* panel = bound(*this, "lyHero", i);
  auto heroes = getApp().managerIfAny<hero::HeroManager>();
  const core::Value hero = heroes ? heroes->GetHeroTemplate(tmplId) : core::Value();
  const bool taken = bitSet(bits, i - 1);
  const bool full = times >= required;
  // Capped so that the progress text never runs past its goal: 80 draws of 50 read as 50 of 50.
  const double reached = std::min(times, required);
  if (panel) {
    app::PortraitUtil::SetIcon(bound(*panel, "ndIcon"),
                               core::Value("head/" + core::toDisplayText(app::recordField(hero, "icon"))));
    onTap(bound(*panel, "lyIcon"), [tmplId] { openDetail(tmplId); });
    setText(bound(*panel, "lbHeroName"), core::toDisplayText(app::recordField(hero, "name")));
    if (engine::Node* label = bound(*panel, "lbTimes")) {
      const core::Value v(required);
      app::ViewUtil::SetLocalString(label, core::Args(&v, 1));
    }
    if (engine::Node* label = bound(*panel, "lbExp")) {
      const core::Value v[] = {core::Value(reached), core::Value(required)};
      app::ViewUtil::SetLocalString(label, core::Args(v, 2));
    }
    if (auto* bar = boundAs<engine::ui::LoadingBar>(*panel, "pgExp"))
      bar->setPercent(required > 0 ? static_cast<float>(100 * reached / required) : 100.0f);
    // The claim button needs a reached goal and an untaken reward. The two not-rewarded marks show
    // below the goal, and the already mark follows the reward bit alone.
    show(bound(*panel, "btGetHero"), full && !taken);
    show(bound(*panel, "already"), taken);
    show(bound(*panel, "notRewarded1"), !full);
    show(bound(*panel, "notRewarded2"), !full);
  }
  // Only the second hero is featured in the page's current-hero area; the first is done here.
  if (i != 2) return;
  onTap(bound(*this, "lyCurrent"), [tmplId] { openDetail(tmplId); });
  setText(bound(*this, "lbCurrentName"), core::toDisplayText(app::recordField(hero, "name")));
  engine::Node* holder = bound(*this, "ndCurrentImage");
  // The picture is rebuilt only when the hero changes, since this runs again at each player data
  // change.
  if (!holder || tmplId == shownHero_) return;
  if (image_) image_->removeFromParent();
  image_ = engine::ui::ImageView::create("icon/activity/" + core::formatNumber(tmplId) + ".png");
  holder->addChild(image_);
  shownHero_ = tmplId;
}

// Draws the stored ranking and the player's own line. It is called from onUpdate and from a push,
// so it must not assume that the event is complete.
void UIActivityOrange::refreshRankData() {
  const std::vector<LimitedRankRow>& ranking = state().ranking;
  if (rankList_) {
    std::vector<core::Value> rows;
    for (const LimitedRankRow& r : ranking) rows.push_back(rowValue(r));
    app::TableViewUtil::UpdateData(*rankList_, std::move(rows));
    // Scrolls to the first row. It has to follow UpdateData, because the offset depends on how
    // tall the new content is.
    rankList_->setContentOffset(rankList_->minContainerOffset());
  }
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const double me = data.m_nPlayerID.numberOr(0);
  // The player's own rank and score come from the ranking if the player is listed, so they agree
  // with the row shown.
  auto own = std::find_if(ranking.begin(), ranking.end(), [me](const LimitedRankRow& r) { return r.playerId == me; });
  std::string rank, score;
  if (own != ranking.end()) {
    rank = core::formatNumber(own->rank);
    score = core::formatNumber(own->score);
  } else {
    const LimitedEvent e = eventOf(getApp());
    if (e.record && e.player) {
      const double times = app::numberField(e.player, "times");
      const double maxRank = e.tmpl.isTable() ? getDropInfo(e.tmpl).second : 0;
      // Outside the list, enough draws give an open rank: with a last tier from rank 100 the text
      // is "100+". Fewer draws give the none text.
      rank = times >= kRankedTimes ? core::formatNumber(maxRank) + "+" : noneText();
      // The same ten per draw as in onRankPush; both must change together.
      score = core::formatNumber(times * 10);
    } else {
      rank = score = noneText();
    }
  }
  setText(bound(*this, "lbRank"), rank);
  setText(bound(*this, "lbScore"), score);
}

void UIActivityOrange::claim(int i) {
  const core::Value tmpl = tmpl_;
  // Looked up before the request and captured by value, so the reveal shows the claimed hero even
  // if the page is redrawn with another event while waiting.
  const double tmplId = app::numberField(tmpl, i == 1 ? "firsthero" : "secondhero");
  app::sendWaiting(
      *this, native::MSG_TAG::War_WarActivity_GetHeroReward, {core::Value(static_cast<double>(i - 1))},
      [this, tmplId](const std::string& err) {
        // On an error only the message is shown; the claim button stays as drawn, so the player
        // can try again.
        if (!err.empty()) return toast(app::Localization::GetDescText(err));
        toast(app::Localization::GetDescText(kClaimed), true);
        auto heroes = getApp().managerIfAny<hero::HeroManager>();
        const core::Value hero = heroes ? heroes->GetHeroTemplate(tmplId) : core::Value();
        // The page's lower left corner in world coordinates, passed to the reveal view as its
        // target point.
        const engine::Vec2 origin = convertToWorldSpace({0, 0});
        auto target =
            core::Table::map({{core::Value("x"), core::Value(origin.x)}, {core::Value("y"), core::Value(origin.y)}});
        const core::Value args[] = {hero, core::Value(1), core::Value(target)};
        core::Ref<app::ViewBase> reveal = getApp().createView("tavern.uitavernrarehero", core::Args(args, 3));
        // The reveal is added to the running scene rather than to this page, so it isn't bound to
        // the page's place in the tree. It is skipped without a scene or a view.
        if (engine::Node* scene = engine::Director::instance().getRunningScene(); scene && reveal)
          scene->addChild(reveal, 3);
      });
}

// Besides the view itself, the tab gets the static checks for the dot and for being shown, so it
// can ask both without creating the page.
void registerActivityOrange() {
  app::registerView<UIActivityOrange>(UIActivityOrange::kViewName);
  app::Tab::setPageClass(UIActivityOrange::kViewName,
                         {&UIActivityOrange::IsHaveDot, nullptr, &UIActivityOrange::isShowing});
}

}  // namespace liveness
