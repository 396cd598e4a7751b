/*
 * Shows the player's phantoms in a sideways list and, per team position, whether a phantom of that
 * team can be placed in one city. onCreate resolves the city, limits and prices, then countShadows
 * turns the phantom records into entries, counters and used positions, and drawRows turns the
 * teams into rows. The counting has to come first, because placeOf feeds those counters to the
 * placement rules behind both the button's look and its click. A click sends a request and changes
 * nothing locally; the window redraws when the player data it listens to changes.
 */
#include "app/views/war/uicityshadow.hpp"

#include <optional>
#include <string>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/warcityrecords.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/guide/guidewarmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/team/wartunables.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "app/views/soldier/uiteamsoldier.hpp"
#include "app/views/war/castellankit.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "native/replyreader.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;
namespace shadow = campaignmap::shadow;

namespace {

constexpr core::LogDomain kLog("war");
// The currency id used for checking the player's silver and for displaying the price, so both
// speak of the same currency.
constexpr int kSilver = 13;

// A placement's or removal's reply holds its error text alone; a reply that
// does not read is logged and shows nothing.
std::optional<std::string> errorOf(core::Args reply, const char* what) {
  // Three outcomes: nullopt for a reply that does not read, an empty string for success, and a
  // filled string for a refusal. The text is read before ok() is asked, since ok() judges the
  // read.
  native::ReplyReader r(reply);
  std::string error = r.text();
  if (!r.ok()) {
    kLog.error("the phantom %s reply is refused: %s", what, r.error().c_str());
    return std::nullopt;
  }
  return error;
}

// The toast of an answered request: good news, or the error text.
void tell(const std::optional<std::string>& error, const std::string& good) {
  // An unreadable reply was already logged by errorOf, so neither good nor bad news is claimed.
  if (!error) return;
  if (error->empty())
    app::toasts().show(good, true);
  else
    app::toasts().show(app::Localization::GetDescText(*error), false);
}

playerdata::PlayerDataMgr& dataOf(app::MyApp& app) { return *app.manager<playerdata::PlayerDataMgr>(); }

// Builds a filter table of field and wanted value. Callers keep the returned reference in a local
// while they pass its raw pointer to a lookup.
core::Ref<core::Table> where(std::initializer_list<std::pair<const char*, core::Value>> fields) {
  auto t = core::Table::make();
  for (const auto& [k, v] : fields) t->set(k, v);
  return t;
}

// Gathers the matching records into a vector that holds a reference to each, so callers can loop
// and skip with continue. A null filter asks for the tag's records without a condition; values
// that are not host objects are dropped.
std::vector<core::Ref<core::HostObject>> all(const playerdata::PlayerDataMgr& data, std::string_view tag,
                                             const core::Table* filter) {
  std::vector<core::Ref<core::HostObject>> out;
  data.GetPlayerDataAll(tag, filter)->forEach([&](const core::Value&, const core::Value& r) {
    if (r.isHost()) out.push_back(r.hostRef());
  });
  return out;
}

// Returns the stack widget of a slot, creating it on first use and finding it again on later
// redraws. The search looks at the holder's first child alone, so the widget has to be that child
// to be reused. Null when there is no holder or the view cannot be created.
soldier::UITeamSoldier* stackIn(app::MyApp& app, engine::Node* holder) {
  if (!holder) return nullptr;
  if (!holder->getChildren().empty())
    if (auto* kept = dynamic_cast<soldier::UITeamSoldier*>(holder->getChildren().front().get())) return kept;
  core::Ref<app::ViewBase> v = app.createView(soldier::UITeamSoldier::kViewName, core::Args());
  if (!v) return nullptr;
  holder->addChild(v);
  return dynamic_cast<soldier::UITeamSoldier*>(v.get());
}

}  // namespace

void UICityShadow::onCreate(core::Args args) {
  parent_ = parentArg(args, 0);
  shownCityId = core::arg(args, 1).numberOr(0);
  // Lookups and requests use cityId. shownCityId is kept because an army's record may carry either
  // id, see standsInCity.
  cityId = getApp().manager<guide::GuideWarMgr>()->realCity(shownCityId);
  app::ViewUtil::BindComponent(*this);
  auto& war = *getApp().manager<campaignmap::CampaignMapMgr>();
  auto joiner = playerdata::ownRecord(dataOf(getApp()), "warjoiner", "warPlayerId");
  // The title reached through the player's workId sets two limits: phantoms in total, and phantoms
  // per hero.
  const core::Value title = war.GetWarTitleTmpl(app::numberField(joiner, "workId"));
  shadowAmount_ = app::numberField(title, "shadowamount");
  heroShadowAmount_ = app::numberField(title, "heroshadowamount");
  // The city's building template gives the silver one placement costs and the contribution named
  // in the success toast.
  const core::Value level = war.GetWarCityBuildingPowerTmpl(cityId);
  shadowSilver_ = app::numberField(level, "shadowSilver");
  reward_ = app::numberField(level, "rewardCountryDevote");
  // Without this area list stays null, which countShadows and onRemove check for.
  if (engine::Node* area = bound(*this, "lyList")) {
    const engine::Size size = area->getContentSize();
    list = app::TableViewUtil::CreateTableView(
        size.width, size.height, app::CellViewSource([this]() -> core::Ref<engine::Node> {
          const core::Value name(kCellLayout);
          return getApp().createView("base.view.uiemptyview", core::Args(&name, 1));
        }),
        kCellWidth, size.height, {}, [this](engine::Node& cell, const core::Value&, int idx) {
          // The cell's data value is ignored, as idx already points into entries. A negative idx
          // is dropped before the cast, which would turn -1 into a huge index.
          if (idx >= 0) fillCell(cell, static_cast<std::size_t>(idx));
        });
    list->setDirection(engine::ui::ScrollView::Direction::Horizontal);
    area->addChild(list);
  }
  // Fills the counters that drawRows reads through placeOf; the other way round the rows would be
  // drawn from zeros.
  countShadows();
  drawRows();
  // Registered ahead of the drawRows listener below, which shares both tags because the rows
  // depend on the counts as well.
  app::ViewUtil::ListenPlayerDataChange(this, {"warcityshadow", "dsArmyteam"},
                                        [this](const core::Value&, const core::Value&) { countShadows(); });
  app::ViewUtil::ListenPlayerDataChange(this, {"wararmy", "team", "warplyPowerCity", "warcityshadow", "dsArmyteam"},
                                        [this](const core::Value&, const core::Value&) { drawRows(); });
  onClick(bound(*this, "btClose"), [this] { close(); });
  // The handlers capture the row number and not the team, so a click acts on whatever team the
  // latest drawRows put in that row.
  const std::vector<engine::Node*> rowNodes = boundList(*this, "lyTeam");
  for (std::size_t i = 0; i < rowNodes.size(); ++i)
    if (rowNodes[i]) onClick(bound(*rowNodes[i], "btShadow"), [this, i] { onShadow(i); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Rebuilds the counters from nothing, so it can run on every data change. With hero 9 standing
// twice in this city and once elsewhere, total is 3, inCity 2, perHero[9] 3 and perHeroInCity[9]
// 2.
void UICityShadow::countShadows() {
  auto& data = dataOf(getApp());
  entries.clear();
  perHero.clear();
  perHeroInCity.clear();
  positions.clear();
  total = inCity = 0;
  auto mine = where({{"warPlayerId", data.m_nPlayerID}});
  for (const auto& record : all(data, "warcityshadow", mine.get())) {
    // The join goes from the phantom record to its army by dsArmyId, then to that army's teams by
    // armyId. A phantom whose army is not found adds neither an entry nor a count.
    auto ds = data.GetPlayerData("dsArmy", app::numberField(record, "dsArmyId"));
    if (!ds) continue;
    const double city = app::numberField(record, "cityId");
    auto ofArmy = where({{"armyId", ds->member("dataId")}});
    for (const auto& team : all(data, "dsArmyteam", ofArmy.get())) {
      entries.push_back({city, team});
      const double hero = app::numberField(team, "heroTmplId");
      ++total;
      ++perHero[hero];
      // Phantoms elsewhere count towards the player's totals, but not towards this city's limits
      // or its used positions.
      if (city != cityId) continue;
      ++inCity;
      ++perHeroInCity[hero];
      positions[app::numberField(team, "pos")] = team;
    }
  }
  const core::Value v[] = {core::Value(total), core::Value(shadowAmount_)};
  setFormat(bound(*this, "lbMyShadow"), core::Args(v, 2));
  show(bound(*this, "noShadow"), total == 0);
  if (list) {
    std::vector<core::Value> rowsData;
    // The list's rows are plain indexes 0 to n-1; fillCell looks the phantom up in entries, so
    // entries has to be rebuilt before this update.
    for (std::size_t i = 0; i < entries.size(); ++i) rowsData.push_back(core::Value(static_cast<double>(i)));
    app::TableViewUtil::UpdateData(*list, rowsData);
  }
}

void UICityShadow::fillCell(engine::Node& cell, std::size_t index) {
  // Guards against a cell asked for with an index beyond the current entries.
  if (index >= entries.size()) return;
  const Entry& e = entries[index];
  auto& war = *getApp().manager<campaignmap::CampaignMapMgr>();
  const core::Value name[] = {core::Value(app::textField(war.GetWarMapTmpl(e.cityId), "name"))};
  setFormat(bound(cell, "lbLocate"), core::Args(name, 1));
  if (heroview::UIHeroHead* head = heroHeadIn(getApp(), bound(cell, "ndHero"))) {
    // The hero is drawn from the values stored with the phantom's team, not from the player's hero
    // record, so the head shows the phantom's own star and level.
    auto hero = core::Table::map({{core::Value("tmplId"), e.team->member("heroTmplId")},
                                  {core::Value("star"), e.team->member("heroStar")},
                                  {core::Value("level"), e.team->member("heroLevel")}});
    heroview::UIHeroHead::Flags flags;
    flags.showCha = true;
    // Marks the head with the cross and hands it the removal; the index is resolved against
    // entries when the tap comes.
    head->Update(core::Value(hero), core::Value(core::function([this, index](core::Args) {
                   onRemove(index);
                   return core::Value();
                 })),
                 flags);
    // Touches go on to the list, which still scrolls over the head.
    if (engine::ui::Widget* area = head->touchArea()) area->setSwallowTouches(false);
  }
  // Sums the stacks' full and surviving strength. Stacks of 100 and 50 with 30 dead in the first
  // give 150 and 120, so the bar stands at 80.
  double all = 0, alive = 0;
  auto ofTeam = where({{"teamId", e.team->member("dataId")}});
  // Qualified because the local sum named all hides the helper of the same name.
  for (const auto& s : ::war::all(dataOf(getApp()), "dsArmyteamsoldier", ofTeam.get())) {
    all += app::numberField(s, "amount");
    alive += app::numberField(s, "amount") - app::numberField(s, "deadAmt");
  }
  const std::optional<double> percent = shadow::strengthPercent(all, alive);
  show(bound(cell, "lyHp"), percent.has_value());
  // Without a percentage the strength line has just been hidden, so its bar and label need no
  // values.
  if (!percent) return;
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(cell, "pgHp")))
    bar->setPercent(static_cast<float>(100 * alive / all));
  const core::Value v[] = {core::Value(*percent)};
  setFormat(bound(cell, "lbHp"), core::Args(v, 1));
}

void UICityShadow::onRemove(std::size_t index) {
  // Touches on the head also reach the list, so a finger that drags the list must not remove a
  // phantom.
  if (list && list->isDragging()) return;
  if (index >= entries.size()) return;
  const Entry& e = entries[index];
  // Answered even after the window closed: the toast still tells.
  auto reply = core::function([](core::Args a) {
    tell(errorOf(a, "removal"), app::Localization::GetDescText(kRemovedText));
    return core::Value();
  });
  // The phantom is named by its own city, which need not be this window's, and its position there.
  // The entry stays in the list until the records change.
  const core::Value fields[] = {core::Value(e.cityId), e.team->member("pos")};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_CityShadowDestroy, core::Args(fields, 2), true,
                                             core::Value(reply));
}

bool UICityShadow::standsInCity(const core::Ref<core::HostObject>& army) const {
  const double at = app::numberField(army, "cityId");
  // Either id counts as here: with shownCityId 5 and cityId 105, an army recorded at 5 or at 105
  // qualifies. An army whose moveEndTime is not 0 does not.
  return army && (at == cityId || at == shownCityId) && app::numberField(army, "moveEndTime") == 0;
}

// Collects the facts the placement rules need and decides nothing itself. drawRows and onShadow
// both go through it, so the button's look and the click's answer rest on the same facts. The
// counters must be current, see countShadows.
shadow::Place UICityShadow::placeOf(const Row& row) const {
  auto& data = dataOf(getApp());
  const playerdata::WarCountry side = playerdata::warCountry(data);
  auto city = campaignmap::warCityRecord(data, cityId);
  // The player holds a fief here when a warplyPowerCity record joins this city with the player's
  // own joiner record; that picks the city limit at the end.
  auto fief = where(
      {{"cityId", core::Value(cityId)}, {"warjoinerId", side.joiner ? side.joiner->member("dataId") : core::Value()}});
  const bool holder = static_cast<bool>(data.GetPlayerDataOne("warplyPowerCity", fief.get()));
  shadow::Place p;
  p.standsInCity = standsInCity(row.army);
  p.ownCountry = city && app::numberField(city, "countryId") == side.id;
  p.attacked = app::numberField(city, "attackCountry") != 0;
  p.total = total;
  const double armyHero = app::numberField(row.army, "heroTmplId");
  const double heroTmpl = app::numberField(row.hero, "tmplId");
  // The count test comes first because at() throws for a hero without phantoms; such a hero counts
  // as 0.
  p.heroTotal = perHero.count(heroTmpl) ? perHero.at(heroTmpl) : 0;
  p.heroInCity = perHeroInCity.count(armyHero) && perHeroInCity.at(armyHero) > 0;
  p.inCity = inCity;
  p.shadowAmount = shadowAmount_;
  p.heroShadowAmount = heroShadowAmount_;
  p.cityLimit = holder ? team::LogicGlobalDef::War_CityPowerShadowAmount : team::LogicGlobalDef::War_CityShadowAmount;
  return p;
}

void UICityShadow::drawRows() {
  auto& data = dataOf(getApp());
  const std::vector<engine::Node*> rowNodes = boundList(*this, "lyTeam");
  // Empties the rows first, so a team that left the map leaves no stale row, and keeps rows as
  // long as rowNodes, since one index serves both.
  rows.assign(rowNodes.size(), std::nullopt);
  for (const auto& team : all(data, "team", nullptr)) {
    auto filter = where({{"armyPlayerId", data.m_nPlayerID}, {"teamId", team->member("dataId")}});
    auto army = data.GetPlayerDataOne("wararmy", filter.get());
    // A team without a war army of this player is not on the map and its row stays empty.
    if (!army) continue;
    const std::optional<int> pos = core::wholeIn<int>(app::numberField(team, "pos"));
    // Positions start at 1 and rows at 0: position 1 fills rows[0], and with three rows a position
    // of 0 or 4 is skipped.
    if (!pos || *pos < 1 || static_cast<std::size_t>(*pos) > rows.size()) continue;
    rows[static_cast<std::size_t>(*pos - 1)] =
        Row{team, army, data.GetPlayerData("hero", app::numberField(team, "heroId"))};
  }
  auto& heroes = *getApp().manager<hero::HeroManager>();
  auto& cost = *getApp().manager<cost::CostMgr>();
  // Asked once before the loop, as the price is the same for every row.
  const bool rich = cost.CheckCost(cost::CostType::Currency, kSilver, shadowSilver_).first;
  for (std::size_t i = 0; i < rowNodes.size(); ++i) {
    engine::Node* node = rowNodes[i];
    if (!node) continue;
    show(node, rows[i].has_value());
    if (!rows[i]) continue;
    const Row& r = *rows[i];
    if (heroview::UIHeroHead* head = heroHeadIn(getApp(), bound(*node, "nodeHero")))
      head->Update(r.hero ? core::Value(r.hero) : core::Value(), core::Value(), {});
    // Stays 0 when the hero or its attributes are not found, and is handed to the stack widgets in
    // that case too.
    double maxSoldier = 0;
    if (r.hero)
      if (auto attrs = heroes.GetHeroAttrs(app::numberField(r.hero, "dataId"), app::numberField(r.army, "heroTmplId"),
                                           app::numberField(r.hero, "star"), app::numberField(r.hero, "level"), true))
        maxSoldier = attrs->get("soldiers").numberOr(0);
    const std::vector<engine::Node*> slots = boundList(*node, "nodeSoldier");
    for (std::size_t j = 0; j < slots.size(); ++j) {
      soldier::UITeamSoldier* w = stackIn(getApp(), slots[j]);
      if (!w) continue;
      // Slot j shows the stack at position j + 1. A slot without a stack keeps its widget hidden,
      // ready for a later redraw.
      auto at = where({{"teamId", r.team->member("dataId")}, {"pos", core::Value(static_cast<double>(j + 1))}});
      auto stack = data.GetPlayerDataOne("teamsoldier", at.get());
      show(w, static_cast<bool>(stack));
      if (stack)
        w->Update(core::Value(stack), maxSoldier, true, core::Value(), r.hero ? core::Value(r.hero) : core::Value());
    }
    const shadow::Place p = placeOf(r);
    show(bound(*node, "lbTeamNotIn"), !p.standsInCity);
    show(bound(*node, "ndTeamIn"), p.standsInCity);
    // The button and price belong to the part shown for a team standing here, so they are left
    // untouched otherwise.
    if (p.standsInCity) {
      if (engine::Node* bt = bound(*node, "btShadow")) app::ColorUtil::GrayNode(*bt, !shadow::placeButtonNormal(p));
      auto* val = boundText(*node, "lbCostVal");
      cost.SetCostComp(nullptr, val, nullptr, nullptr,
                       cost::Cost{cost::CostType::Currency, static_cast<double>(kSilver), shadowSilver_}, true);
      // Coloured after SetCostComp so that this colour is the last one set: white when the silver
      // suffices, red when not.
      if (val) {
        if (rich)
          setColour(val, 255, 255, 255);
        else
          setColour(val, 255, 0, 0);
      }
    }
    const core::Value v[] = {core::Value(p.heroTotal), core::Value(heroShadowAmount_)};
    setFormat(bound(*node, "lbTeamAmt"), core::Args(v, 2));
  }
}

void UICityShadow::onShadow(std::size_t index) {
  if (index >= rows.size() || !rows[index]) return;
  // A copy, so the references to team, army and hero hold even if drawRows reassigns the rows.
  const Row r = *rows[index];
  // Worked out again at the click, because the grayed look of the button does not stop a tap.
  const shadow::Place p = placeOf(r);
  if (const std::optional<shadow::Refusal> refusal = shadow::placeRefusal(p)) {
    // Refusals that depend on the per-hero limit get that number filled into their text.
    app::toasts().show(refusal->withHeroLimit ? app::Localization::GetDescText(refusal->text, heroShadowAmount_)
                                              : app::Localization::GetDescText(refusal->text),
                       false);
    return;
  }
  if (!getApp().manager<cost::CostMgr>()->CheckCost(cost::CostType::Currency, kSilver, shadowSilver_, true).first)
    return;
  // The positions phantoms already use in this city; placePosition weighs them against the team's
  // own position.
  std::set<double> taken;
  for (const auto& [pos, team] : positions) taken.insert(pos);
  const double position = shadow::placePosition(app::numberField(r.team, "pos"), taken);
  // Copied so that the reply need not read a member. A reward of 50 fills {1} and the toast reads
  // 获得50国家贡献.
  const double reward = reward_;
  auto reply =
      app::ViewUtil::SafeAckFunc(this, core::function([reward](core::Args a) {
                                   tell(errorOf(a, "placement"), app::Localization::GetDescText(kPlacedText, reward));
                                   return core::Value();
                                 }));
  // The order is player, city, position, team, with the real city id and not the shown one.
  const core::Value fields[] = {core::Value(dataOf(getApp()).m_nPlayerID.numberOr(0)), core::Value(cityId),
                                core::Value(position), r.team->member("dataId")};
  app::MessageDelegate::SendSimpleWaitingMsg(native::MSG_TAG::War_CityShadowCreate, core::Args(fields, 4), true,
                                             core::Value(reply));
}

// Passes the node the window hangs on at this moment, not the parent_ given at creation.
void UICityShadow::close() { app::SecondaryView::CloseSecondaryView(getParent(), this); }

// Makes the window creatable by its name, so it has to run before anyone opens it.
void registerUICityShadow() { app::registerView<UICityShadow>(UICityShadow::kViewName); }

}  // namespace war
