/*
 * Draws a city battle team on a view's bound nodes and serves the extras around it: reward badge,
 * crossbow cart, hint on tap, win streak, strength and floating drops. Two shapes of team come in,
 * and isBattleTeam decides which fields are read: a battle team's soldiers are rows looked up in
 * the player data by its dataId, a template team carries its own list. buildTeamFigure returns the
 * hint arguments that wireTeamHint takes, so the figure is built before the tap is wired. Nothing
 * is remembered between calls; the last streak shown, for example, is the caller's to keep.
 */
#include "app/views/war/teamfigure.hpp"

#include <algorithm>
#include <cmath>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/citybattle/battlehud.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/mycountry.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/floatbonus.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

namespace {

constexpr float kNameX = 40;

void colour(engine::Node* n, const citybattle::Rgb8& c) {
  setColour(n, static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g), static_cast<unsigned char>(c.b));
}

// The holder's skeleton faces the side, its layout size kept.
void face(engine::Node& holder, double side) {
  // The absolute value makes repeated calls harmless: with side -1 a scale of 0.8 becomes -0.8 and
  // stays -0.8 the next time, where a plain product would flip it back.
  holder.setScale(static_cast<float>(side) * std::abs(holder.getScaleX()), holder.getScaleY());
}

std::string idText(double id) { return core::formatNumber(id); }

// The soldiers of a team: (slot, soldier template id).
std::vector<std::pair<int, double>> soldiersOf(app::MyApp& app, const core::Value& team, bool livingOnly) {
  // The slot numbers in the result count from 1 for a template team and come from the row's pos
  // for a battle team; buildTeamFigure drops those that match no slot.
  std::vector<std::pair<int, double>> out;
  if (isBattleTeam(team)) {
    auto* data = app.managerIfAny<playerdata::PlayerDataMgr>().get();
    if (!data) return out;
    // Rows are tied to their team by teamId, which equals the team's own dataId.
    auto f = core::Table::map({{core::Value("teamId"), app::recordField(team, "dataId")}});
    std::vector<std::pair<double, core::Value>> rows;
    if (core::Ref<core::Table> t = data->GetPlayerDataAll("warbattleteamsoldier", f.get()))
      t->forEach([&](const core::Value& k, const core::Value& v) { rows.emplace_back(k.numberOr(0), v); });
    // Sorting by row key makes the result independent of the table's iteration order. It also
    // settles duplicates: if two rows name the same slot, the one with the higher key is drawn
    // last and stays.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, s] : rows)
      if (!livingOnly || app::numberField(s, "amount") > app::numberField(s, "deadAmt"))
        out.emplace_back(core::clampWhole(app::numberField(s, "pos"), 0, {0, 64}), app::numberField(s, "tmplId"));
    return out;
  }
  // A template team's soldier stands in the slot of its place in the list, which ends at the first
  // nil. livingOnly has no effect on this branch.
  const core::Value list = app::recordField(team, "soldiers");
  for (int p = 1; list.isTable(); ++p) {
    const core::Value s = list.asTable().get(core::Value(p));
    if (s.isNil()) break;
    out.emplace_back(p, app::numberField(app::recordField(app::recordField(s, "info"), "template"), "tmplid"));
  }
  return out;
}

}  // namespace

bool isBattleTeam(const core::Value& team) { return !app::recordField(team, "heroTmplId").isNil(); }

FigureHint buildTeamFigure(app::ViewBase& view, const core::Value& team, double side, FigureOptions options) {
  app::MyApp& app = view.getApp();
  const bool battleTeam = isBattleTeam(team);
  // Left nil for a battle team, whose hero fields lie flat on the record; a template team nests
  // them under heroInfo and its template.
  const core::Value heroInfo = battleTeam ? core::Value() : app::recordField(team, "heroInfo");
  const double heroTmplId = battleTeam ? app::numberField(team, "heroTmplId")
                                       : app::numberField(app::recordField(heroInfo, "template"), "tmplid");
  core::Ref<hero::HeroManager> heroes = app.managerIfAny<hero::HeroManager>();
  const core::Value heroTmpl = heroes ? heroes->GetHeroTemplate(heroTmplId) : core::Value();
  const double resid = app::numberField(heroTmpl, "resid");
  const std::string ownSkeleton = "skeleton/hero/" + idText(resid);

  auto* data = app.managerIfAny<playerdata::PlayerDataMgr>().get();
  core::Ref<campaignmap::CampaignMapMgr> war = app.managerIfAny<campaignmap::CampaignMapMgr>();
  const double country = app::numberField(team, "countryId");
  // Stays empty unless the player's war country is marked as a joiner, so a country that merely
  // has an id is not passed on as the player's own.
  std::optional<double> ownCountry;
  double playerId = 0;
  if (data) {
    playerId = data->m_nPlayerID.numberOr(0);
    // This side is the player's war country and hides the parameter of the same name inside the
    // if.
    if (const playerdata::WarCountry side = playerdata::warCountry(*data); side.joiner) ownCountry = side.id;
  }
  citybattle::TeamFacts facts;
  facts.ownName = app::textField(team, "name");
  facts.heroName = app::textField(heroTmpl, "name");
  facts.heroResId = resid;
  facts.shadow = options.shadowName && app::numberField(team, "shadowDsArmyId") > 0;
  facts.heroSkeletonExists = app::PortraitUtil::IsSkeletonExist(ownSkeleton);
  facts.countryName = war ? core::toDisplayText(war->GetHomePlaceName(core::Value(country))) : std::string();
  // The test against 0 matters when the player data is missing: playerId is then 0, and a record
  // with armyPlayerId 0 would otherwise count as the player's own team.
  facts.ownTeam = battleTeam && app::numberField(team, "armyPlayerId") == playerId && playerId != 0;
  // A template team has no army player, so -1 is passed as its player id, which cannot equal the 0
  // of an unknown player.
  facts.ownCountry =
      citybattle::friendlyTeam(battleTeam ? app::numberField(team, "armyPlayerId") : -1, country, playerId, ownCountry);
  // All naming, colour and skeleton choices come from this one call on plain facts; the code below
  // only puts them on nodes.
  const citybattle::TeamMarks marks = citybattle::teamMarks(facts);

  if (engine::Node* icon = bound(view, "ndIcon")) {
    app::PortraitUtil::SetSkeletonAnima(icon, marks.heroSkeleton, "idle");
    face(*icon, side);
  }
  // A team with star 0 hides the star image, but the label text is set either way.
  const double star = battleTeam ? app::numberField(team, "heroStar") : app::numberField(heroInfo, "star");
  show(bound(view, "imgStar"), star > 0);
  setText(bound(view, "lbStar"), idText(star));
  engine::Node* tag = bound(view, "lbcityName");
  setText(tag, marks.tag);
  engine::Node* name = bound(view, "lbHeroName");
  setText(name, marks.name);
  // Only x is fixed; the layout keeps its say over y.
  if (name) name->setPosition({kNameX, name->getPosition().y});
  colour(name, marks.nameColour);
  colour(tag, marks.tagColour);

  core::Ref<soldier::SoldierManager> soldiers = app.managerIfAny<soldier::SoldierManager>();
  const std::vector<engine::Node*> slots = boundList(view, "ndSoldier");
  for (const auto& [slot, tmplId] : soldiersOf(app, team, options.livingOnly)) {
    // Slots count from 1 and the vector from 0, so slot 1 is slots[0]. Slot 0, a slot past the
    // layout's last one and a null node are passed over before any access.
    if (slot < 1 || static_cast<std::size_t>(slot) > slots.size() || !slots[static_cast<std::size_t>(slot - 1)])
      continue;
    const core::Value tmpl = soldiers ? soldiers->GetSoldierTemplate(tmplId) : core::Value();
    engine::Node* holder = slots[static_cast<std::size_t>(slot - 1)];
    app::PortraitUtil::SetSkeletonAnima(holder, "skeleton/soldier/" + idText(app::numberField(tmpl, "resid")), "idle");
    face(*holder, side);
  }
  show(bound(view, "bgHpBar"), false);

  FigureHint hint;
  // Both kinds of team fill name and countryId; level comes from a different place for each, and
  // only a battle team gets playerId.
  auto owner = core::Table::make();
  owner->set("name", core::Value(marks.name));
  owner->set("countryId", core::Value(country));
  if (battleTeam) {
    owner->set("level", core::Value(app::numberField(team, "level")));
    owner->set("playerId", core::Value(app::numberField(team, "armyPlayerId")));
    auto list = core::Table::make();
    // The hint expects a list, so the single team goes in as entry 1.
    list->set(core::Value(1), team);
    hint.teams = core::Value(list);
    hint.prefix = "warbattle";
  } else {
    owner->set("level", core::Value(app::numberField(heroInfo, "level")));
    // Set only when the team has one, so the key is absent rather than nil-valued for teams
    // without a drop.
    if (const core::Value drop = app::recordField(team, "dropkeyId"); !drop.isNil()) owner->set("dropkeyId", drop);
    hint.teams = citybattle::templateHintTeams(team, heroTmplId);
    hint.prefix = "npc";
  }
  hint.owner = core::Value(owner);
  return hint;
}

void showTeamReward(app::ViewBase& view, const core::Value& team) {
  bool reward = false;
  const double dropKey = app::numberField(team, "dropkeyId");
  if (dropKey > 0) {
    core::Ref<campaignmap::CampaignMapMgr> war = view.getApp().managerIfAny<campaignmap::CampaignMapMgr>();
    const core::Value entry = war ? war->GetWarCityNpcDropCofig(core::Value(dropKey)) : core::Value();
    if (entry.isTable()) {
      // Set before the drop manager is asked for: the badge depends on the entry alone and appears
      // even if its icon and amount cannot be filled.
      reward = true;
      if (auto* drops = view.getApp().managerIfAny<drop::DropManager>().get())
        drops->SetDrop(
            {app::numberField(entry, "type"), app::numberField(entry, "param"), app::numberField(entry, "value")},
            bound(view, "ndRwdIcon"), boundText(view, "lbRwdVal"), nullptr, nullptr);
    }
  }
  // Runs on every path, so a view drawn again for a team without a reward loses the earlier badge.
  show(bound(view, "lyRwd"), reward);
}

void showCrossbow(app::ViewBase& view, const core::Value& team, double side) {
  engine::Node* cart = bound(view, "ndNuCar");
  if (!cart) return;
  const bool on = app::numberField(team, "crossBow") > 0;
  show(cart, on);
  // A hidden cart gets no skeleton; it is loaded on the first call with crossBow above 0.
  if (!on) return;
  const std::string own = "skeleton/weapon/32";
  app::PortraitUtil::SetSkeletonAnima(cart, app::PortraitUtil::IsSkeletonExist(own) ? own : "skeleton/weapon/0",
                                      "idle");
  face(*cart, side);
}

void wireTeamHint(app::ViewBase& view, FigureHint hint, std::function<bool()> dragged) {
  engine::Node* bg = bound(view, "lyBg");
  if (!bg) return;
  constexpr const char* kHintView = "campaignmap.hintbattleteam";
  // The handler keeps references to view and bg but its own copy of the hint, so both nodes must
  // outlive it, and later changes to the team's name or level need a new wiring.
  onTap(bg, [&view, bg, hint = std::move(hint), dragged = std::move(dragged)] {
    // Asked at the moment of the tap, not when wiring; an empty function means drags are not
    // considered.
    if (dragged && dragged()) return;
    if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + kHintView)) return;
    const core::Value args[] = {hint.owner, hint.teams, core::Value(hint.prefix)};
    core::Ref<app::ViewBase> v = view.getApp().createView(kHintView, core::Args(args, 3));
    if (!v) return;
    // The hint is anchored at the middle of the tap area's left edge, in world coordinates: an
    // area 200 high uses its local point (0, 100).
    const engine::Vec2 at = bg->convertToWorldSpace({0, bg->getContentSize().height / 2});
    v->invoke(
        "ShowHint",
        core::Value(core::Table::map({{core::Value("x"), core::Value(at.x)}, {core::Value("y"), core::Value(at.y)}})));
  });
  // A drag that starts on a team moves the camera beneath it.
  if (auto* w = dynamic_cast<engine::ui::Widget*>(bg)) w->setSwallowTouches(false);
}

bool showKeepWin(app::ViewBase& view, const core::Value& team, double streak, double lastShown,
                 engine::layout::Timeline* timeline) {
  auto* data = view.getApp().managerIfAny<playerdata::PlayerDataMgr>().get();
  if (!data || !data->GetPlayerData("warbattleteam", app::numberField(team, "dataId"))) return false;
  // Only equality with lastShown suppresses the display, so a streak that fell from 5 to 3 is
  // shown again. The caller must store the streak after true, or the same one replays on the next
  // call.
  if (!(streak > 0) || streak == lastShown) return false;
  if (engine::Node* label = bound(view, "lbWinAmt")) {
    const core::Value v(streak);
    app::ViewUtil::SetLocalString(label, core::Args(&v, 1));
  }
  if (timeline) timeline->play("keepWin", false);
  return true;
}

// Sums over the team's rows: 100 with 30 dead and 50 with 50 dead give total 150 and alive 70.
// Without player data or rows both are 0.
std::pair<double, double> teamStrength(app::MyApp& app, const core::Value& team) {
  double total = 0, alive = 0;
  auto* data = app.managerIfAny<playerdata::PlayerDataMgr>().get();
  if (!data) return {total, alive};
  auto f = core::Table::map({{core::Value("teamId"), app::recordField(team, "dataId")}});
  if (core::Ref<core::Table> rows = data->GetPlayerDataAll("warbattleteamsoldier", f.get()))
    rows->forEach([&](const core::Value&, const core::Value& r) {
      total += app::numberField(r, "amount");
      alive += app::numberField(r, "amount") - app::numberField(r, "deadAmt");
    });
  return {total, alive};
}

void floatTeamDrops(app::MyApp& app, engine::Node& layer, engine::Vec2 at, const std::vector<drop::Drop>& drops) {
  constexpr float kRise = 76;
  auto* dropMgr = app.managerIfAny<drop::DropManager>().get();
  if (!dropMgr) return;
  struct Row {
    core::Ref<app::ViewBase> view;
    std::vector<engine::Node*> parts;
    float width = 0;
  };
  // Two passes are needed, because each row's shift depends on the widest row, which is known only
  // after all are built.
  std::vector<Row> rows;
  float widest = 0;
  for (const drop::Drop& d : drops) {
    const core::Value layout(kDropRowLayout);
    Row row;
    row.view = app.createView(app::UIEmptyView::kViewName, core::Args(&layout, 1));
    app::ViewBase& v = *row.view;
    dropMgr->SetDrop(d, bound(v, "ndIcon"), dynamic_cast<engine::ui::Text*>(bound(v, "lbValue")),
                     dynamic_cast<engine::ui::Text*>(bound(v, "lbName")), nullptr, true);
    row.parts = {bound(v, "ndIcon"), bound(v, "lbName"), bound(v, "lbOpt"), bound(v, "lbValue")};
    app::ViewUtil::CenterWithParent(row.parts);
    // Null and hidden parts add no width, so a row without a visible mark is measured by what
    // remains.
    for (engine::Node* part : row.parts)
      if (part && part->isVisible()) row.width += app::ViewUtil::NodeBox(*part).size.width;
    widest = std::max(widest, row.width);
    rows.push_back(std::move(row));
  }
  // Every row floats from the one point, so a newer row pushes the older
  // ones up; its parts move instead, so the rows share one left edge.
  for (Row& row : rows) {
    // Each row is centred on 0, so this moves its left edge to that of the widest: with widest 200
    // and a row of 120, the edge goes from -60 to -100 by a shift of -40. The widest row itself
    // shifts by 0.
    const float shift = -widest / 2 + row.width / 2;
    for (engine::Node* part : row.parts)
      if (part) part->setPosition(part->getPosition().x + shift, part->getPosition().y);
    row.view->setPosition(at.x, at.y + kRise);
    app::ViewUtil::FloatView(layer, core::Ref<engine::Node>(row.view.get()));
  }
}

}  // namespace war
