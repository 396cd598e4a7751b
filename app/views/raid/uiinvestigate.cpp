/*
 * Shows the report on a raid site: either the player's own castle with what it would lose, or a
 * target with the last spy result. fill picks the side from siteId; both sides put their figures
 * into a Plunder and hand it to fillResult, which rebuilds the defender list and the resource
 * rows. drawCell then reads defenders_ by index, so that list must be rebuilt before the table is
 * updated. Changes to the watched player data run fill again, and nothing caches the target
 * record. The buttons lead to spying, dispatch, defence and protection, and late callbacks test a
 * shared alive flag.
 */
#include "app/views/raid/uiinvestigate.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/combatteam/combatteammgr.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/raid/raidmessages.hpp"
#include "app/models/raid/raidrecords.hpp"
#include "app/models/team/teammgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace raidview {

using namespace app::nodebits;

namespace {

// Height plus gap is the step between resource rows: they sit at 0, -47, -94 and so on.
constexpr float kResRowHeight = 42;
constexpr float kResRowGap = 5;

// Server time, the clock that the end times in the records are compared with here.
double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

// A null record reads as 0, the same as a field that holds no number.
double num(const core::Ref<core::HostObject>& r, std::string_view f) { return r ? r->member(f).numberOr(0) : 0; }
double num(const core::Value& v, std::string_view f) { return app::numberField(v, f); }

void badNews(const std::string& text) { app::toasts().show(app::Localization::GetDescText(text), false); }

void label(engine::Node* n, std::initializer_list<core::Value> values) {
  const std::vector<core::Value> v(values);
  app::ViewUtil::SetLocalString(n, core::Args(v.data(), v.size()));
}

// Does nothing when no scene view service is present.
void openOverScene(const char* name, std::initializer_list<core::Value> args = {}) {
  const std::vector<core::Value> v(args);
  if (app::hasService<app::SceneViews>()) app::sceneViews().open(name, core::Args(v.data(), v.size()));
}

// The first spy cost: an entry {type, param, value}, or the same three
// numbers in order.
std::optional<cost::Cost> firstCost(const core::Value& costs) {
  // Reads entry 1 of the list. If costOf does not accept it, the entry is read as three numbers in
  // order, so {1, 5, 200} becomes type 1, param 5, value 200. Fewer than three numbers, or a type
  // that is not whole, gives no cost.
  const core::Value first = costs.isTable() ? costs.asTable().get(core::Value(1)) : core::Value();
  if (std::optional<cost::Cost> c = cost::costOf(first)) return c;
  if (!first.isTable() || first.asTable().arrayPart().size() < 3) return std::nullopt;
  const auto& a = first.asTable().arrayPart();
  const std::optional<int> type = core::wholeIn<int>(a[0]);
  if (!type) return std::nullopt;
  return cost::Cost{*type, a[1].numberOr(0), a[2].numberOr(0)};
}

// The hero a defender shows: template id, level, star, or none.
struct HeroFace {
  // Zeros stand for no hero; drawCell tests tmplId > 0.
  double tmplId = 0, level = 0, star = 0;
};

}  // namespace

// protect is in thousandths, and the vault amount comes off what remains. Held 10000, protect 200,
// vault 3000 and uncollected 450 give 8000 - 3000 + 450 = 5450. With a vault of 9000 the first
// part is cut off at 0 and the result is 450: uncollected goods get neither deduction.
double ownPlunder(double held, double protect, double vaultAmount, double uncollected) {
  return std::max(0.0, std::floor(held * (1000 - protect) / 1000) - vaultAmount) + uncollected;
}

// Exactly 60 seconds still reads as just now, and so does a negative age; the formatted text
// starts above 60.
std::string spyAge(double seconds) {
  if (seconds > 60) return app::Localization::GetDescText("{1}前", app::TimeUtil::DescTime("ddhhmm", seconds));
  return app::Localization::GetDescText("刚刚");
}

UIInvestigate::~UIInvestigate() { *alive_ = false; }

bool UIInvestigate::ownMode() const { return raid::isOwnSite(siteId); }

// Looked up afresh on each call and may be null, since the record can vanish while the report is
// open.
core::Ref<core::HostObject> UIInvestigate::target() const {
  return raid::targetAt(*getApp().manager<playerdata::PlayerDataMgr>(), siteId);
}

// The list is created before fill because fill puts rows into it, and the data listener is added
// after the first fill. The table starts without rows.
void UIInvestigate::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value parent = core::arg(args, 0);
  parentNode = core::Ref<engine::Node>(parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr);
  siteId = core::arg(args, 1).numberOr(0);
  addHandler(engine::Node::Event::Cleanup, [this] { *alive_ = false; });

  if (engine::Node* holder = bound(*this, "lyList")) {
    const engine::Size size = holder->getContentSize();
    // Cells are plain empty views with a layout; drawCell adds the child views when it first needs
    // them.
    auto make = [this]() -> core::Ref<engine::Node> {
      const core::Value layout(kCellLayout);
      return getApp().createView(app::UIEmptyView::kViewName, core::Args(&layout, 1));
    };
    list_ = app::TableViewUtil::CreateTableView(
        size.width, size.height, app::CellViewSource(make), size.width, kCellHeight, {},
        [this](engine::Node& cell, const core::Value&, int idx) { drawCell(cell, idx); });
    list_->setDirection(engine::ui::ScrollView::Direction::Vertical);
    holder->addChild(list_);
  }
  onTap(bound(*this, "btInvestigate"), [this] { onInvestigate(); });
  onTap(bound(*this, "btDispatch"), [this] { onDispatch(); });
  onTap(bound(*this, "btDefence"), [] { openOverScene(kDefenceView); });
  onTap(bound(*this, "btProtect"), [] { openOverScene(kProtectView); });
  onTap(bound(*this, "btClose"), [this] { close(); });
  fill();
  // A new spy result, or a change to the defending teams or their soldiers, redraws the report
  // whichever side it shows.
  app::ViewUtil::ListenPlayerDataChange(this, {"raidtarget", "dsArmyteamsoldier", "dsArmyteam"},
                                        [this](const core::Value&, const core::Value&) { fill(); });
  if (parentNode) app::SecondaryView::OpenSecondaryView(parentNode.get(), core::Ref<engine::Node>(this));
}

void UIInvestigate::close() { app::SecondaryView::CloseSecondaryView(getParent(), this); }

void UIInvestigate::fill() {
  if (ownMode())
    fillOwn();
  else
    fillTarget();
}

// Works out the castle's own figures from live data. wallLv is left at its default, as fillOwn
// hides that label.
UIInvestigate::Plunder UIInvestigate::ownRecord() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  auto& city = *getApp().manager<city::CityMgr>();
  Plunder p;
  p.armyId = raid::defenceArmy(data);
  // No level comes back when the building has no template or its level can't be read. The turret
  // then counts as level 0, which adds no turret rows, and the vault template is not looked up.
  auto levelOf = [&](int func) -> std::optional<int> {
    const core::Value b = city.GetBuildingTmplOne("func", func);
    if (!b.isTable()) return std::nullopt;
    std::optional<int> lv;
    core::guarded([&] { lv = city.GetBuildingLevel(num(b, "id")); });
    return lv;
  };
  p.turretLv = levelOf(city::CityMgr::BuildingFunc_Turret).value_or(0);
  core::Value vault;
  if (const std::optional<int> lv = levelOf(city::CityMgr::BuildingFunc_Vault))
    core::guarded([&] { vault = city.GetVaultTmpl(*lv); });
  const core::Ref<core::HostObject> player = data.GetPlayerDataOne("player");
  for (std::size_t i = 0; i < kRaidCurrencies.size(); ++i) {
    const RaidCurrency& c = kRaidCurrencies[i];
    // Stays 0 if the uncollected amount can't be worked out, so one failing currency doesn't stop
    // the others.
    double ore = 0;
    core::guarded([&] { ore = city.PreCalcOreAmount(c.type); });
    p.amounts[i] = ownPlunder(num(player, c.field), num(vault, "protect"), num(vault, c.field), ore);
  }
  return p;
}

void UIInvestigate::fillOwn() {
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const Plunder p = ownRecord();
  show(bound(*this, "ndInvShow"), true);
  show(bound(*this, "lyInvEmpty"), false);
  // fillResult still writes both level labels; they are just hidden here.
  show(bound(*this, "lbWallLv"), false);
  show(bound(*this, "lbTurretLv"), false);
  // A result's age belongs to a spy; the own castle has none.
  show(bound(*this, "lbInvTime"), false);
  show(bound(*this, "ndTarget"), false);
  show(bound(*this, "ndSelf"), true);
  const double end = raid::wallProtectEnd(data);
  const bool open = raid::wallProtected(data, now());
  show(bound(*this, "lbProtectOpen"), open);
  show(bound(*this, "lbProtectNotOpen"), !open);
  // When the countdown ends, fill runs again and finds the protection over, which swaps the two
  // labels. The other branch stops a countdown left from an earlier fill.
  if (engine::Node* timer = bound(*this, "lbProtectTime")) {
    if (open)
      app::TimeUtil::SetTimeCountDown(*timer, {}, end, [this] { fill(); });
    else
      app::TimeUtil::StopTimeCountDown(*timer);
  }
  fillResult(p);
}

// Two separate conditions shape this side: whether the last result is still valid, and whether a
// spy is under way. An old result can stay visible while a new spy runs.
void UIInvestigate::fillTarget() {
  show(bound(*this, "ndTarget"), true);
  show(bound(*this, "ndSelf"), false);
  const core::Ref<core::HostObject> t = target();
  if (!t) {
    // The offer has gone while the report is open: nothing to show.
    show(bound(*this, "ndInvShow"), false);
    show(bound(*this, "lyInvEmpty"), true);
    return;
  }
  setText(bound(*this, "lbPlayerName"), std::string(t->member("targetPlayerName").textOr("")));
  const double country = num(t, "invCountryId");
  if (engine::Node* holder = bound(*this, "ndCountryFlag")) {
    // The flag view is created on the first fill; later fills update that same child.
    if (holder->getChildren().empty()) holder->addChild(getApp().createView(alliance::UIFlag::kViewName));
    if (auto* flag = dynamic_cast<alliance::UIFlag*>(holder->getChildren().front().get()))
      flag->onUpdate({0, 0}, core::Value("nation/flag" + core::formatNumber(country)), core::Value(), core::Value());
  }
  setText(bound(*this, "lbCountryName"),
          core::toDisplayText(getApp().manager<campaignmap::CampaignMapMgr>()->GetHomePlaceName(core::Value(country))));

  // A result stays valid up to and including the second in invValidTime. A record without that
  // field reads as 0 and so counts as out of date.
  const bool valid = !(num(t, "invValidTime") < now());
  show(bound(*this, "ndInvShow"), valid);
  show(bound(*this, "lyInvEmpty"), !valid);
  show(bound(*this, "lbWallLv"), valid);
  show(bound(*this, "lbTurretLv"), valid);
  show(bound(*this, "lbInvTime"), valid);
  if (valid) startAge();

  const bool spying = num(t, "invEndTime") > 0;
  show(bound(*this, "ndInvNormal"), !spying);
  show(bound(*this, "ndInvOver"), spying);
  // This countdown has no end callback. The panel changes back when fill next runs and finds
  // invEndTime no longer above 0.
  if (engine::Node* left = bound(*this, "lbInvLeftTime")) {
    if (spying)
      app::TimeUtil::SetTimeCountDown(*left, {}, num(t, "invEndTime"));
    else
      app::TimeUtil::StopTimeCountDown(*left);
  }
  // The price is needed just while a spy can be started. With no readable cost, both cost nodes
  // are hidden.
  if (!spying) {
    const core::Value costs =
        getApp().manager<campaignmap::CampaignMapMgr>()->GetInvestigateCost(num(t, "targetPlayerLevel"));
    const std::optional<cost::Cost> c = firstCost(costs);
    show(bound(*this, "ndInvCost"), c.has_value());
    show(bound(*this, "lbInvCost"), c.has_value());
    if (c)
      getApp().manager<cost::CostMgr>()->SetCostComp(
          bound(*this, "ndInvCost"), boundAs<engine::ui::Text>(*this, "lbInvCost"), nullptr, nullptr, *c, true);
  }
  // The result panel is hidden for an outdated spy, so its old figures are not passed on.
  if (!valid) return;
  Plunder p;
  p.armyId = num(t, "invDsArmyId");
  // An army id without a record in the player data is dropped, and fillResult then lists no teams
  // for it.
  if (!getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("dsArmy", *p.armyId)) p.armyId.reset();
  p.turretLv = num(t, "invTurretLv");
  p.wallLv = num(t, "invWallLv");
  // The target's fields carry the prefix inv: a currency field coin is read from invcoin.
  for (std::size_t i = 0; i < kRaidCurrencies.size(); ++i)
    p.amounts[i] = num(t, std::string("inv") + kRaidCurrencies[i].field);
  fillResult(p);
}

// fill can call this many times, but the frame callback is added once. It fetches the target on
// each frame, so it follows a newer result without being restarted.
void UIInvestigate::startAge() {
  if (ageRunning_) return;
  ageRunning_ = true;
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("age", [this](float) {
    const core::Ref<core::HostObject> t = target();
    if (!t) return;
    // The record stores when the result expires, so the age is counted back from that. With now
    // 5000, expiry 8000 and a validity of 3600, the spy was at 4400 and the age is 600.
    const double age = now() - num(t, "invValidTime") + team::LogicGlobalDef::Raid_InvestigateValidTime;
    label(bound(*this, "lbInvTime"), {core::Value(spyAge(age))});
  });
}

// Shared by both sides of the report. Turret rows come first, then the army's teams; a failed
// turret lookup leaves out the turret rows and nothing else.
void UIInvestigate::fillResult(const Plunder& p) {
  label(bound(*this, "lbWallLv"), {core::Value(p.wallLv)});
  label(bound(*this, "lbTurretLv"), {core::Value(p.turretLv)});

  defenders_.clear();
  core::Value turret;
  const std::optional<int> level = core::wholeIn<int>(p.turretLv);
  if (level && *level > 0) {
    core::Value tmpl;
    core::guarded([&] { tmpl = getApp().manager<city::CityMgr>()->GetTurretTmpl(*level); });
    if (tmpl.isTable() && num(tmpl, "combatTeam") > 0)
      core::guarded([&] {
        turret = getApp().manager<combatteam::CombatTeamMgr>()->GetTeamInfoByTmpl(core::Value(num(tmpl, "combatTeam")));
      });
  }
  // One turret team stands for three identical rows. With two defence teams behind it the list has
  // five rows, shown as 1 to 5.
  if (turret.isTable())
    for (int i = 0; i < 3; ++i) defenders_.push_back({nullptr, turret});
  if (p.armyId)
    for (const auto& team : raid::defenceTeams(*getApp().manager<playerdata::PlayerDataMgr>(), *p.armyId))
      defenders_.push_back({team, core::Value()});
  if (list_) {
    // Row values are mere positions; what a cell shows comes from defenders_ at that index.
    std::vector<core::Value> rows;
    for (std::size_t i = 0; i < defenders_.size(); ++i) rows.emplace_back(static_cast<double>(i));
    app::TableViewUtil::UpdateData(*list_, std::move(rows));
    // A refill puts the list back to this offset, wherever the player had scrolled.
    list_->setContentOffset(list_->minContainerOffset());
  }

  engine::Node* res = bound(*this, "nodeRes");
  if (!res) return;
  auto& costs = *getApp().manager<cost::CostMgr>();
  for (std::size_t i = 0; i < kRaidCurrencies.size(); ++i) {
    // Row nodes are created and placed on the first fill and reused after that, with just their
    // cost set again.
    if (resRows_.size() <= i) {
      resRows_.push_back(engine::Node::create());
      res->addChild(resRows_.back());
      resRows_.back()->setPosition({0, -(kResRowHeight + kResRowGap) * static_cast<float>(i)});
    }
    costs.SetCost(*resRows_[i], cost::Cost{cost::CostType::Currency, double(kRaidCurrencies[i].type), p.amounts[i]},
                  false, true);
  }
}

// Fills a cell for either kind of defender: a team record from the player data, or a turret table
// from the templates. Cells are reused, so child views are created once and each part is shown or
// hidden explicitly.
void UIInvestigate::drawCell(engine::Node& cell, int idx) {
  if (idx < 0 || static_cast<std::size_t>(idx) >= defenders_.size()) return;
  // A copy, so the record and table stay alive here even if a refill clears defenders_.
  const Defender d = defenders_[static_cast<std::size_t>(idx)];
  setText(bound(cell, "lbIndex"), core::formatNumber(idx + 1));
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();

  HeroFace face;
  if (d.team) {
    face = HeroFace{num(d.team, "heroTmplId"), num(d.team, "heroLevel"), num(d.team, "heroStar")};
  } else {
    const core::Value hero = app::recordField(d.turret, "heroInfo");
    const core::Value tmpl = app::recordField(hero, "template");
    // The id comes from the hero's template, but level and star come from the hero entry itself.
    if (tmpl.isTable()) face = HeroFace{num(tmpl, "tmplid"), num(hero, "level"), num(hero, "star")};
  }
  const bool hasFace = face.tmplId > 0;
  double limit = 0;
  if (hasFace) {
    core::Ref<core::Table> attrs;
    core::guarded([&] {
      // No hero id is passed, since a defender is known here by template, star and level.
      attrs =
          getApp().manager<hero::HeroManager>()->GetHeroAttrs(std::nullopt, face.tmplId, face.star, face.level, false);
    });
    limit = attrs ? attrs->get("soldiers").numberOr(0) : 0;
    // A team's own soldiers figure is added to the hero's: 1200 from attributes and 300 from the
    // team give a limit of 1500. Turret rows use the hero's figure alone.
    if (d.team) limit += num(d.team, "soldiers");
  }
  if (engine::Node* holder = bound(cell, "nodeHero")) {
    if (holder->getChildren().empty()) holder->addChild(getApp().createView(heroview::UIHeroHead::kViewName));
    if (auto* head = dynamic_cast<heroview::UIHeroHead*>(holder->getChildren().front().get())) {
      head->setVisible(hasFace);
      if (hasFace) {
        auto rec = core::Table::make();
        rec->set("tmplId", core::Value(face.tmplId));
        rec->set("level", core::Value(face.level));
        rec->set("star", core::Value(face.star));
        head->Update(core::Value(rec), core::Value(), {});
      }
    }
  }

  for (int i = 1; i <= kSoldierSlots; ++i) {
    engine::Node* slot = bound(cell, "nodeSoldier", i);
    if (!slot) continue;
    core::Value stack;
    if (d.team) {
      // A team's stack is found by team id and position together; a position without a record
      // leaves the slot empty.
      core::Table f;
      f.set("teamId", d.team->member("dataId"));
      f.set("pos", core::Value(double(i)));
      if (auto s = data.GetPlayerDataOne("dsArmyteamsoldier", &f)) stack = core::Value(s);
    } else {
      const core::Value list = app::recordField(d.turret, "soldiers");
      if (list.isTable())
        for (const core::Value& s : list.asTable().arrayPart()) {
          // sort holds the slot number, counted from 1, and the first match is used. The nested
          // turret entry is flattened into tmplId, level, star and amount before it goes to the
          // soldier view.
          if (num(s, "sort") != i) continue;
          const core::Value info = app::recordField(s, "info");
          auto t = core::Table::make();
          t->set("tmplId", core::Value(num(app::recordField(info, "template"), "tmplid")));
          t->set("level", core::Value(num(info, "level")));
          t->set("star", core::Value(num(info, "star")));
          t->set("amount", core::Value(num(s, "count")));
          stack = core::Value(t);
          break;
        }
    }
    if (slot->getChildren().empty()) slot->addChild(getApp().createView(soldier::UITeamSoldier::kViewName));
    auto* view = dynamic_cast<soldier::UITeamSoldier*>(slot->getChildren().front().get());
    if (!view) continue;
    // An empty slot keeps its view hidden, ready for when the cell is reused for another defender.
    view->setVisible(!stack.isNil());
    if (!stack.isNil()) view->Update(stack, limit, true, core::Value(), core::Value());
    if (auto* touch = dynamic_cast<engine::ui::Widget*>(view->GetTouchNode())) touch->setTouchEnabled(false);
  }

  engine::Node* del = bound(cell, "btDel");
  // Turret rows have no team record, so they can't be deleted, and neither can the teams of
  // somebody else's site.
  const bool canDelete = d.team && ownMode();
  show(del, canDelete);
  if (canDelete) {
    // The position is copied into the handler because the cell may later show another team.
    const double pos = num(d.team, "pos");
    onTap(del, [this, pos] {
      // Sends 0 for this position and handles no reply here; a change to the team table redraws
      // the list through the data listener.
      raid::setDefenceTeamUnwaited(getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0), pos, 0);
    });
  }
}

// Checks the price before sending, and a failed check sends nothing. The reply refreshes the
// report, or shows the error text if there is one.
void UIInvestigate::onInvestigate() {
  const core::Ref<core::HostObject> t = target();
  if (ownMode() || !t) return;
  const core::Value costs =
      getApp().manager<campaignmap::CampaignMapMgr>()->GetInvestigateCost(num(t, "targetPlayerLevel"));
  if (const std::optional<cost::Cost> c = firstCost(costs))
    if (!getApp().manager<cost::CostMgr>()->CheckCost(c->type, c->param, c->value, true).first) return;
  std::weak_ptr<bool> alive = alive_;
  raid::investigateTarget(getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0), num(t, "dataId"),
                          [this, alive](const std::string& error) {
                            if (alive.expired() || !*alive.lock()) return;
                            if (error.empty())
                              fill();
                            else
                              badNews(error);
                          });
}

// The id is passed by value, so this works even if the target record has changed since the caller
// read it.
void UIInvestigate::openDispatch(double targetId) {
  openOverScene(kDispatchView, {core::Value(targetId)});
  close();
}

// The order of the checks decides which message appears: no idle team first, then the target's
// protection. The player's own protection comes last because it asks for a confirmation and does
// not refuse.
void UIInvestigate::onDispatch() {
  if (ownMode()) return;
  const core::Ref<core::HostObject> t = target();
  if (!t) return;
  if (!getApp().manager<team::TeamManager>()->HaveTeamIdle()) {
    badNews("没有空闲的队伍");
    return;
  }
  // Protection that ends exactly now no longer blocks the attack.
  if (num(t, "targetPlayerWPTime") > now()) {
    badNews("目标正在保护期间，无法出征！");
    return;
  }
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  const double targetId = num(t, "dataId");
  if (!raid::wallProtected(data, now())) {
    openDispatch(targetId);
    return;
  }
  // The confirmation can be answered after the report has closed; the flag then stops the handler
  // before it uses this.
  std::weak_ptr<bool> alive = alive_;
  app::alerts().confirm(
      app::Localization::GetDescText("当前已开启保护，如果发动进攻将会关闭保护，确认要发动进攻吗？"),
      [this, alive, targetId] {
        if (alive.expired() || !*alive.lock()) return;
        // The request to end the own protection goes out before the dispatch dialog opens, so it
        // is sent even if the player then sends no team.
        raid::setProtect(getApp().manager<playerdata::PlayerDataMgr>()->m_nPlayerID.numberOr(0), false);
        openDispatch(targetId);
      },
      {}, app::Localization::GetDescText("进攻"));
}

void registerUIInvestigate() { app::registerView<UIInvestigate>(UIInvestigate::kViewName); }

}  // namespace raidview
