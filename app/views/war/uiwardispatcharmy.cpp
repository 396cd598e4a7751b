/*
 * Lets the player choose teams to march or be transferred to one city, and prices the transfer.
 * Each class's onCreate ends in the shared build, which wraps every team in an entry table and
 * pairs it with a row. chosen picks the entries marked "sel", and refresh redraws the rows, prices
 * and buttons from them. onDispatch and onTrans check the rules and the price, then hand the
 * entries to the action the class supplied: a callback from the arguments, a server message, or
 * the end of a tutorial step.
 */
#include "app/views/war/uiwardispatcharmy.hpp"

#include <utility>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/dispatchrules.hpp"
#include "app/models/campaignmap/officemgr.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/seasonkit.hpp"
#include "app/views/war/uiwardispatchteamnode.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/action_instant.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
namespace dispatch = campaignmap::dispatch;

namespace {

const core::LogDomain kLog("war");

playerdata::PlayerDataMgr& dataOf(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

// Wraps a callable argument as an Action that passes the entries on as one table. Anything else
// gives an empty Action, which is why the callers test dispatch_ and trans_ before use.
UIWarDispatchArmy::Action actionArg(core::Args args, std::size_t i) {
  const core::Value v = core::arg(args, i);
  if (!v.isCallable()) return {};
  core::Ref<core::Callable> fn = v.callableRef();
  return [fn](const std::vector<core::Value>& entries) {
    auto list = core::Table::make();
    for (const core::Value& e : entries) list->push(e);
    const core::Value arg(list);
    fn->call(core::Args(&arg, 1));
  };
}

// An entry wraps the team's record under "data"; the id is that record's dataId.
double teamIdOf(const core::Value& entry) { return app::numberField(app::recordField(entry, "data"), "dataId"); }

void toastError(const std::string& error) { app::toasts().show(app::Localization::GetDescText(error), false); }

}  // namespace

void UIWarDispatchArmy::onCreate(core::Args args) {
  // Only a style that is not a number falls back to 0xff; an explicit 0 is kept.
  const core::Value style = core::arg(args, 3);
  build(parentArg(args, 0), core::arg(args, 1).numberOr(0), core::arg(args, 2).numberOr(0),
        style.isNumber() ? style.asNumber() : 0xff, actionArg(args, 4), actionArg(args, 5));
}

// The fields are stored first because the checks, the rows and refresh below read them.
void UIWarDispatchArmy::build(engine::Node* parent, double city, double country, double styleMask, Action dispatch,
                              Action trans) {
  parent_ = parent;
  cityId = city;
  countryId = country;
  style = styleMask;
  dispatch_ = std::move(dispatch);
  trans_ = std::move(trans);
  app::ViewUtil::BindComponent(*this);
  onClick(bound(*this, "btClose"), [this] { close(); });
  auto& data = dataOf(getApp());
  auto& war = *getApp().manager<campaignmap::CampaignMapMgr>();
  // All three records are needed. Without them the method returns before any row, button action or
  // data listener exists, and opened stays false.
  if (!campaignmap::warCityRecord(data, cityId) || !war.GetCityConfig(cityId).isTable() ||
      !playerdata::ownRecord(data, "warjoiner", "warPlayerId")) {
    kLog.info("no dispatch to city %g: its warcity, its configuration or the warjoiner record is missing", cityId);
    // An opener that puts it on the scene sees nothing, and it goes at once.
    setVisible(false);
    // Run as an action, the removal waits until the node is on a running scene, so the creator can
    // still add the view it was given.
    runAction(engine::RemoveSelf::create());
    return;
  }
  for (const core::Ref<core::HostObject>& team : getApp().manager<team::TeamManager>()->GetAllTeams())
    teamAry.push_back(core::Value(
        core::Table::map({{core::Value("data"), core::Value(team)}, {core::Value("isGray"), core::Value(false)}})));
  engine::Node* list = bound(*this, "ndTeamList");
  // Each row receives this callback when it is created, so a row can make the whole dialog redraw,
  // including the count and the price that depend on the other rows.
  auto self = core::function([this](core::Args) {
    refresh();
    return core::Value();
  });
  const core::Value refreshArg(app::ViewUtil::SafeAckFunc(this, self, true));
  const double n = static_cast<double>(teamAry.size());
  for (std::size_t i = 0; i < teamAry.size(); ++i) {
    core::Ref<app::ViewBase> v = getApp().createView(UIWarDispatchTeamNode::kViewName, core::Args(&refreshArg, 1));
    auto* row = dynamic_cast<UIWarDispatchTeamNode*>(v.get());
    // A row that could not be made is stored as null, so that rows[i] still belongs to teamAry[i].
    // Loops over rows therefore test for null.
    rows.push_back(row);
    if (!row || !list) continue;
    // The row's box is its layout's.
    engine::Node* box = row->getResourceNode() ? row->getResourceNode() : row;
    const float w = box->getBoundingBox().size.width;
    // Centres the rows on the list's origin: three rows 200 wide stand at -200, 0 and 200, and two
    // stand at -100 and 100.
    row->setPosition({static_cast<float>(-(n - 1) * w / 2 + static_cast<double>(i) * w), 0});
    list->addChild(v);
  }
  // The currency icons are drawn 64 wide; the price line wants them small.
  if (engine::Node* icon = bound(*this, "ndTransCostTp")) icon->setScale(kPriceIconScale);
  onClick(bound(*this, "btDispatch"), [this] { onDispatch(); });
  onClick(bound(*this, "btTrans"), [this] { onTrans(); });
  onClick(bound(*this, "btAutoAdd"), [this] { onAutoAdd(); });
  refresh();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
  opened = true;
  // Registered last, so a data change cannot call refresh before the rows and buttons are set up.
  app::ViewUtil::ListenPlayerDataChange(this, {"warcity", "warjoiner", "wararmy", "team", "teamsoldier", "warcountry"},
                                        [this](const core::Value&, const core::Value&) { refresh(); });
}

double UIWarDispatchArmy::myCountry() const { return playerdata::warCountry(dataOf(getApp())).id; }

bool UIWarDispatchArmy::isAssemble() const {
  return getApp().manager<campaignmap::OfficeMgr>()->isAssembleCity(cityId);
}

// Keeps the order of teamAry. An entry without a "sel" field counts as not chosen.
std::vector<core::Value> UIWarDispatchArmy::chosen() const {
  std::vector<core::Value> out;
  for (const core::Value& e : teamAry)
    if (e.isTable() && e.asTable().get("sel").truthy()) out.push_back(e);
  return out;
}

void UIWarDispatchArmy::refresh() {
  const double country = myCountry();
  // The rows are updated before the count is taken, so a mark changed during onUpdate is already
  // counted in n.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i]) rows[i]->onUpdate(teamAry[i], cityId, country);
  const std::size_t n = chosen().size();
  show(bound(*this, "lbCost"), false);
  if (engine::Node* march = bound(*this, "btDispatch")) app::ColorUtil::GrayNode(*march, n == 0);
  auto& data = dataOf(getApp());
  auto& war = *getApp().manager<campaignmap::CampaignMapMgr>();
  auto city = campaignmap::warCityRecord(data, cityId);
  const bool assemble = isAssemble();
  const bool ownBig = war.IsWarBigCity(cityId) && app::numberField(city, "countryId") == country;
  auto& cost = *getApp().manager<cost::CostMgr>();
  // A price of 0 is asked only to read the second result, the amount the player holds.
  const double gold = cost.CheckCost(cost::CostType::Currency, kGold, 0).second;
  const double silver = cost.CheckCost(cost::CostType::Currency, kSilver, 0).second;
  // The whole offer is decided in one call: whether it is shown, its currency, price and holding,
  // and the button's grey state. An attackCountry above 0 marks a city under attack, the same test
  // by which onTrans charges gold.
  const dispatch::TransOffer offer =
      dispatch::transOffer(assemble, ownBig, app::numberField(city, "attackCountry") > 0, n, gold, silver);
  engine::Node* trans = bound(*this, "ndTrans");
  show(trans, offer.shown);
  if (offer.shown) {
    const int code = offer.currency == dispatch::Currency::Gold ? kGold : kSilver;
    cost.SetCostComp(bound(*this, "ndTransCostTp"), boundText(*this, "lbTransCostVal"), nullptr, nullptr,
                     cost::Cost{cost::CostType::Currency, static_cast<double>(code), offer.price}, false);
    engine::Node* holding = bound(*this, "lbSilver");
    show(holding, offer.showHolding);
    if (offer.showHolding) {
      const core::Value v[] = {core::Value(code == kGold ? gold : silver)};
      setFormat(holding, core::Args(v, 1));
    }
    // gray is optional; when it is not set, the button keeps the look it has.
    if (engine::Node* bt = bound(*this, "btTrans"); bt && offer.gray) app::ColorUtil::GrayNode(*bt, *offer.gray);
  }
  // While the city assembles, the countdown calls refresh at its end, so the dialog leaves that
  // state without a data change. In the other case it is stopped, or one started by an earlier
  // refresh would run on.
  if (trans) {
    if (assemble) {
      auto end = app::numberField(playerdata::countryRecord(data, core::Value(country)), "assembleEndTime");
      app::TimeUtil::SetTimeCountDown(*trans, {}, end, app::ViewUtil::SafeAckFunc(this, [this] { refresh(); }));
    } else {
      app::TimeUtil::StopTimeCountDown(*trans);
    }
  }
  show(bound(*this, "ndDispatch"), !assemble);
  const char* names[] = {"btClose", "btAutoAdd", "ndDispatch", "ndTrans"};
  std::array<bool, 4> visible{};
  // Read after ndTrans and ndDispatch have been shown or hidden above, since the placement depends
  // on which parts are visible now. A missing node counts as hidden.
  for (std::size_t i = 0; i < 4; ++i) visible[i] = bound(*this, names[i]) && bound(*this, names[i])->isVisible();
  const std::array<dispatch::BottomPlace, 4> places = dispatch::bottomRow(style, visible);
  for (std::size_t i = 0; i < 4; ++i) {
    engine::Node* n = bound(*this, names[i]);
    if (!n) continue;
    show(n, places[i].shown);
    // Only x changes; the height stays the layout's.
    if (places[i].shown) n->setPosition({static_cast<float>(places[i].x), n->getPosition().y});
  }
}

void UIWarDispatchArmy::onDispatch() {
  const std::vector<core::Value> entries = chosen();
  if (entries.empty()) return;
  auto& data = dataOf(getApp());
  const playerdata::MyCountry mine = playerdata::myCountry(data);
  const double owner = app::numberField(campaignmap::warCityRecord(data, cityId), "countryId");
  // The truce is tested with the server time of the tap, not that of the last refresh, as the
  // dialog may have stood open for a while. A refusal leaves the dialog and the choice as they
  // are.
  const double t = serverNow();
  if (dispatch::truceRefuses(static_cast<bool>(mine.info), owner != mine.id,
                             getApp().manager<campaignmap::CampaignMapMgr>()->IsWarBigCity(cityId), t, midnightOf(t))) {
    toastError(kTruceText);
    return;
  }
  if (dispatch_) dispatch_(entries);
}

// Transfers go only to a city of the player's own country that is assembling or is a big city.
// Assembling is free, a big city under attack costs gold after a confirmation, and otherwise
// silver is charged without asking. The conditions are tested again here because the city may have
// changed hands since the button was drawn.
void UIWarDispatchArmy::onTrans() {
  const std::vector<core::Value> entries = chosen();
  auto& data = dataOf(getApp());
  auto city = campaignmap::warCityRecord(data, cityId);
  const bool assemble = isAssemble();
  if (entries.empty() || !(assemble || getApp().manager<campaignmap::CampaignMapMgr>()->IsWarBigCity(cityId)) ||
      app::numberField(city, "countryId") != myCountry())
    return;
  if (assemble) {
    if (trans_) trans_(entries);
    return;
  }
  const double count = static_cast<double>(entries.size());
  auto& cost = *getApp().manager<cost::CostMgr>();
  if (app::numberField(city, "attackCountry") > 0) {
    // The price is per team, so three teams cost three times War_TransTeamGold.
    const double price = count * team::LogicGlobalDef::War_TransTeamGold;
    if (!cost.CheckCost(cost::CostType::Currency, kGold, price, true).first) return;
    // The entries are captured by value: the teams sent are those the confirmed price was worked
    // out for, even if the choice changes while the question is open.
    auto go = app::ViewUtil::SafeAckFunc(this, [this, entries] {
      if (trans_) trans_(entries);
    });
    app::alerts().confirm(app::Localization::GetDescText(kGoldConfirmText, core::formatNumber(price)), go, {},
                          app::Localization::GetDescText(kGoldConfirmTitle));
    return;
  }
  const double price = count * team::LogicGlobalDef::War_TransTeamSilver;
  if (!cost.CheckCost(cost::CostType::Currency, kSilver, price, true).first) return;
  if (trans_) trans_(entries);
}

// Refills every team in the dialog, not just the chosen ones.
void UIWarDispatchArmy::onAutoAdd() {
  auto& data = dataOf(getApp());
  std::vector<core::Ref<core::HostObject>> teams;
  bool busy = false;
  for (const core::Value& e : teamAry) {
    auto filter = core::Table::map(
        {{core::Value("armyPlayerId"), data.m_nPlayerID}, {core::Value("teamId"), core::Value(teamIdOf(e))}});
    auto army = data.GetPlayerDataOne("wararmy", filter.get());
    // A negative status marks the team as busy and skips it; a team with no wararmy record is
    // refilled. With three teams of which one is busy, the toast shows once and the other two are
    // still filled.
    if (army && app::numberField(army, "status") < 0) {
      busy = true;
      continue;
    }
    const core::Value team = app::recordField(e, "data");
    if (team.isHost()) teams.push_back(team.hostRef());
  }
  if (busy) toastError(kBusyFillText);
  if (teams.empty()) return;
  // Run when the refill is done, so that the rows can play their soldier animation.
  auto done = app::ViewUtil::SafeAckFunc(this, core::function([this](core::Args) {
                                           for (UIWarDispatchTeamNode* row : rows)
                                             if (row) row->CheckSoldierAnimation();
                                           return core::Value();
                                         }));
  getApp().manager<team::TeamManager>()->DoTeamAutoAdd(teams, core::Value(done));
}

void UIWarDispatchArmy::close() { app::SecondaryView::CloseSecondaryView(getParent(), this); }

// ---- the war map's dispatch ----

void UIWarDispatchTeam::onCreate(core::Args args) {
  // Takes only the first three arguments. The style is fixed at 0xff, and the actions are this
  // class's own senders instead of callbacks.
  build(
      parentArg(args, 0), core::arg(args, 1).numberOr(0), core::arg(args, 2).numberOr(0), 0xff,
      [this](const std::vector<core::Value>& e) { sendMarch(e); },
      [this](const std::vector<core::Value>& e) { sendTrans(e); });
}

namespace {

// Builds the reply handler that both messages share. The what pointer is kept until the reply
// arrives, so it must point to text that lives that long, such as a literal.
core::Value replyTo(UIWarDispatchArmy& dialog, const char* what) {
  return core::Value(app::ViewUtil::SafeAckFunc(&dialog, core::function([&dialog, what](core::Args a) {
    // The error text alone; a reply that does not read leaves the dialog open.
    native::ReplyReader r(a);
    // The text is read first because ok tells whether that read worked; only then does an empty
    // text mean success.
    const std::string error = r.text();
    if (!r.ok())
      kLog.error("the %s reply is refused: %s", what, r.error().c_str());
    else if (error.empty())
      dialog.close();
    else
      toastError(error);
    return core::Value();
  })));
}

}  // namespace

// The message holds the player, the country and the number of teams, then a team and city pair for
// each team. Teams 4 and 7 going to city 12 give: player, country, 2, 4, 12, 7, 12.
void UIWarDispatchTeam::sendMarch(const std::vector<core::Value>& entries) {
  if (entries.empty()) return close();
  const bool guide = getApp().manager<guide::GuideWarMgr>()->isGuide;
  std::vector<core::Value> fields{core::Value(dataOf(getApp()).m_nPlayerID.numberOr(0)), core::Value(countryId),
                                  core::Value(static_cast<double>(entries.size()))};
  std::vector<double> sent;
  for (const core::Value& e : entries) {
    sent.push_back(teamIdOf(e));
    fields.push_back(core::Value(sent.back()));
    fields.push_back(core::Value(cityId));
  }
  app::MessageDelegate::SendSimpleWaitingMsg(
      guide ? native::MSG_TAG::War_Guide_MoveArmy : native::MSG_TAG::War_MoveArmy,
      core::Args(fields.data(), fields.size()), true, replyTo(*this, "march"));
  // The map manager is told as soon as the message is sent, without waiting for the reply. The
  // tutorial's march is left out.
  if (!guide) getApp().manager<campaignmap::CampaignMapMgr>()->OnWarMoveArmySent(sent);
}

// Unlike the march, the city stands once, before the count: teams 4 and 7 to city 12 give player,
// 12, 2, 4, 7. An empty list needs no test here, since onTrans has already refused it.
void UIWarDispatchTeam::sendTrans(const std::vector<core::Value>& entries) {
  const bool guide = getApp().manager<guide::GuideWarMgr>()->isGuide;
  std::vector<core::Value> fields{core::Value(dataOf(getApp()).m_nPlayerID.numberOr(0)), core::Value(cityId),
                                  core::Value(static_cast<double>(entries.size()))};
  for (const core::Value& e : entries) fields.push_back(core::Value(teamIdOf(e)));
  app::MessageDelegate::SendSimpleWaitingMsg(
      guide ? native::MSG_TAG::War_Guide_TransArmy : native::MSG_TAG::War_TransArmy,
      core::Args(fields.data(), fields.size()), true, replyTo(*this, "transfer"));
}

// ---- the tutorial's dispatch ----

void UIWarDispatchTeamGuide::onCreate(core::Args args) {
  // The third argument is the completion callback here, not a country, so the country is taken
  // from the player's own data.
  complete_ = core::arg(args, 2);
  const double country = playerdata::myCountry(dataOf(getApp())).id;
  build(parentArg(args, 0), core::arg(args, 1).numberOr(0), country, kStyle,
        [this](const std::vector<core::Value>&) {
          close();
          // Taking the callback out of the member before calling it makes it run at most once,
          // even if the button is tapped again.
          const core::Value done = std::exchange(complete_, core::Value());
          if (done.isCallable()) done.asCallable().call({});
        },
        {});
}

void registerUIWarDispatchArmy() {
  app::registerView<UIWarDispatchTeamGuide>(UIWarDispatchTeamGuide::kViewName);
  app::registerView<UIWarDispatchArmy>(UIWarDispatchArmy::kViewName);
  app::registerView<UIWarDispatchTeam>(UIWarDispatchTeam::kViewName);
}

}  // namespace war
