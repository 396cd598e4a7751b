/*
 * Fills three views of the season window: the target page, the country ranking popup and the
 * devote ranking popup. The target page draws its parts from mirrored player data and redraws a
 * part when a record it listens to changes. The total devote ranking is the exception:
 * devoteUpdate asks for it by message, keeps it with an expiry time, and its reply redraws the
 * rank label and the stage. Both popups take a snapshot of their rows when created and register no
 * listeners. Rows pass to the devote popup as plain tables, so rowsValue and rowsOf must agree on
 * field names and on indexes that start at 1.
 */
#include "app/views/war/season/uiseasontarget.hpp"

#include <algorithm>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/warmapscreens.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/drop/droplist.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "app/views/war/uiwarbattlerank.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/ui/table_view.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace warseason {

using namespace app::nodebits;

namespace {

constexpr core::LogDomain kLog("war");

// A reply holds at most this many rows; more is a malformed reply.
constexpr int kMostRows = 1000;
// The same kind of cap for the heroes within one row.
constexpr int kMostHeroes = 100;

// Without a Toasts service the text is dropped silently.
void toast(const std::string& text) {
  if (app::hasService<app::Toasts>()) app::toasts().show(text, false);
}

// An empty value stands for "no parent" when no scene is running.
core::Value sceneValue() {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  return scene ? core::Value(core::Ref<core::HostObject>(scene)) : core::Value();
}

// The values are the arguments of the label's localized text, in the order its pattern takes them.
// A null label is skipped, so the result of bound() can be passed straight in.
void fillLabel(engine::Node* label, std::initializer_list<core::Value> values) {
  if (!label) return;
  std::vector<core::Value> v(values);
  app::ViewUtil::SetLocalString(label, core::Args(v.data(), v.size()));
}

core::Ref<core::HostObject> wartime(app::MyApp& app) {
  return app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("wartime");
}

// Joins two record sets by countryId. The dead ones are gathered first so that each "warcountry"
// record can look itself up while it is read: with a dead record for country 3 and deadTime 500,
// the entry of country 3 gets dead = true and deadTime 500, and the others keep their defaults.
// The position in the sorted result is what the popup shows as the rank.
std::vector<CountryEntry> sortedCountries(app::MyApp& app) {
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  std::map<double, double> dead;
  data.GetPlayerDataAll("warCountryDead")->forEach([&](const core::Value&, const core::Value& r) {
    dead[app::numberField(r, "countryId")] = app::numberField(r, "deadTime");
  });
  std::vector<CountryEntry> out;
  data.GetPlayerDataAll("warcountry")->forEach([&](const core::Value&, const core::Value& r) {
    CountryEntry e{app::numberField(r, "countryId"), app::numberField(r, "force"), app::numberField(r, "dataId")};
    if (auto it = dead.find(e.countryId); it != dead.end()) {
      e.dead = true;
      e.deadTime = it->second;
    }
    out.push_back(e);
  });
  sortCountries(out);
  return out;
}

}  // namespace

// ---- rows

core::Value rowsValue(const std::vector<DevoteRow>& rows) {
  // Lists are keyed from 1 without gaps, because rowsOf reads upwards from 1 and stops at the
  // first missing index.
  auto list = core::Table::make();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const DevoteRow& r = rows[i];
    auto heroes = core::Table::make();
    for (std::size_t h = 0; h < r.heroes.size(); ++h)
      heroes->set(core::Value(static_cast<double>(h + 1)),
                  core::Value(core::Table::map({{core::Value("tmplId"), core::Value(r.heroes[h].first)},
                                                {core::Value("star"), core::Value(r.heroes[h].second)}})));
    list->set(core::Value(static_cast<double>(i + 1)),
              core::Value(core::Table::map({{core::Value("playerId"), core::Value(r.playerId)},
                                            {core::Value("name"), core::Value(r.name)},
                                            {core::Value("level"), core::Value(r.level)},
                                            {core::Value("rank"), core::Value(r.rank)},
                                            {core::Value("devote"), core::Value(r.devote)},
                                            {core::Value("heroAry"), core::Value(heroes)}})));
  }
  return core::Value(list);
}

// The reverse of rowsValue. A value that is not a table gives no rows, and the first index that
// holds no table ends the list, so a gap would cut off everything behind it. The hero lists are
// read the same way.
std::vector<DevoteRow> rowsOf(const core::Value& value) {
  std::vector<DevoteRow> out;
  if (!value.isTable()) return out;
  for (int i = 1;; ++i) {
    const core::Value r = value.asTable().get(core::Value(i));
    if (!r.isTable()) break;
    DevoteRow row{app::numberField(r, "playerId"), core::toDisplayText(app::recordField(r, "name")),
                  app::numberField(r, "level"),    app::numberField(r, "rank"),
                  app::numberField(r, "devote"),   {}};
    const core::Value heroes = app::recordField(r, "heroAry");
    if (heroes.isTable())
      for (int h = 1;; ++h) {
        const core::Value e = heroes.asTable().get(core::Value(h));
        if (!e.isTable()) break;
        row.heroes.emplace_back(app::numberField(e, "tmplId"), app::numberField(e, "star"));
      }
    out.push_back(std::move(row));
  }
  return out;
}

void openRewardRank(app::MyApp& app, double type, const DevoteList& list) {
  // The order is the one UISeasonRewardRank::onCreate reads by index: parent, ranking type, rows,
  // position to show.
  const core::Value args[] = {sceneValue(), core::Value(type), rowsValue(list.rows),
                              core::Value(openingPosition(list))};
  app.createView(UISeasonRewardRank::kViewName, core::Args(args, 4));
}

namespace {

// The reply carries no rank, so r.rank keeps its default here and the rows are only in the order
// they were sent. The second argument of count() is the number of fields a row takes at least:
// five with the hero count, four without.
std::vector<DevoteRow> readRankingRows(native::ReplyReader& reply, bool withHeroes) {
  // A row is id, name, level and devote, then the hero count when sent.
  std::vector<DevoteRow> rows(static_cast<std::size_t>(reply.count(kMostRows, withHeroes ? 5 : 4)));
  for (DevoteRow& r : rows) {
    r.playerId = reply.number();
    r.name = reply.text();
    r.level = reply.number();
    r.devote = reply.number();
    if (!withHeroes) continue;
    // Each hero takes two fields, its tmplId and its star.
    const int heroes = reply.count(kMostHeroes, 2);
    for (int h = 0; h < heroes; ++h) {
      // Read into a local first: C++ leaves the order in which call arguments are evaluated open,
      // so two number() calls inside emplace_back could swap tmplId and star.
      const double hero = reply.number();
      r.heroes.emplace_back(hero, reply.number());
    }
  }
  return rows;
}

}  // namespace

// The error text comes first, and rows are read only when it is empty. ok() is asked once, after
// all reading, so a reply that breaks off halfway loses its rows as a whole. A reply that does not
// read is logged and not toasted, even if it began with an error text.
std::optional<std::vector<DevoteRow>> rankingReply(core::Args reply, bool withHeroes) {
  native::ReplyReader r(reply);
  const std::string error = r.text();
  std::vector<DevoteRow> rows;
  if (error.empty()) rows = readRankingRows(r, withHeroes);
  if (!r.ok()) {
    kLog.error("the devote ranking is refused: %s", r.error().c_str());
    return std::nullopt;
  }
  if (!error.empty()) {
    toast(error);
    return std::nullopt;
  }
  return rows;
}

// The rank is the marker kOwnRank and not a real place; devoteUpdate passes the same marker to
// rankText when the player has no rank to print. The row is built when a ranking reply arrives, so
// its devote is the mirrored value of that moment.
DevoteRow ownRow(app::MyApp& app) {
  auto& data = *app.manager<playerdata::PlayerDataMgr>();
  core::Ref<core::HostObject> player = data.GetPlayerDataOne("player");
  core::Ref<core::HostObject> joiner = playerdata::ownRecord(data, "warjoiner", "warPlayerId");
  return DevoteRow{
      data.m_nPlayerID.numberOr(0),       player ? core::toDisplayText(player->member("name")) : std::string(),
      app::numberField(player, "level"),  kOwnRank,
      app::numberField(joiner, "devote"), {}};
}

// ---- targets page

void UISeasonTarget::onCreate(core::Args args) {
  // Each part is filled once here and then again by its own listener. "warcountry" is listened to
  // twice, since both the stage and the country rank depend on it.
  app::ViewUtil::BindComponent(*this);
  close_ = war::functionArg(args, 0);
  statusUpdate();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"wartime", "warcountry", "warcity"},
                                        [this](const core::Value&, const core::Value&) { statusUpdate(); });
  if (core::Ref<core::HostObject> season = wartime(getApp()))
    if (engine::Node* time = bound(*this, "lbSeasonTime"))
      app::TimeUtil::SetTimeCountDown(
          *time,
          [](std::int64_t left) { return app::TimeUtil::DescTime("ddhhmmss", static_cast<double>(left), true, 3); },
          app::numberField(season, "endTime"));
  countryRankUpdate();
  // Both tags are needed because sortedCountries merges the two record sets, so a country's death
  // can change the entries without any "warcountry" change.
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"warcountry", "warCountryDead"},
                                        [this](const core::Value&, const core::Value&) { countryRankUpdate(); });
  onClick(bound(*this, "btCountryRank"), [this] {
    const core::Value scene = sceneValue();
    getApp().createView(UISeasonCountryRank::kViewName, core::Args(&scene, 1));
  });
  devoteUpdate();
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"warjoiner"},
                                        [this](const core::Value&, const core::Value&) { devoteUpdate(); });
  // Does nothing until a ranking has been received. Type 1 selects the popup's first title and
  // shows no rewards in the rows.
  onClick(bound(*this, "btDevoteRank"), [this] {
    if (devote_) openRewardRank(getApp(), 1, *devote_);
  });
}

// Rebuilds the stage from nothing instead of updating it. It runs at creation, on a change of its
// listened records, after each accepted ranking reply and when a truce runs out, so nothing may
// hold on to nodes of the old stage.
void UISeasonTarget::statusUpdate() {
  ++statusUpdates_;
  // The old stage goes before the layout is looked up, so a status without a layout leaves stage_
  // null and not a stale stage on screen.
  if (stage_) {
    stage_->removeFromParent();
    stage_ = nullptr;
  }
  core::Ref<core::HostObject> season = wartime(getApp());
  const double status = app::numberField(season, "warStatus");
  // Status 2 gives "ui/campaign_battle/nation_season_target_2", looked for as
  // "res/ui/campaign_battle/nation_season_target_2.json".
  const std::string layout = kStagePrefix + core::formatNumber(status);
  // A stage without a layout of its own shows none.
  if (!engine::FileUtils::instance().isFileExist("res/" + layout + ".json")) return;
  const core::Value name(layout);
  stage_ = getApp().createView("base.view.uiemptyview", core::Args(&name, 1));
  if (!stage_) return;
  addChild(stage_);
  engine::Node& stage = *stage_;

  // The player's own record wins over the season's: a warCount of 3 shows 4. Only without that
  // record is the "season" field shown, as it stands. With neither, the label is left as the
  // layout has it.
  core::Ref<core::HostObject> info =
      playerdata::ownRecord(*getApp().manager<playerdata::PlayerDataMgr>(), "dsplayerinfo", "infoPlayerId");
  if (info)
    fillLabel(bound(stage, "lbSeasonNum"), {core::Value(app::numberField(info, "warCount") + 1)});
  else if (season)
    fillLabel(bound(stage, "lbSeasonNum"), {core::Value(app::numberField(season, "season"))});

  if (engine::Node* go = bound(stage, "goto"))
    onClick(go, [this] {
      // Only from the war map: the camera moves there, then the window closes.
      if (!app::ViewUtil::FindSceneView(campaignmap::CampaignMapMgr::kMapScene)) return;
      // Looked up at the click, not when the stage is built. If the city, the map scene or the
      // camera move fails, the handler returns early and the window stays open.
      auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
      const core::Value config = war ? war->GetWarStatusConfig() : core::Value();
      const std::optional<double> city = app::numberFieldIf(config, "middleCityId");
      app::WarMapScene* scene = app::warMapScene();
      if (!city || !scene || !scene->moveCameraToCity(*city)) return;
      if (close_) close_();
    });
  // Any other status that has a layout gets only the season number and the "goto" button.
  if (status == 1) stageOne(stage);
  if (status == 2) stageTwo(stage);
}

// Fills the target city, its holder or truce, and the stage's rewards. Without a middleCityId the
// city part is skipped, but the rewards at the end are still filled.
void UISeasonTarget::stageOne(engine::Node& stage) {
  auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  if (!war) return;
  const core::Value config = war->GetWarStatusConfig();
  const std::optional<double> city = app::numberFieldIf(config, "middleCityId");
  if (city) {
    const core::Value tmpl = war->GetWarMapTmpl(*city);
    if (tmpl.isTable())
      fillLabel(bound(stage, "lbLevel"), {app::recordField(tmpl, "name"), app::recordField(tmpl, "level")});
    const core::Value cityConfig = war->GetCityConfig(*city);
    if (engine::Node* icon = bound(stage, "ndIcon"); icon && cityConfig.isTable()) {
      app::PortraitUtil::SetIcon(icon, core::Value("#" + core::toDisplayText(app::recordField(cityConfig, "icon"))));
      war->SetWarCityIconScale(*city, *icon);
    }
    // Without a "warcity" record for this city the country name, status and time stay untouched.
    auto filter = core::Table::map({{core::Value("cityId"), core::Value(*city)}});
    core::Ref<core::HostObject> held =
        getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("warcity", filter.get());
    if (held) {
      // A holder above 0 decides first, so a held city shows as held even while safeEndTime lies
      // ahead. With no holder, a safeEndTime ahead of now means a truce, and otherwise both status
      // and time are hidden.
      const double holder = app::numberField(held, "countryId");
      setText(bound(stage, "lbCountryName"), war::countryName(getApp(), holder));
      engine::Node* statusLabel = bound(stage, "lbStatus");
      engine::Node* time = bound(stage, "lbTime");
      const double now = war::serverNow();
      const double safeEnd = app::numberField(held, "safeEndTime");
      // The time goes with its status: its layout text is a raw pattern.
      show(time, holder > 0 || safeEnd > now);
      if (holder > 0) {
        show(statusLabel, true);
        setText(statusLabel, kHeld);
        const double end = app::numberField(wartime(getApp()), "warTargetEndTime");
        if (time)
          app::TimeUtil::SetTimeCountDown(
              *time,
              [](std::int64_t left) {
                // The count-down runs towards the end, but the label shows how long the city has
                // been held. If kHoldSeconds were 3600 and 600 s were left, it would show 3000 s.
                // More time left than kHoldSeconds would give a negative number, which max() turns
                // into 0.
                const double held = warseason::kHoldSeconds - static_cast<double>(left);
                return app::TimeUtil::FormatTime(app::TimeUtil::kDefaultFormat, std::max(0.0, held));
              },
              end);
      } else if (safeEnd > now) {
        show(statusLabel, true);
        setText(statusLabel, kTruce);
        // The rebuild removes the stage this time label belongs to, so the end of the count-down
        // only hands it to CallLater. Once the server time has reached safeEnd and there is still
        // no holder, the rebuilt stage takes the last branch and hides the status.
        if (time) {
          // The stage is rebuilt after the count-down's own tick.
          auto again = app::ViewUtil::SafeAckFunc(this, std::function<void()>([this] { statusUpdate(); }));
          app::TimeUtil::SetTimeCountDown(
              *time,
              [](std::int64_t left) {
                const double s = static_cast<double>(left);
                return app::TimeUtil::DescTime(trucePattern(s), s, true, 3);
              },
              safeEnd, [again] { app::ViewUtil::CallLater(again); });
        }
      } else {
        show(statusLabel, false);
      }
    }
  }
  // This layout names the quality image "imgQuality", while the one of stage two calls it
  // "itemQuality".
  war::fillRewardSlots(getApp(), stage, war::rewardsOf(app::recordField(config, "secdropList")), "imgQuality");
}

void UISeasonTarget::stageTwo(engine::Node& stage) {
  auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  // The arguments are ranking type and rank, so these are the rewards for first place in ranking
  // 1.
  const core::Value first = war ? war->GetWarDevoteRankTmpl(1, 1) : core::Value();
  war::fillRewardSlots(getApp(), stage, war::rewardsOf(app::recordField(first, "dropList")), "itemQuality");
  engine::Node* reward = bound(stage, "btDevoteReward");
  show(reward, true);
  onClick(reward, [this] {
    // The catalogue lists views by full module path, hence the prefix. If the view is not listed,
    // the click does nothing.
    if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + war::UIRankingCity::kViewName)) return;
    const core::Value scene = sceneValue();
    getApp().createView(war::UIRankingCity::kViewName, core::Args(&scene, 1));
  });
  fillLabel(bound(stage, "lbNotJoined"), {core::Value(kNotJoinedHonour)});
}

// The list is sorted anew at each call, because one country's change of force or death can move
// the others.
void UISeasonTarget::countryRankUpdate() {
  const std::vector<CountryEntry> sorted = sortedCountries(getApp());
  const double rank = countryRank(sorted, playerdata::warCountry(*getApp().manager<playerdata::PlayerDataMgr>()).id);
  setText(bound(*this, "lbCountryRank"), core::formatNumber(rank));
}

// Draws the rank label and asks for the ranking when none is held or the held one has expired. The
// first call sends the request and shows the text for kOwnRank; the reply stores the list and
// calls back in to draw the real rank. An expired list stays on display until its reply comes.
// While the list is fresh, a "warjoiner" change only redraws the label from it.
void UISeasonTarget::devoteUpdate() {
  const double now = war::serverNow();
  if (!devote_ || now > expiry_) {
    auto reply = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args a) {
                                              std::optional<std::vector<DevoteRow>> rows = rankingReply(a, false);
                                              // A refused reply leaves list and expiry as they
                                              // were, so the next call of devoteUpdate asks again.
                                              if (!rows) return;
                                              devote_ = devoteList(std::move(*rows), ownRow(getApp()));
                                              // Must be set before devoteUpdate is called below:
                                              // with the old expiry that call would find the list
                                              // outdated and send the request again, reply after
                                              // reply. A reply at server time 1000 is valid up to
                                              // and including 1000 + kRankingSeconds.
                                              expiry_ = war::serverNow() + kRankingSeconds;
                                              devoteUpdate();
                                              statusUpdate();
                                            }));
    app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_ReqTotalDevoteRank, {}, true, core::Value(reply));
  }
  // Empty in two cases, no list yet or a list without a rank for the player; both show the same
  // text.
  const std::optional<double> own = devote_ ? devote_->ownRank : std::nullopt;
  setText(bound(*this, "lbDevoteRank"), own ? core::formatNumber(*own) : rankText(kOwnRank));
}

// ---- country ranking

void UISeasonCountryRank::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = war::parentArg(args);
  // Taken once, so a popup left open keeps the order it was opened with.
  countries_ = sortedCountries(getApp());
  auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
  const double mine = playerdata::warCountry(*getApp().manager<playerdata::PlayerDataMgr>()).id;
  const std::vector<engine::Node*> slots = boundList(*this, "lyCountry");
  for (std::size_t i = 0; i < slots.size(); ++i) {
    engine::Node* slot = slots[i];
    // Slots beyond the season's countries stay empty.
    show(slot, i < countries_.size());
    // A slot may be null here, so it is tested along with the range before it is dereferenced.
    if (!slot || i >= countries_.size()) continue;
    const CountryEntry& c = countries_[i];
    // The index counts from 0 and the rank from 1, so the first entry gets rank 1. Equal countries
    // still get different ranks.
    const double rank = static_cast<double>(i + 1);
    war::showFlag(getApp(), bound(*slot, "ndFlag"), war::flagIcon(c.countryId));
    fillLabel(bound(*slot, "lbForce"), {core::Value(c.force)});
    setText(bound(*slot, "lbNationRank"), core::formatNumber(rank));
    const core::Value tmpl = war ? war->GetWarCountryRankTmpl(rank) : core::Value();
    // A rank the table has no row for earns no bonus.
    fillLabel(bound(*slot, "lbRwdRatio"), {core::Value(app::numberField(tmpl, "rewardAddition"))});
    setText(bound(*slot, "lbNationName"), war::countryName(getApp(), c.countryId));
    // Rank 2 uses "nation/rank2"; rank 4 and beyond share "nation/rankother".
    app::PortraitUtil::SetIcon(bound(*slot, "ndRankBg"),
                               core::Value(rank <= 3 ? "nation/rank" + core::formatNumber(rank) : "nation/rankother"));
    grey(slot, c.dead);
    if (engine::Node* bg = bound(*slot, "imgBg"); bg && c.countryId == mine) bg->setColor(kOwnRowColour);
  }
  onClick(bound(*this, "btClose"), [this] { war::closePopup(*this); });
  // Opened last, when the slots are filled. Without a parent the view does not attach itself.
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

// ---- ranking list

void UISeasonRewardRank::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = war::parentArg(args);
  // A missing type counts as 1.
  type_ = core::arg(args, 1).numberOr(1);
  // Must come before the list is made, which takes its row count from rows_ and fills its cells
  // from it.
  rows_ = rowsOf(core::arg(args, 2));
  const std::vector<engine::Node*> titles = boundList(*this, "ndTitle");
  // Titles are matched by position counted from 1, so type 2 shows the second "ndTitle" and hides
  // the others.
  for (std::size_t i = 0; i < titles.size(); ++i) show(titles[i], static_cast<double>(i + 1) == type_);
  onClick(bound(*this, "btClose"), [this] { war::closePopup(*this); });
  engine::Node* area = bound(*this, "lyList");
  list_ = war::listIn(getApp(), area, kRowLayout, kRowHeight, rows_.size(),
                      [this](engine::Node& cell, const core::Value&, int idx) { fillRow(cell, idx); });
  if (list_) {
    list_->reloadData();
    const core::Value& position = core::arg(args, 3);
    // The position is optional, and without a number the list keeps the offset reloadData gave it.
    // top is the offset that shows the first row, and adding to it scrolls down. With a top of
    // -680, an opening offset of 540 gives -140, while 800 would give 120 and is held at 0, the
    // end of the list.
    if (position.isNumber() && area) {
      const double offset = openingOffset(position.asNumber(), kRowHeight, area->getContentSize().height);
      const float top = list_->minContainerOffset().y;
      list_->setContentOffset({0, std::min(0.0f, top + static_cast<float>(offset))});
    }
  }
  if (parent) app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this));
}

// Cells are reused for other rows, so whatever differs between rows has to be set again at each
// fill. An index outside rows_ leaves the cell as it is.
void UISeasonRewardRank::fillRow(engine::Node& cell, int idx) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= rows_.size()) return;
  const DevoteRow& row = rows_[static_cast<std::size_t>(idx)];
  const std::vector<engine::Node*> titles = boundList(cell, "ndTitle");
  engine::Node* shown = nullptr;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const bool on = static_cast<double>(i + 1) == type_;
    show(titles[i], on);
    if (on) shown = titles[i];
  }
  // The rank comes from the row and not from idx, so a row's place in the list need not equal its
  // rank.
  setText(bound(cell, "lbRank"), rankText(row.rank));
  setText(bound(cell, "lbName"), row.name);
  if (shown) {
    setText(bound(*shown, "lbDevote"), core::formatNumber(row.devote));
    // Only ranking 2 shows rewards in its rows. The tier is looked up by the row's rank; in war
    // status 2 its "secdropList" applies, in any other its "dropList".
    if (type_ == 2) {
      auto war = getApp().managerIfAny<campaignmap::CampaignMapMgr>();
      const core::Value tier = war ? war->GetWarDevoteRankTmpl(2, row.rank) : core::Value();
      const bool second = app::numberField(wartime(getApp()), "warStatus") == 2;
      war::fillRewardSlots(getApp(), *shown,
                           war::rewardsOf(app::recordField(tier, second ? "secdropList" : "dropList")), "imgQuality");
    }
  }
  if (engine::Node* bg = bound(cell, "imgBg")) {
    // The layout's colour, taken the first time the reused row is filled.
    const engine::Color3B layout = layoutColours_.emplace(bg, bg->getColor()).first->second;
    // emplace keeps the first colour stored for a node. If a white cell is filled with the
    // player's row, white is remembered and the cell turns yellow; when it is reused for someone
    // else, the second emplace changes nothing and white is put back. Reading the current colour
    // instead would pass the yellow on.
    const bool own = row.playerId == getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0);
    bg->setColor(own ? kOwnRowColour : layout);
  }
}

// createView finds the views by these names, so this has to run before the page or one of its
// popups is opened.
void registerSeasonTargetViews() {
  app::registerView<UISeasonTarget>(UISeasonTarget::kViewName);
  app::registerView<UISeasonCountryRank>(UISeasonCountryRank::kViewName);
  app::registerView<UISeasonRewardRank>(UISeasonRewardRank::kViewName);
}

}  // namespace warseason
