/*
 * Draws one team's row and decides whether that team can go to the target city. Each onUpdate
 * looks up the team's records, condenses them into plain facts and lets the dispatch rules return
 * a verdict with a reason or a route. The verdict drives the greying, the reason plate and the
 * march time, and the entry table carries the result and the choice back to the dialog. A tap
 * changes the entry first, then redraws the row, then runs the dialog's own refresh.
 */
#include "app/views/war/uiwardispatchteamnode.hpp"

#include <map>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/officemgr.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
namespace dispatch = campaignmap::dispatch;

namespace {

// Server time, so that march times and season checks do not depend on the device clock.
double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

// Gives null for a missing field or one that holds no host object, so callers can test the result
// directly.
core::Ref<core::HostObject> hostField(const core::Value& t, std::string_view name) {
  const core::Value v = app::recordField(t, name);
  return v.isHost() ? v.hostRef() : nullptr;
}

core::Ref<core::Table> where(std::initializer_list<std::pair<const char*, core::Value>> fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(k, v);
  return t;
}

}  // namespace

void UIWarDispatchTeamNode::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value update = core::arg(args, 0);
  // The callback is optional; without it a tap still updates this row. The closure holds its own
  // reference, which keeps the callable alive as long as the row may call it.
  if (update.isCallable()) {
    core::Ref<core::Callable> fn = update.callableRef();
    updateFunc_ = [fn] { fn->call(core::Args()); };
  }
  // The order matters: onTouch writes the new choice into the entry, onUpdate draws the row from
  // it, and the dialog's refresh then finds the entry already up to date.
  onTap(bound(*this, "lyBg"), [this] {
    onTouch();
    onUpdate(entry, cityId, countryId);
    if (updateFunc_) updateFunc_();
  });
}

// Reads cityId, countryId and assemble_, so onUpdate must set these first. Facts whose record is
// absent keep their defaults, and season and army are filled only when their records exist.
dispatch::RowFacts UIWarDispatchTeamNode::factsOf(const core::Ref<core::HostObject>& team,
                                                  const core::Ref<core::HostObject>& army) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  dispatch::RowFacts f;
  f.now = now();
  f.target = cityId;
  if (auto time = data.GetPlayerDataOne("wartime"))
    f.season = std::pair<double, double>{app::numberField(time, "seasonTime"), app::numberField(time, "startTime")};
  f.teamStatus = app::numberField(team, "status");
  const core::Value teamId = team ? team->member("dataId") : core::Value();
  if (army) {
    dispatch::Army a;
    a.status = app::numberField(army, "status");
    a.isInQueue = app::numberField(army, "isInQueue");
    a.cityId = app::numberField(army, "cityId");
    a.pathKey = app::numberField(army, "pathKey");
    a.movePath = app::textField(army, "movePath");
    a.moveEndTime = app::numberField(army, "moveEndTime");
    a.deadTime = app::numberField(army, "deadTime");
    // This is the city the army belongs to now, while targetAttacked below is about the
    // destination. A nonzero attackCountry counts as under attack in both.
    f.armyCityAttacked = app::numberField(campaignmap::warCityRecord(data, a.cityId), "attackCountry") != 0;
    f.army = a;
  }
  // A team is a raid defender only if the raid names a defence army, that army's record exists and
  // the team is listed in it. With defenceArmyId 0 no lookup is made and the flag keeps its
  // default.
  if (auto raid = data.GetPlayerDataOne("raid"); raid && app::numberField(raid, "defenceArmyId") > 0) {
    if (auto ds = data.GetPlayerData("dsArmy", app::numberField(raid, "defenceArmyId"))) {
      auto filter = where({{"armyId", ds->member("dataId")}, {"teamId", teamId}});
      f.raidDefender = static_cast<bool>(data.GetPlayerDataOne("dsArmyteam", filter.get()));
    }
  }
  f.fightPower = getApp().manager<soldier::SoldierManager>()->GetTeamFightPower(teamId.numberOr(0));
  f.targetAttacked = app::numberField(campaignmap::warCityRecord(data, cityId), "attackCountry") != 0;
  f.assembleCity = assemble_;
  if (auto country = playerdata::countryRecord(data, core::Value(countryId)))
    f.homeCity = app::numberField(country, "homeCity");
  return f;
}

// Can be called again at any time with the same or another entry; child views are reused and
// everything shown is set anew. The target and the assemble flag are stored before the facts are
// gathered, since factsOf and drawTime rely on them.
void UIWarDispatchTeamNode::onUpdate(const core::Value& teamInfo, double city, double country) {
  entry = teamInfo;
  cityId = city;
  countryId = country;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto team = hostField(teamInfo, "data");
  auto hero = team ? data.GetPlayerData("hero", app::numberField(team, "heroId")) : nullptr;
  drawHero(hero);
  drawSoldiers(team, hero);
  auto armyFilter =
      where({{"armyPlayerId", data.m_nPlayerID}, {"teamId", team ? team->member("dataId") : core::Value()}});
  auto army = team ? data.GetPlayerDataOne("wararmy", armyFilter.get()) : nullptr;
  assemble_ = getApp().manager<campaignmap::OfficeMgr>()->isAssembleCity(cityId);
  const dispatch::RowFacts facts = factsOf(team, army);
  auto& war = *getApp().manager<campaignmap::CampaignMapMgr>();
  // The rules receive the route search as a function and supply the starting city themselves. The
  // route they settle on stays in the verdict, where drawTime picks it up.
  verdict = dispatch::rowVerdict(facts, [&](double from) { return war.GetMovePath(from, cityId, countryId); });
  if (teamInfo.isTable()) {
    core::Table& t = teamInfo.asTable();
    t.set("isGray", core::Value(verdict.gray));
    // The default is written only while sel is nil, so redraws do not undo the player's choice. If
    // the default was true and a tap made it false, the next refresh finds false, which is not
    // nil, and keeps it.
    if (t.get("sel").isNil()) t.set("sel", core::Value(dispatch::defaultChoice(verdict.gray, facts.army)));
  }
  if (engine::Node* bg = bound(*this, "lyBg")) app::ColorUtil::GrayNode(*bg, verdict.gray);
  const bool chosen = teamInfo.isTable() && teamInfo.asTable().get("sel").truthy();
  engine::Node* plate = bound(*this, "ndNotSel");
  engine::Node* reason = bound(*this, "lbGrayDesc");
  // A row that turns gray keeps its sel value in the entry; only the mark is hidden.
  show(bound(*this, "ndSel"), !verdict.gray && chosen);
  show(plate, verdict.gray);
  show(bound(*this, "lbTimeBg"), !verdict.gray);
  if (verdict.gray) {
    setText(reason, app::Localization::GetDescText(verdict.reason));
    // The text has to be set before it is measured. A reason 200 wide gives a plate 232 wide, with
    // the text centred at x 116; the plate keeps its height.
    if (plate && reason) {
      const engine::Size text = reason->getContentSize();
      const engine::Size size{text.width + kPlatePadding, plate->getContentSize().height};
      plate->setContentSize(size);
      reason->setPosition({size.width / 2, size.height / 2});
    }
    // An earlier update may have started a countdown on this label, which would go on ticking
    // behind the gray plate.
    if (engine::Node* time = bound(*this, "lbTime")) app::TimeUtil::StopTimeCountDown(*time);
    return;
  }
  drawTime(facts.army);
}

// The head view is created on the first draw and reused later. A missing hero is passed on as nil,
// so the head is still updated and does not keep the hero of an earlier entry.
void UIWarDispatchTeamNode::drawHero(const core::Ref<core::HostObject>& hero) {
  engine::Node* holder = bound(*this, "ndHero");
  if (!holder) return;
  if (!head_) {
    head_ = getApp().createView(heroview::UIHeroHead::kViewName, core::Args());
    if (head_) holder->addChild(head_);
  }
  if (auto* head = dynamic_cast<heroview::UIHeroHead*>(head_.get()))
    head->Update(hero ? core::Value(hero) : core::Value(), core::Value(), heroview::UIHeroHead::Flags{});
}

void UIWarDispatchTeamNode::drawSoldiers(const core::Ref<core::HostObject>& team,
                                         const core::Ref<core::HostObject>& hero) {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  // Stacks are indexed by their pos field because the records need not come in slot order. If two
  // records share a pos, the later one replaces the earlier.
  std::map<double, core::Value> byPos;
  if (team) {
    auto filter = where({{"teamId", team->member("dataId")}});
    data.GetPlayerDataAll("teamsoldier", filter.get())->forEach([&](const core::Value&, const core::Value& s) {
      byPos[app::numberField(s, "pos")] = s;
    });
  }
  // Without its hero the stacks have no maximum.
  double maxSoldier = 0;
  if (hero) {
    const core::Ref<core::Table> attrs = getApp().manager<hero::HeroManager>()->GetHeroAttrs(
        app::numberField(hero, "dataId"), app::numberField(hero, "tmplId"), app::numberField(hero, "star"),
        app::numberField(hero, "level"));
    maxSoldier = attrs ? attrs->get("soldiers").numberOr(0) : 0;
  }
  const std::vector<engine::Node*> holders = boundList(*this, "ndSoldier");
  // Slot i of stacks_ belongs to holder i, and a null slot means its view has not been created
  // yet. The pointers are plain ones, so each view must remain a child of its holder for as long
  // as it is used here.
  stacks_.resize(holders.size(), nullptr);
  for (std::size_t i = 0; i < holders.size(); ++i) {
    engine::Node* holder = holders[i];
    if (!holder) continue;
    if (!stacks_[i]) {
      core::Ref<app::ViewBase> v = getApp().createView(soldier::UITeamSoldier::kViewName, core::Args());
      stacks_[i] = dynamic_cast<soldier::UITeamSoldier*>(v.get());
      if (!stacks_[i]) continue;
      holder->addChild(v);
      // Set up only when the stack view is created, so later redraws do not attach the handler
      // again.
      if (auto* touch = dynamic_cast<engine::ui::Widget*>(stacks_[i]->GetTouchNode())) {
        touch->setTouchEnabled(true);
        soldier::UITeamSoldier* view = stacks_[i];
        onClick(touch, [this, view] {
          // The stack and the hero are looked up at the moment of the tap, because by then the row
          // may show other data than when the handler was attached.
          const core::Value stack = view->soldierInfo();
          if (stack.isNil()) return;
          auto& mirror = *getApp().manager<playerdata::PlayerDataMgr>();
          auto t = hostField(entry, "data");
          auto h = t ? mirror.GetPlayerData("hero", app::numberField(t, "heroId")) : nullptr;
          const core::Value args[] = {stack, core::Value(false), core::Value(1), core::Value(0),
                                      h ? core::Value(h) : core::Value()};
          // The catalog is asked first, so a tap does nothing when the hint view is not
          // registered.
          if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + kSoldierHint)) return;
          app::BaseUtil::HintAutoShow(getApp().createView(kSoldierHint, core::Args(args, 5)), view);
        });
      }
    }
    // Positions count from 1 and holders from 0: holder 0 shows pos 1, holder 2 shows pos 3. A
    // holder without a stack hides its view and keeps it for a later update.
    auto it = byPos.find(static_cast<double>(i + 1));
    if (it == byPos.end()) {
      show(stacks_[i], false);
      continue;
    }
    stacks_[i]->Update(it->second, maxSoldier, true, core::Value(), hero ? core::Value(hero) : core::Value());
    show(stacks_[i], true);
  }
}

// Expects a fresh verdict and assemble_ from onUpdate. A verdict without a path is drawn with an
// empty route.
void UIWarDispatchTeamNode::drawTime(const std::optional<dispatch::Army>& army) {
  engine::Node* label = bound(*this, "lbTime");
  if (!label) return;
  const campaignmap::CampaignMapMgr::Route path = verdict.path.value_or(campaignmap::CampaignMapMgr::Route{});
  const bool assemble = assemble_;
  // Captures copies and not this, because the countdown goes on calling it after drawTime has
  // returned.
  auto textAt = [assemble, army, path](double t) {
    return app::TimeUtil::DescTime("hhmmss", dispatch::marchSeconds(assemble, army, path, t), true, 2);
  };
  const core::Value v[] = {core::Value(textAt(now()))};
  // Drawn once right away, so the label is correct before the first tick and also when no
  // countdown follows.
  setFormat(label, core::Args(v, 1));
  // Without an end time there is nothing to count towards, so a countdown left from an earlier
  // update is stopped and the text stays fixed.
  const std::optional<double> end = dispatch::marchEnd(assemble, army, path);
  if (!end) {
    app::TimeUtil::StopTimeCountDown(*label);
    return;
  }
  // Each tick draws the march time of that second, whatever is left of the road.
  app::TimeUtil::SetTimeCountDown(
      *label, std::function<std::string(std::int64_t)>([textAt](std::int64_t) { return textAt(now()); }), *end);
}

// Changes only the entry; the tap handler does the redrawing. A gray row keeps its choice and
// repeats its reason as a toast, taken from the label, or from the verdict when the layout has no
// such text.
void UIWarDispatchTeamNode::onTouch() {
  if (!entry.isTable()) return;
  core::Table& t = entry.asTable();
  if (t.get("isGray").truthy()) {
    engine::Node* reason = bound(*this, "lbGrayDesc");
    auto* text = dynamic_cast<engine::ui::Text*>(reason);
    app::toasts().show(text ? text->getString() : app::Localization::GetDescText(verdict.reason), false);
    return;
  }
  t.set("sel", core::Value(!t.get("sel").truthy()));
}

void UIWarDispatchTeamNode::CheckSoldierAnimation() {
  // Slots never filled are null, and hidden views may still hold a stack from an earlier update,
  // so both are skipped.
  for (soldier::UITeamSoldier* s : stacks_)
    if (s && s->isVisible()) s->CheckNotFullAnimation();
}

void registerUIWarDispatchTeamNode() { app::registerView<UIWarDispatchTeamNode>(UIWarDispatchTeamNode::kViewName); }

}  // namespace war
