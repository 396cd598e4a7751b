/*
 * Shows a country's timed fight with its reward tiers and score ranking. onCreate draws the tiers
 * once, picks the rule or ranking page, then runs onUpdate and refreshRank. onUpdate decides from
 * the country's record whether the fight runs and starts a count-down that calls it again at the
 * end, so the window changes state by itself; a change of the record calls it as well. refreshRank
 * rebuilds the ranking from stored records and also runs when the player opens that page. Start
 * times and the failure share come from one shared set of tunables.
 */
#include "app/views/war/warcampainfight/uiwarcampaignfight.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/logicglobaldef.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "packages/mvc/myapp.hpp"

namespace war::campaignfight {

using namespace app::nodebits;

namespace {

// Copies the game's values over the shared tunables, dropping whatever was set there before.
void resetTunables() {
  const auto& starts = campaignmap::LogicGlobalDef::War_ActivityCountryFight;
  fightTunables().startTimes.assign(starts.begin(), starts.end());
  fightTunables().failRatio = campaignmap::LogicGlobalDef::Mail_WarActivityCountryFightFailRatio;
}

// The constant exists for its initializer, which runs at program start: it fills the tunables at
// once and lists the same function for later resets.
[[maybe_unused]] const bool kResetListed = [] {
  resetTunables();
  return app::addStaticReset("UIWarCampaignFight", &resetTunables);
}();

std::string lookup(std::string_view key, std::initializer_list<core::Value> values) {
  const std::vector<core::Value> v(values);
  return core::toDisplayText(app::Localization::GetDesc(key, core::Args(v.data(), v.size())));
}

void localString(engine::Node* label, const core::Value& value) {
  if (label) app::ViewUtil::SetLocalString(label, core::Args(&value, 1));
}

}  // namespace

FightTunables& fightTunables() {
  // A function-local static is built on first use, so the reset that runs during static
  // initialisation finds it ready.
  static FightTunables tunables;
  return tunables;
}

// The limit itself still gives a closed range: ranks 501 to 1000 use the two-number form, 1001 to
// 2000 the open form with 1001 alone.
std::string tierLabel(double fromRank, double toRank) {
  if (toRank > 1000) return lookup("{1}+", {core::Value(fromRank)});
  return lookup("{1}-{2}", {core::Value(fromRank), core::Value(toRank)});
}

// Relies on ascending times, as the first match is returned. With midnight 0 and starts 36000 and
// 72000, now = 36000 gives 72000, because a start equal to now counts as past; now = 72000 gives
// the next day's 36000.
std::optional<double> nextStart(double now, double midnight, const std::vector<double>& startTimes) {
  if (startTimes.empty()) return std::nullopt;
  for (double s : startTimes)
    if (midnight + s > now) return midnight + s;
  return app::TimeUtil::GetNextDayTime(midnight) + startTimes.front();
}

void UIWarCampaignFight::onCreate(core::Args args) {
  engine::Node* parent = parentArg(args);
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btClose"), [this] { closePopup(*this); });
  drawTiers();
  // The ratio is a fraction and the texts want a percentage: 0.3 becomes 30.
  const core::Value share(fightTunables().failRatio * 100);
  localString(bound(*this, "lbnotComplete"), share);
  localString(bound(*this, "percent"), share);

  showRanking(false);
  // The table stays hidden until refreshRank has rows to put in it.
  show(bound(*this, "tableView"), false);
  onClick(bound(*this, "btGotoRrank"), [this] {
    showRanking(true);
    refreshRank();
  });
  onClick(bound(*this, "btGotoRule"), [this] { showRanking(false); });
  core::Ref<core::HostObject> fight = ownFight();
  // The rule page is the default; only a fight still running at opening puts the ranking first.
  if (fight && app::numberField(fight, "endTime") > serverNow()) showRanking(true);

  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"countryfight"},
                                        [this](const core::Value&, const core::Value&) { onUpdate(); });
  onUpdate();
  refreshRank();
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

// The fight record of the player's own country, or null when there is none; callers test it before
// reading the end time.
core::Ref<core::HostObject> UIWarCampaignFight::ownFight() const {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const double country = playerdata::myCountry(data).id;
  auto filter = core::Table::map({{core::Value("countryId"), core::Value(country)}});
  return data.GetPlayerDataOne("countryfight", filter.get());
}

// The two pages exclude each other, so both are switched together.
void UIWarCampaignFight::showRanking(bool on) {
  show(bound(*this, "ndRuleView"), !on);
  show(bound(*this, "ndRankView"), on);
}

// Matches reward widget i with row i + 1 of the success rewards. A row stores only its last rank,
// so its first is worked out from the row before.
void UIWarCampaignFight::drawTiers() {
  auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const core::Value tmpl = war ? war->GetWarCountryFightTmpl() : core::Value();
  const core::Value tiers = app::recordField(tmpl, "succDrop");
  auto drops = getApp().managerIfAny<drop::DropManager>();
  double lower = 1;
  const std::vector<engine::Node*> widgets = boundList(*this, "rewardDesc");
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    engine::Node* widget = widgets[i];
    const core::Value tier =
        tiers.isTable() ? tiers.asTable().get(core::Value(static_cast<double>(i + 1))) : core::Value();
    // Without a row for the season's map no tier shows.
    show(widget, tier.isTable());
    if (!tier.isTable() || !widget) continue;
    const double toRank = app::numberField(tier, "toRank");
    setText(bound(*widget, "lbRightRank"), tierLabel(lower, toRank));
    // Carries the range on to the next tier: last ranks of 10 and 50 give 1-10 and then 11-50.
    lower = toRank + 1;
    const std::vector<drop::Drop> rewards = rewardsOf(app::recordField(tier, "dropList"));
    const std::vector<engine::Node*> slots = boundList(*widget, "comReward");
    for (std::size_t j = 0; j < slots.size(); ++j) {
      // Slots beyond the tier's rewards are hidden, so a short reward list leaves no empty frames.
      show(slots[j], j < rewards.size());
      if (j < rewards.size() && slots[j] && drops)
        drops->SetDrop(rewards[j], bound(*slots[j], "ndIcon"), boundText(*slots[j], "lbAmt"),
                       boundText(*slots[j], "lbName"), nullptr);
    }
  }
}

// Safe to repeat: each call reads clock and record afresh and sets both states' nodes, so no
// earlier state lingers. An end time equal to now already counts as closed, which lets the
// count-down's last call switch the window over.
void UIWarCampaignFight::onUpdate() {
  const double now = serverNow();
  core::Ref<core::HostObject> fight = ownFight();
  running_ = fight && app::numberField(fight, "endTime") > now;
  show(bound(*this, "btGotoRule"), true);
  show(bound(*this, "btGotoRrank"), running_);
  show(bound(*this, "actOpen"), running_);
  show(bound(*this, "actClosed"), !running_);
  if (running_) {
    // A running fight has no next start; clearing it keeps countDownTarget true to the state
    // shown.
    next_.reset();
    if (engine::Node* left = bound(*this, "lbLastTime"))
      app::TimeUtil::SetTimeCountDown(*left, {}, app::numberField(fight, "endTime"), [this] { onUpdate(); });
    const double need = app::numberField(fight, "cityAmount");
    setText(bound(*this, "lbNeedAmt"), core::formatNumber(need));
    auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
    // Cities held are counted as the city records bearing the fight's country id, not read from
    // the fight record.
    auto filter = core::Table::map({{core::Value("countryId"), app::recordField(fight, "countryId")}});
    const double held = static_cast<double>(data.GetPlayerDataAll("warcity", filter.get())->size());
    setText(bound(*this, "lbOccupyAmt"), core::formatNumber(held));
    // Reaching the target exactly is enough: 5 held of 5 needed shows as met, 4 of 5 as not met.
    show(bound(*this, "lbIsOk"), held >= need);
    show(bound(*this, "lbNotOk"), held < need);
    return;
  }
  // The start found lies strictly after now, so a call made at a start second moves on to the
  // following one and does not count down to the present.
  next_ = nextStart(now, midnightOf(now), fightTunables().startTimes);
  engine::Node* countDown = bound(*this, "lbCountDown");
  if (!countDown) return;
  if (next_) {
    app::TimeUtil::SetTimeCountDown(*countDown, {}, *next_, [this] { onUpdate(); });
  } else {
    // No start time in the tunables: nothing to count down to.
    app::TimeUtil::StopTimeCountDown(*countDown);
    // Emptied after the stop, so that a count-down from an earlier call cannot write over it.
    setText(countDown, "");
  }
}

// Collects the ranking into a local value first, then replaces ranking_ whole and draws from that.
void UIWarCampaignFight::refreshRank() {
  FightRanking r;
  core::Ref<core::HostObject> own =
      playerdata::ownRecord(*getApp().manager<playerdata::PlayerDataMgr>(), "waractivityscore", "warPlayerId");
  // Taken from the player's own score record, as a player outside the ranking has no row there; a
  // ranking row found below replaces it.
  r.ownScore = app::numberField(own, "score");
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const core::Value me = data.m_nPlayerID;
  data.GetPlayerDataAll("waractivityscorerank")->forEach([&](const core::Value&, const core::Value& row) {
    FightRankRow out{app::numberField(row, "warPlayerId"), core::toDisplayText(app::recordField(row, "warPlayerName")),
                     app::numberField(row, "score"), app::numberField(row, "rank")};
    // Compared before the row is moved into the list. Without a numeric player id no row counts as
    // the player's own.
    if (me.isNumber() && out.playerId == me.asNumber()) {
      r.ownScore = out.score;
      r.ownRank = out.rank;
    }
    r.rows.push_back(std::move(out));
  });
  // Ties by player id, so that a redraw does not shuffle them.
  std::sort(r.rows.begin(), r.rows.end(), [](const FightRankRow& a, const FightRankRow& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.playerId < b.playerId;
  });
  ranking_ = std::move(r);

  // With no rows the table is left as it was; the player's own score and rank below are still
  // written.
  if (!ranking_.rows.empty()) {
    const std::vector<engine::Node*> widgets = boundList(*this, "rank");
    for (std::size_t k = 0; k < widgets.size(); ++k) {
      // Row widgets beyond the ranking's length are hidden, and ranks beyond the last widget are
      // kept in ranking_ but not drawn.
      show(widgets[k], k < ranking_.rows.size());
      if (k >= ranking_.rows.size() || !widgets[k]) continue;
      const FightRankRow& row = ranking_.rows[k];
      setText(bound(*widgets[k], "rank"), core::formatNumber(row.rank));
      setText(bound(*widgets[k], "name"), row.name);
      setText(bound(*widgets[k], "score"), core::formatNumber(row.score));
    }
    show(bound(*this, "tableView"), true);
  }
  setText(bound(*this, "yourScore"), core::formatNumber(ranking_.ownScore));
  // Three cases: a rank from the list is written as a number; rank 0 with a score, say 120, gives
  // the out-of-top text; rank 0 without a score gives the unranked text.
  if (ranking_.ownRank != 0)
    setText(bound(*this, "yourRank"), core::formatNumber(ranking_.ownRank));
  else
    setText(bound(*this, "yourRank"), lookup(ranking_.ownScore > 0 ? kOutOfTop : kUnranked, {}));
}

void registerUIWarCampaignFight() { app::registerView<UIWarCampaignFight>(UIWarCampaignFight::kViewName); }

}  // namespace war::campaignfight
