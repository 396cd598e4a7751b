/*
 * Builds a window whose two tab buttons swap a freshly created page into one holder: a country's
 * devote ranking, or a list of rewards by rank. The ranking page draws through onUpdate, which
 * runs at creation, on a flag tap and when the lostdevoterank or lostdevote data changes. Each run
 * first sends a request if the country's waiting time is over, then draws whatever records the
 * player data holds at that moment. The reward page is filled once, at creation. Both lists use
 * the same medal-or-badge rule from showRankImage.
 */
#include "app/views/war/lostcity/uiwarlostcity.hpp"

#include <algorithm>
#include <memory>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/table_view.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::lostcity {

using namespace app::nodebits;

namespace {

// Far beyond any ranking the server keeps: a list no longer than this.
constexpr std::size_t kMaxRank = 100000;

void localString(engine::Node* label, const core::Value& value) {
  if (label) app::ViewUtil::SetLocalString(label, core::Args(&value, 1));
}

core::Ref<engine::Node> layoutView(app::MyApp& app, const char* layout) {
  const core::Value name(layout);
  return app.createView("base.view.uiemptyview", core::Args(&name, 1));
}

// A row counts as held only when it has a rank field. The tables without fields that rowsByRank
// puts into gaps have none, so their cells lose name, devote, medals and badge, while a held row
// shows them again.
void fillPlace(engine::Node& cell, const core::Value& row) {
  const bool has = !app::recordField(row, "rank").isNil();
  show(bound(cell, "lbName"), has);
  show(bound(cell, "lbDevote"), has);
  if (!has) {
    // A rank nobody holds: an empty row.
    for (engine::Node* image : boundList(cell, "imgRank")) show(image, false);
    show(bound(cell, "imgRank", 0), false);
    return;
  }
  const double rank = app::numberField(row, "rank");
  // The number is written only when no medal fits the rank. With three medals in the cell, rank 2
  // shows the second medal and writes nothing, while rank 4 shows the plain badge with a 4 on it.
  if (!showRankImage(cell, rank))
    if (engine::Node* badge = bound(cell, "imgRank", 0)) localString(bound(*badge, "lbRank"), core::Value(rank));
  localString(bound(cell, "lbName"), app::recordField(row, "warPlayerName"));
  localString(bound(cell, "lbDevote"), app::recordField(row, "devote"));
}

void fillReward(app::MyApp& app, engine::Node& cell, const core::Value& row) {
  const bool first = app::numberField(row, "rank") == 1;
  // Rows other than the first pass 0, which is no place, so they get the plain badge that carries
  // the row's desc text below.
  showRankImage(cell, first ? 1 : 0);
  show(bound(cell, "lyRank"), first);
  if (engine::Node* badge = bound(cell, "imgRank", 0))
    setText(bound(*badge, "lbRank"), core::toDisplayText(app::recordField(row, "desc")));
  const std::vector<drop::Drop> drops = rewardsOf(app::recordField(row, "dropList"));
  auto dm = app.managerIfAny<drop::DropManager>();
  const std::vector<engine::Node*> slots = boundList(cell, "lyDrop");
  // Slots without a drop are hidden and drops beyond the last slot are left out: two drops in a
  // cell of four slots fill the first two and hide the others.
  for (std::size_t k = 0; k < slots.size(); ++k) {
    show(slots[k], k < drops.size());
    if (k < drops.size() && slots[k] && dm)
      dm->SetDrop(drops[k], bound(*slots[k], "ndIcon"), boundText(*slots[k], "lbVal"), nullptr,
                  bound(*slots[k], "imgQuality"));
  }
}

}  // namespace

// Gaps are filled so that a row's position always matches its rank. Records of ranks 1, 3 and 3,
// the last two with dataIds 9 and 4, give three rows: the first record, a table without fields,
// and the record with dataId 4.
std::vector<core::Value> rowsByRank(const std::vector<core::Value>& records) {
  std::map<std::size_t, core::Value> byRank;
  for (const core::Value& r : records) {
    // A rank that is no place (0, negative, fractional or beyond any list)
    // has no row.
    const std::optional<std::size_t> rank = core::wholeIn<std::size_t>(app::numberField(r, "rank"));
    // One row is made for each rank up to the highest, so the upper bound also limits how much a
    // single record with a huge rank can make this function allocate.
    if (!rank || *rank < 1 || *rank > kMaxRank) continue;
    auto [it, added] = byRank.emplace(*rank, r);
    // emplace leaves an entry that is already there untouched, so a duplicate rank has to replace
    // it by hand. With equal dataIds the earlier record stays.
    if (!added && app::numberField(r, "dataId") < app::numberField(it->second, "dataId")) it->second = r;
  }
  std::vector<core::Value> rows;
  // The size below is read from the map's last key, which an empty map does not have.
  if (byRank.empty()) return rows;
  // A rank nobody holds: a row without fields.
  for (std::size_t i = 0; i < byRank.rbegin()->first; ++i) rows.emplace_back(core::Table::make());
  // Ranks start at 1 and positions at 0. The map is ordered and its last key is the number of
  // rows, so the index stays in range.
  for (auto& [rank, r] : byRank) rows[rank - 1] = r;
  return rows;
}

bool showRankImage(engine::Node& cell, double rank) {
  const std::vector<engine::Node*> medals = boundList(cell, "imgRank");
  const std::optional<std::size_t> place = core::wholeIn<std::size_t>(rank);
  const bool medal = place && *place >= 1 && *place <= medals.size();
  // medal is tested first because place is empty for a rank that is not a whole number, and must
  // not be read then.
  for (std::size_t i = 0; i < medals.size(); ++i) show(medals[i], medal && i + 1 == *place);
  show(bound(cell, "imgRank", 0), !medal);
  return medal;
}

// ---- ranking tab

void UIWarLostCityRank::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const playerdata::MyCountry mine = playerdata::myCountry(data);
  // Without country info, country 1 stands in as the own country, and so is also the one shown
  // first.
  own_ = mine.info ? mine.id : 1;
  chosen_ = own_;
  // The layout's other marker belongs to the older window that shares it.
  show(bound(*this, "selfcounty"), false);
  engine::Node* self = bound(*this, "ndSelfCountry");
  // The flag lookup needs a whole index. An own country without a flag leaves the marker hidden
  // instead of at some other flag.
  const std::optional<long long> ownIndex = core::wholeIn<long long>(own_);
  engine::Node* ownFlag = ownIndex ? bound(*this, "ndFlag", static_cast<double>(*ownIndex)) : nullptr;
  if (self && ownFlag) self->setPosition(ownFlag->getPosition());
  show(self, ownFlag != nullptr);

  // The list starts without rows; the onUpdate call at the end of this method supplies them, so
  // the list has to exist by then.
  list_ = listOf(getApp(), bound(*this, "lyList"), kPlaceCell, kRowHeight, {},
                 [](engine::Node& cell, const core::Value& row, int) { fillPlace(cell, row); });

  const std::vector<engine::Node*> flags = boundList(*this, "ndFlag");
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const int country = static_cast<int>(i + 1);
    core::Ref<engine::Node> holder = layoutView(getApp(), kFlagHolder);
    // A flag without a holder is skipped but keeps its number, since the country comes from the
    // flag's position in the list: the third flag is country 3 even if the second failed.
    if (!holder || !flags[i]) continue;
    flags[i]->addChild(holder);
    holders_[country] = holder;
    showFlag(getApp(), bound(*holder, "ndFlag"), flagIcon(country));
    onTap(bound(*holder, "lySel"), [this, country] { choose(country); });
  }
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"lostdevoterank", "lostdevote"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
}

engine::Node* UIWarLostCityRank::flagHolder(int country) const {
  auto it = holders_.find(country);
  return it == holders_.end() ? nullptr : it->second.get();
}

// Going back to a country asked a moment ago sends nothing, because ask keeps a time per country;
// the stored records are simply drawn again.
void UIWarLostCityRank::choose(double country) {
  chosen_ = country;
  onUpdate();
}

// The limit is kept per country in nextAsk_. A request at server time 100 sets 130; an update at
// exactly 130 still sends nothing, and the first one after it asks again.
void UIWarLostCityRank::ask() {
  const double now = serverNow();
  auto it = nextAsk_.find(chosen_);
  if (it != nextAsk_.end() && !(now > it->second)) return;
  const std::optional<double> before = it == nextAsk_.end() ? std::nullopt : std::optional<double>(it->second);
  // The time is set before the send, so an update that ran during the send would not ask a second
  // time.
  nextAsk_[chosen_] = now + kAskSeconds;
  // A send the delegate drops (one still awaited, a lock, no connection)
  // starts no 30 s, so the country is asked at the next update.
  auto unsent = std::make_shared<bool>(false);
  const core::Value country(chosen_);
  app::MessageDelegate::SendSimpleWaitingMsg(
      native::MSG_TAG::War_LostCityRank, core::Args(&country, 1), true, {}, [unsent](app::MessageDelegate::Drop why) {
        using Drop = app::MessageDelegate::Drop;
        if (why == Drop::Locked || why == Drop::AlreadyAwaited || why == Drop::NoConnection) *unsent = true;
      });
  // This sees only drops reported before the send returns. The callback shares ownership of the
  // flag, so a later report still writes to live memory but no longer changes the waiting time.
  if (!*unsent) return;
  if (before)
    nextAsk_[chosen_] = *before;
  else
    nextAsk_.erase(chosen_);
}

void UIWarLostCityRank::onUpdate() {
  ask();
  for (auto& [country, holder] : holders_) show(bound(*holder, "imgSel"), country == chosen_);
  core::Ref<core::HostObject> devote =
      playerdata::ownRecord(*getApp().manager<playerdata::PlayerDataMgr>(), "lostdevote", "warPlayerId");
  show(bound(*this, "lbDevote"), true);
  show(bound(*this, "lbRank"), true);
  localString(bound(*this, "lbDevote"), core::Value(app::numberField(devote, "devote")));
  // The own rank is cleared only while the own country is shown. A player ranked 12 at home
  // therefore still reads 12 while looking at another country, whose records do not list them.
  if (chosen_ == own_) myRank_ = 0;

  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto filter = core::Table::map({{core::Value("countryId"), core::Value(chosen_)}});
  std::vector<core::Value> records;
  data.GetPlayerDataAll("lostdevoterank", filter.get())->forEach([&](const core::Value&, const core::Value& r) {
    records.push_back(r);
  });
  // The rows and the own rank read the same records: the one a rank shows.
  std::vector<core::Value> rows = rowsByRank(records);
  const double me = data.m_nPlayerID.numberOr(-1);
  for (const core::Value& r : rows)
    if (app::numberField(r, "warPlayerId") == me) myRank_ = app::numberField(r, "rank");
  // A rank of 0 means the player was not found, and shows the text for not ranked. This and the
  // search above must come before the rows are moved into the list.
  setText(bound(*this, "lbRank"),
          myRank_ == 0 ? app::Localization::GetDescText(kNotRanked) : core::formatNumber(myRank_));

  if (!list_) return;
  // Kept as the distance from the list's top, where its first row is.
  const float down = list_->getInnerContainerPosition().y - list_->getMinContainerOffset().y;
  app::TableViewUtil::UpdateData(*list_, std::move(rows));
  // The offsets are read again because the new rows can change the content's height. With a
  // minimum of -400 and a position of -300 the distance is 100; if the minimum becomes -600, the
  // list goes to -500. The clamp holds a list that became shorter within its range.
  const engine::Vec2 lo = list_->getMinContainerOffset(), hi = list_->getMaxContainerOffset();
  list_->setInnerContainerPosition({lo.x, std::clamp(lo.y + down, lo.y, hi.y)});
}

// ---- reward tab

void UIWarLostCityReward::onCreate(core::Args) {
  app::ViewUtil::BindComponent(*this);
  std::vector<core::Value> rows;
  core::Ref<core::HostObject> season = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("wartime");
  auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  // No season: no ore level and no rows.
  const core::Value list = season && war ? war->GetLostCityReward(app::numberField(season, "oreLevel")) : core::Value();
  // The table is read from index 1 up to the first missing entry, so rows behind a gap are not
  // shown.
  if (list.isTable())
    for (double i = 1; !list.asTable().get(core::Value(i)).isNil(); ++i)
      rows.push_back(list.asTable().get(core::Value(i)));
  app::MyApp& app = getApp();
  // The cell callback runs after onCreate has ended. Capturing the reference app by reference
  // binds it to the application object, not to the local name, so that object has to outlive the
  // list.
  list_ = listOf(app, bound(*this, "lyList"), kRewardCell, kRowHeight, std::move(rows),
                 [&app](engine::Node& cell, const core::Value& row, int) { fillReward(app, cell, row); });
  if (list_) {
    list_->reloadData();
    list_->jumpToTop();
  }
}

// ---- window

void UIWarLostCity::onCreate(core::Args args) {
  engine::Node* parent = parentArg(args);
  app::ViewUtil::BindComponent(*this);
  tab_ = app::Tab::create();
  const char* pages[] = {UIWarLostCityRank::kViewName, UIWarLostCityReward::kViewName};
  for (int i = 1; i <= 2; ++i) {
    engine::ui::Button* bt = boundButton(*this, "btTab", i);
    // A missing button only drops its own tab; the other is still set up.
    if (!bt) continue;
    const char* page = pages[i - 1];
    tab_->AddTabButton(core::Ref<engine::ui::Button>(bt), [this, page](int) {
      // The old page leaves the holder before the new one is made, so at most one page hangs there
      // and no state carries over between switches.
      if (tabView_) tabView_->removeFromParent();
      tabView_ = getApp().createView(page);
      if (engine::Node* holder = bound(*this, "ndTabView"); holder && tabView_) holder->addChild(tabView_);
      return true;
    });
  }
  // The click creates the first page, so it has to follow the loop that attaches the callbacks.
  tab_->ClickTabButton(boundButton(*this, "btTab", 1));
  onClick(bound(*this, "btClose"), [this] { closePopup(*this); });
  // Without a parent the window is built but not opened here.
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

void registerUIWarLostCity() {
  app::registerView<UIWarLostCity>(UIWarLostCity::kViewName);
  app::registerView<UIWarLostCityRank>(UIWarLostCityRank::kViewName);
  app::registerView<UIWarLostCityReward>(UIWarLostCityReward::kViewName);
}

}  // namespace war::lostcity
