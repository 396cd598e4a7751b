/*
 * Fills a hint with a player's name line and teams, each with its hero and soldier stacks.
 * onHintCreate does all the work once, from its arguments: it draws the owner, then hands each
 * team to drawTeam, which hands each stack to drawSoldier. The records give levels and amounts,
 * while names, pictures and qualities come from the templates of the hero and soldier managers.
 * Both registered hints share this code, and battle() decides whether the reward part is drawn.
 */
#include "app/views/campaignmap/teamhints.hpp"

#include <algorithm>
#include <map>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/campaignmap/assassinrules.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/ownrecord.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/loading_bar.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

using namespace app::nodebits;

namespace {

double now() { return static_cast<double>(app::SyncTimer::GetServerTime().first); }

// The entries of a table by their whole keys from 1, in key order.
std::map<int, core::Value> bySlot(const core::Value& t, std::string_view slotField = {}) {
  // With a slotField the number is read from each entry and not from its key. Entries whose number
  // is not whole or is below 1 are left out, gaps stay gaps, and of two entries with the same
  // number the one visited later wins.
  std::map<int, core::Value> out;
  if (!t.isTable()) return out;
  t.asTable().forEach([&](const core::Value& k, const core::Value& v) {
    const core::Value at = slotField.empty() ? k : app::recordField(v, slotField);
    if (auto slot = core::wholeIn<int>(at); slot && *slot >= 1 && !v.isNil()) out[*slot] = v;
  });
  return out;
}

}  // namespace

// The test is written so that zero, a negative amount and NaN all give 0 before the division. 30
// living of 120 give 25, and more living than the amount is held at 100.
double livingPercent(double living, double amount) {
  if (!(amount > 0)) return 0;
  return std::clamp(living / amount * 100, 0.0, 100.0);
}

void TeamHint::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value owner = core::arg(args, 0);
  const core::Value teams = core::arg(args, 1);
  // The optional third argument picks the field of the team record that holds the soldiers;
  // without it the field is plain teamsoldier.
  const std::string prefix = std::string(core::arg(args, 2).textOr("")) + "teamsoldier";
  drawOwner(owner);
  const std::map<int, core::Value> slots = bySlot(teams);
  const std::vector<engine::Node*> panels = boundList(*this, "ndTeam");
  for (std::size_t i = 0; i < panels.size(); ++i) {
    if (!panels[i]) continue;
    // Panels count from 0 and slots from 1. Teams in slots 1 and 3 fill the first and third
    // panels, and the second is hidden rather than closed up.
    auto it = slots.find(static_cast<int>(i + 1));
    show(panels[i], it != slots.end());
    if (it != slots.end()) drawTeam(*panels[i], it->second, prefix);
  }
}

void TeamHint::drawOwner(const core::Value& owner) {
  auto& war = *getApp().manager<CampaignMapMgr>();
  const core::Value line[] = {war.GetHomePlaceName(app::recordField(owner, "countryId")),
                              app::recordField(owner, "name"), app::recordField(owner, "level")};
  setFormat(bound(*this, "lbName"), core::Args(line, 3));
  // Outside a battle hint the name line is all there is of the owner, and the reward nodes are
  // left as they are.
  if (!battle()) return;
  // A present dropkeyId means that there is a reward to win. Without one both reward nodes are
  // hidden and the attempts need no working out.
  const bool reward = !app::recordField(owner, "dropkeyId").isNil();
  show(bound(*this, "ndRwd"), reward);
  show(bound(*this, "yourtimes"), reward);
  if (!reward) return;
  auto joiner = playerdata::ownRecord(*getApp().manager<playerdata::PlayerDataMgr>(), "warjoiner", "warPlayerId");
  // The attempts come from the limit in the war city configuration and the player's own count and
  // refresh time, measured against server time, not the device's clock.
  const double left =
      assassinationsLeft(app::numberField(war.GetWarCityCofig(), "assasintimes"),
                         app::numberField(joiner, "assasinAmt"), app::numberField(joiner, "assasinRefreshTime"), now());
  const core::Value v[] = {core::Value(left)};
  setFormat(bound(*this, "assasinTimes"), core::Args(v, 1));
}

void TeamHint::drawTeam(engine::Node& panel, const core::Value& team, const std::string& prefix) {
  engine::Node* hero = bound(panel, "vHero");
  show(hero, true);
  const core::Value tmpl = getApp().manager<hero::HeroManager>()->GetHeroTemplate(app::numberField(team, "heroTmplId"));
  if (engine::Node* icon = bound(panel, "heroIcon")) {
    app::PortraitUtil::IconOptions o;
    o.sync = true;
    engine::Node* clip = app::PortraitUtil::CreateClipping(icon, core::Value(kHeadMask), o);
    const std::string face = app::textField(tmpl, "icon");
    // A hero without a picture name is passed on as no value, not as an empty name.
    app::PortraitUtil::SetHeroHead(clip, face.empty() ? std::nullopt : std::optional<std::string>(face));
  }
  if (engine::Node* q = bound(panel, "heroQuality"))
    app::QualityUtil::SetQuality(*q, app::numberField(tmpl, "quality"));
  setText(bound(panel, "heroName"), app::textField(tmpl, "name"));
  setText(bound(panel, "heroStarNum"), core::formatNumber(app::numberField(team, "heroStar")));
  if (engine::Node* type = bound(panel, "heroType")) {
    app::PortraitUtil::IconOptions o;
    o.sync = true;
    app::PortraitUtil::SetIcon(type, core::Value("herotype/" + core::formatNumber(app::numberField(tmpl, "type"))), o);
  }
  const core::Value level[] = {core::Value(app::numberField(team, "heroLevel"))};
  setFormat(bound(panel, "heroLevel"), core::Args(level, 1));
  // Nothing further down turns these marks on, so hiding them here settles them for the hint.
  for (const char* m : {"heroGou", "sprAdd", "heroDot", "cha", "sprNew", "inTeam", "nodeBusy", "ndTired"})
    show(bound(panel, m), false);

  // Stacks are placed by their pos field, not by their key: a stack with pos 3 goes to the third
  // soldier panel even if it is the first entry. Panels without a stack are hidden.
  const std::map<int, core::Value> stacks = bySlot(app::recordField(team, prefix), "pos");
  const std::vector<engine::Node*> soldiers = boundList(panel, "vSoldier");
  for (std::size_t i = 0; i < soldiers.size(); ++i) {
    if (!soldiers[i]) continue;
    auto it = stacks.find(static_cast<int>(i + 1));
    show(soldiers[i], it != stacks.end());
    if (it != stacks.end()) drawSoldier(*soldiers[i], it->second);
  }
}

void TeamHint::drawSoldier(engine::Node& panel, const core::Value& stack) {
  for (const char* m : {"nodeLvUp", "exclamation", "imgSkillMatch"}) show(bound(panel, m), false);
  auto& soldiers = *getApp().manager<soldier::SoldierManager>();
  const double tmplId = app::numberField(stack, "tmplId");
  const core::Value tmpl = soldiers.GetSoldierTemplate(tmplId);
  if (engine::Node* icon = bound(panel, "nodeIcon")) {
    app::PortraitUtil::IconOptions o;
    o.sync = true;
    app::PortraitUtil::SetIcon(icon, core::Value("head/" + app::textField(tmpl, "resid")), o);
  }
  soldiers.SetSoldierLevelTag(tmplId, app::numberField(stack, "level"), bound(panel, "labelLevel"),
                              bound(panel, "lbSubLevel"), nullptr);
  if (engine::Node* holder = bound(panel, "nodeStar")) {
    // The panel's stars, as many lit as the stack has.
    std::vector<engine::Node*> row;
    // The order of the children is the order in which the stars count.
    for (const auto& c : holder->getChildren()) row.push_back(c.get());
    soldier::SoldierStar stars = soldier::SoldierStar::create(std::move(row));
    stars.setStar(core::clampWhole(app::numberField(stack, "star"), 0));
  }
  const double amount = app::numberField(stack, "amount");
  // The record holds the full amount and the dead, so the living are the difference: 200 with 50
  // dead show 150 and a bar at 75 percent.
  const double living = amount - app::numberField(stack, "deadAmt");
  const core::Value text[] = {core::Value(soldier::amountText(living))};
  setFormat(bound(panel, "labelAmount"), core::Args(text, 1));
  const double percent = livingPercent(living, amount);
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(panel, "loadingBar")))
    bar->setPercent(static_cast<float>(percent));
  // Only an exact 100 shows the mark, so one dead soldier takes it away. An amount of 0 counts as
  // 0 percent and does not show it either.
  show(bound(panel, "sprMax"), percent == 100);
}

// Both hints have to be registered before they can be opened by name; registerCampaignMapViews
// makes this call.
void registerTeamHints() {
  app::registerView<HintBattleTeam>(HintBattleTeam::kViewName);
  app::registerView<HintPlayerTeam>(HintPlayerTeam::kViewName);
}

}  // namespace campaignmap
