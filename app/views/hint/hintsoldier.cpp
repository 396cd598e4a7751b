/*
 * Builds the soldier tooltip from a soldier record, its template and the display options. There
 * are two ways in, onHintCreate with a record and ShowWithTmpl with a template, and both end in
 * fill, which calls the part fillers in turn. fill also stores the player's own record in record_,
 * which the train and upgrade buttons read when clicked. Most nodes are looked up as optional, so
 * a layout may leave out parts such as the skill panel or the talent group.
 */
#include "app/views/hint/hintsoldier.hpp"

#include <set>
#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/hint/hintdata.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace hint {

namespace {

// Nil and false count as not given and everything else as given, so a flag of 0 is still on.
bool given(const core::Value& v) { return !v.isNil() && !(v.isBool() && !v.asBool()); }

void toast(const char* text) {
  if (app::hasService<app::Toasts>()) app::toasts().show(app::Localization::GetDescText(text), false);
}

// Does nothing when no scene view service is present; the caller is not told.
void openOverScene(const char* view, std::vector<core::Value> args) {
  if (app::hasService<app::SceneViews>()) app::sceneViews().open(view, core::Args(args.data(), args.size()));
}

using app::nodebits::boundList;

// Asks the skill's own soldierMatch function whether it concerns the soldier. A skill without one
// never matches. The answer may be a boolean or a number, where above 0 means yes. Note the order
// level, star: the fill methods take star first, and swapping two doubles would compile silently.
bool accepts(const core::Value& skill, const core::Value& soldierTmpl, double level, double star) {
  const core::Value match = field(skill, "soldierMatch");
  if (!match.isCallable()) return false;
  const core::Value r = match.asCallable().invoke(soldierTmpl, core::Value(level), core::Value(star));
  return r.isBool() ? r.asBool() : r.numberOr(0) > 0;
}

// A missing or non-numeric id gives nil, which accepts and fillSkills treat as no skill.
core::Value skillTmpl(const core::Value& id) {
  if (!id.isNumber()) return {};
  return skillTemplate(id);
}

}  // namespace

void HintSoldier::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value soldier = core::arg(args, 0);
  // No soldier is a valid call: the tooltip stays unfilled until ShowWithTmpl is used.
  if (soldier.isNil()) return;
  Options o;
  o.monster = given(core::arg(args, 1));
  // Kept as values rather than booleans, because fillButtons tests one for being given and the
  // other for being exactly 1.
  o.showButtons = core::arg(args, 2);
  o.allButtons = core::arg(args, 3);
  o.hero = core::arg(args, 4);
  auto soldiers = model<soldier::SoldierManager>();
  const core::Value tmpl = soldiers
                               ? soldiers->GetSoldierTemplate(numberArg(field(soldier, "tmplId"), "GetSoldierTemplate"))
                               : core::Value();
  fill(soldier, tmpl, o);
}

void HintSoldier::ShowWithTmpl(const core::Value& soldierTmpl, engine::Vec2 point) {
  // A wrong argument raises an error here, before any part of the tooltip has been changed.
  if (!soldierTmpl.isTable() && !soldierTmpl.isHost())
    core::raise("HintSoldier.ShowWithTmpl: the soldier template is not a record: " + core::toDisplayText(soldierTmpl));
  // Shipped soldier templates name their id "tmplid".
  core::Value id = field(soldierTmpl, "id");
  if (id.isNil()) id = field(soldierTmpl, "tmplId");
  if (id.isNil()) id = field(soldierTmpl, "tmplid");
  const core::Value own = playerRecord("soldier", {{"tmplId", id}});
  const double level = numberField(own, "level").value_or(1);
  // The record is made up for fill and has no star on purpose: fill then takes the star count from
  // the player's record, or 0 without one.
  auto soldier = core::Table::map({{"tmplId", id}, {"level", core::Value(level)}});
  fill(core::Value(soldier), soldierTmpl, Options{});
  ShowHint(point);
}

// Can run more than once on the same tooltip, so each step must overwrite what an earlier fill
// left, including visibility.
void HintSoldier::fill(const core::Value& soldier, const core::Value& tmpl, const Options& o) {
  const core::Value tmplId = field(soldier, "tmplId");
  const double level = numberField(soldier, "level").value_or(1);
  setText(*this, "labelName", textField(tmpl, "name"));
  if (auto soldiers = model<soldier::SoldierManager>())
    soldiers->SetSoldierLevelTag(numberArg(tmplId, "SetSoldierLevelTag"), level, &node(*this, "labelLv"), nullptr,
                                 nullptr);

  // Read before the stars and the buttons are set up. It is nil when the player doesn't have this
  // soldier, and that nil is what train and upgrade check.
  record_ = playerRecord("soldier", {{"tmplId", tmplId}});
  // The passed record's star wins, then the player's own, then 0. A soldier that isn't the
  // player's can so show its own star count.
  const double star = numberField(soldier, "star").value_or(numberField(record_, "star").value_or(0));
  const auto stars = boundList(*this, "sprStar");
  // Star nodes are counted from 1: with star 3, indexes 0 to 2 are shown and the rest hidden.
  for (std::size_t i = 0; i < stars.size(); ++i) stars[i]->setVisible(static_cast<double>(i + 1) <= star);

  fillButtons(o);
  fillAttributes(tmplId, tmpl, star, level);
  fillSkills(tmplId, tmpl, star, o.monster);

  if (engine::Node* mark = app::ViewUtil::BoundNode(*this, "exclamation")) {
    // Without the city model the limit is so high that ordinary levels stay below it and no
    // warning shows. Monsters never get the warning.
    const double church = model<city::CityMgr>() ? city::CityMgr::GetChurchSoldierLv() : 0xffff;
    mark->setVisible(!o.monster && level > church);
  }
  // Hidden first because fillTalent runs only when a hero is given; otherwise a group from the
  // layout or an earlier fill would stay visible.
  if (engine::Node* match = app::ViewUtil::BoundNode(*this, "ndSkillMatch")) match->setVisible(false);
  if (!o.hero.isNil()) fillTalent(o.hero, tmpl, star, level);
}

void HintSoldier::fillButtons(const Options& o) {
  const auto groups = boundList(*this, "nodeTrain");
  // Picks one of two button layouts: an allButtons of exactly 1 shows the group at index 1,
  // anything else shows the group at index 0.
  const bool second = o.allButtons.numberOr(0) == 1;
  // Monsters never show buttons, even when the show-buttons flag is given.
  const bool none = o.monster || !given(o.showButtons);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    // The comparison is true when the group's place agrees with the choice. With second true,
    // index 1 is shown and index 0 hidden; with second false it is the reverse.
    groups[i]->setVisible(!none && (i == 1) == second);
    // Listeners are attached to hidden groups too. A group may lack either button, and the cast
    // then gives null and is skipped.
    if (auto* b = dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(*groups[i], "btnTrain")))
      b->addClickEventListener([this](engine::ui::Widget*) { train(); });
    if (auto* b = dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(*groups[i], "btnUpgrade")))
      b->addClickEventListener([this](engine::ui::Widget*) { upgrade(); });
  }
}

// Refuses with a message when the player has no such soldier or no built barracks. The tooltip
// stays open in both cases and closes only after the recruit view was requested.
void HintSoldier::train() {
  if (record_.isNil()) {
    toast(kNotOpen);
    return;
  }
  auto barracks = model<city::CityMgr>() ? cityBuilding({{"func", core::Value(city::CityMgr::BuildingFunc_Soldier)}})
                                         : std::nullopt;
  // A building record at level 0 counts as not built.
  if (!barracks || barracks->level <= 0) {
    toast(kNoBarracks);
    return;
  }
  openOverScene(kRecruitView, {record_});
  HideHint();
}

void HintSoldier::upgrade() {
  // Unlike train, a missing record is ignored without a message.
  if (record_.isNil()) return;
  openOverScene(kVeteranView, {});
  HideHint();
}

void HintSoldier::fillAttributes(const core::Value& tmplId, const core::Value& tmpl, double star, double level) {
  const auto rows = boundList(*this, "nodeAttr");
  if (rows.empty()) return;
  auto soldiers = model<soldier::SoldierManager>();
  const core::Value attrs =
      soldiers ? core::Value(soldiers->GetSoldierAttrs(numberArg(tmplId, "GetSoldierAttrs"), star, level))
               : core::Value();
  auto num = [&](const char* f) { return core::toDisplayText(field(attrs, f)); };
  auto lang = [](const char* key, const core::Value& v) {
    return core::toDisplayText(app::Localization::GetDesc(key, core::Args(&v, 1)));
  };
  // The order is the contract with the layout: the first nodeAttr row takes hp, the second attack,
  // and so on. Race, type and range come from the template, while speed comes from the computed
  // attributes, so it can follow star and level.
  const std::string values[] = {num("hp"),
                                num("attack"),
                                num("defence"),
                                num("dmgMin") + "-" + num("dmgMax"),
                                lang("soldierRace", field(tmpl, "race")),
                                lang("soldierType", field(tmpl, "type")),
                                lang("soldierRange", field(tmpl, "range")),
                                lang("soldierSpeed", field(attrs, "speed"))};
  // Stops at the shorter of the two lists, so a layout with fewer or more rows is fine.
  for (std::size_t i = 0; i < rows.size() && i < std::size(values); ++i)
    if (auto* v = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*rows[i], "attrVal")))
      v->setString(values[i]);
}

void HintSoldier::fillSkills(const core::Value& tmplId, const core::Value& tmpl, double star, bool monster) {
  // Skills listed under a negative star count are never shown.
  std::set<double> leftOut;
  const core::Value skills = field(tmpl, "skills");
  if (skills.isTable())
    skills.asTable().forEach([&](const core::Value& k, const core::Value& entry) {
      // Only tables under negative number keys matter here. The return merely skips to the next
      // entry.
      if (!k.isNumber() || k.asNumber() >= 0 || !entry.isTable()) return;
      // Two shapes are accepted: the entry is a single skill with its own skId, or a list of such
      // skills, which the inner loop walks.
      if (const auto id = numberField(entry, "skId")) {
        leftOut.insert(*id);
        return;
      }
      entry.asTable().forEach([&](const core::Value&, const core::Value& e) {
        if (const auto id = numberField(e, "skId")) leftOut.insert(*id);
      });
    });
  engine::Node* panel = app::ViewUtil::BoundNode(*this, "panelSkill");
  if (!panel) return;
  // A second fill (ShowWithTmpl on a filled tooltip) replaces the list.
  std::vector<core::Ref<engine::Node>> old;
  // Collected first and removed afterwards, because removing a child while walking the child list
  // would disturb the walk. Only rich texts go; other children of the panel belong to the layout.
  for (const auto& c : panel->getChildren())
    if (dynamic_cast<app::RichText*>(c.get())) old.push_back(c);
  for (auto& c : old) c->removeFromParent();
  auto soldiers = model<soldier::SoldierManager>();
  if (!soldiers) return;
  const std::vector<core::Ref<core::Table>> active =
      soldiers->GetSoldierActiveSkills(numberArg(tmplId, "GetSoldierActiveSkills"), star, monster);
  const float width = panel->getContentSize().width;
  float y = 0;
  for (const core::Ref<core::Table>& row : active) {
    // An empty row ends the list; rows after it are not looked at.
    if (!row) break;
    const core::Value entry(row);
    const core::Value id = field(entry, "skId");
    // Rows without a numeric id, and skills collected in leftOut, take up no space, because y
    // moves only after a line was added.
    if (!id.isNumber() || leftOut.count(id.asNumber())) continue;
    const core::Value skill = skillTmpl(id);
    if (skill.isNil()) continue;
    const double lv = numberField(entry, "skLv").value_or(1);
    // The description's magic number is always level 1's.
    const std::string line = textField(skill, "name") + "：" + skillDesc(skill, lv, 1);
    auto rich = app::RichText::create(line, width, engine::Color3B{0xFF, 0xFF, 0xFF}, 0xFF,
                                      app::Localization::GetUserFont(), kSkillFontSize);
    // Must run before the height is read below, since the line's height depends on the laid-out
    // text.
    rich->formatText();
    rich->setAnchorPoint({0, 0});
    rich->setPosition(0, y);
    panel->addChild(rich);
    // Lines are anchored at their lower left and stacked upwards, so the first skill is the
    // lowest. Heights of 20 and 40 with the gap of 5 put the lines at 0 and 25, and a third at 70.
    y += rich->getContentSize().height + kSkillGap;
  }
}

// Looks for the first talent that accepts the soldier, in the hero template first and then in the
// player's talent records of that hero. The first match wins, and without one the group stays
// hidden.
void HintSoldier::fillTalent(const core::Value& hero, const core::Value& soldierTmpl, double star, double level) {
  auto heroes = model<hero::HeroManager>();
  const core::Value heroTmpl =
      heroes ? heroes->GetHeroTemplate(numberArg(field(hero, "tmplId"), "GetHeroTemplate")) : core::Value();
  core::Value found;
  const core::Value talents = field(heroTmpl, "talent");
  if (talents.isTable())
    talents.asTable().forEach([&](const core::Value&, const core::Value& t) {
      // forEach is not left early, so later entries are passed over once a match is found.
      if (!found.isNil()) return;
      const core::Value skill = skillTmpl(field(t, "skill"));
      if (accepts(skill, soldierTmpl, level, star)) found = skill;
    });
  if (found.isNil())
    for (const core::Value& r : playerRecords("herotalent", {{"heroId", field(hero, "dataId")}})) {
      const core::Value skill = skillTmpl(field(r, "tmplId"));
      if (accepts(skill, soldierTmpl, level, star)) {
        found = skill;
        break;
      }
    }
  engine::Node* group = app::ViewUtil::BoundNode(*this, "ndSkillMatch");
  if (!group) return;
  group->setVisible(!found.isNil());
  if (found.isNil()) return;
  // The talent level follows from the template's quality and the hero's star. Without the hero
  // model it is 1, which can still happen here with a match from the player's records.
  const double talentLv = heroes ? heroes->growth.GetTalentLv(numberArg(field(heroTmpl, "quality"), "GetTalentLv"),
                                                              numberArg(field(hero, "star"), "GetTalentLv"))
                                 : 1;
  app::PortraitUtil::SetIcon(&node(*this, "ndSkillIcon"), core::Value("skill/" + textField(found, "icon") + "b"));
  std::string tmplText;
  // tmplText receives the label's pattern, and GetDesc then puts the hero's name and the skill
  // description into it, in that order.
  app::RichText& rich = richText(*this, "lbSkillDesc", &tmplText);
  const std::vector<core::Value> values{field(heroTmpl, "name"), core::Value(skillDesc(found, talentLv, talentLv))};
  rich.setString(core::toDisplayText(app::Localization::GetDesc(tmplText, core::Args(values.data(), values.size()))));
  rich.formatText();
}

}  // namespace hint
