/*
 * Draws a hero's details and answers taps on its experience bar, stars, skills and equipment.
 * onUpdate stores the hero, and redraw, which also runs when the player's tables change, reads its
 * numbers once into Shown and hands them to the draw methods. gatherEquips fills heroEquip_ and
 * bagEquip_, which drawEquipSlot and later tapEquip read, so it must run before the slots are
 * drawn. Taps mostly open another view or a hint with the current hero. Callbacks that outlive a
 * tap watch life_, so they do nothing once this view is gone.
 */
#include "app/views/hero/uiherocommon.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/hero/heroviewutil.hpp"
#include "app/views/hero/skillpanel.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace heroview {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::onTap;
using app::nodebits::show;

namespace {

constexpr engine::ui::Color4B kBonusGreen{0x00, 0xFF, 0x3C, 255}, kWhite{255, 255, 255, 255};

core::Value runningScene() {
  return core::Value(core::Ref<engine::Node>(engine::Director::instance().getRunningScene()));
}

// Null and nodes that are not text are ignored, so callers can pass a lookup's result directly.
void colour(engine::Node* n, std::optional<double> quality) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(n)) {
    const engine::Color3B c = app::QualityUtil::GetQualityColor(quality);
    t->setTextColor({c.r, c.g, c.b, 255});
  }
}

void toast(const char* text, core::Args fill = {}) {
  app::toasts().show(core::toDisplayText(app::Localization::GetDesc(text, fill)), false);
}

// Where a tooltip points: a point of the node's box in world space.
engine::Vec2 boxPoint(engine::Node& n, float fx, float fy) {
  // fx and fy are fractions of the node's size: 0.5 and 1 in a box of 80 by 20 give the local
  // point (40, 20), which is then converted to world space.
  const engine::Size s = n.getContentSize();
  return n.convertToWorldSpace({s.width * fx, s.height * fy});
}

// Without a node there is no place to point at, so no hint appears. The node's size goes along
// with the point.
void hint(const char* name, std::vector<core::Value> args, engine::Node* at, float fx, float fy) {
  if (!at) return;
  const engine::Vec2 p = boxPoint(*at, fx, fy);
  app::sceneViews().showHint(name, core::Args(args.data(), args.size()), p.x, p.y, std::nullopt, at->getContentSize());
}

// A skill position is a plain node, which takes no touch: its open and its
// closed backing, one shown at a time, take the tap for it.
void onSlotTap(engine::Node* slot, const char* closed, const std::function<void()>& fn) {
  if (!slot) return;
  // A slot that is itself a widget takes the tap directly. Registering the backings as well could
  // run fn twice for one tap.
  if (dynamic_cast<engine::ui::Widget*>(slot)) {
    onTap(slot, fn);
    return;
  }
  for (const char* backing : {"skBg", closed}) onTap(bound(*slot, backing), fn);
}

}  // namespace

UIHeroCommon::~UIHeroCommon() = default;

// Sets up the parts that last for the view's lifetime. The drawing itself waits for onUpdate to
// supply a hero.
void UIHeroCommon::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  // Optional, and kept to be passed on to the experience view in tapExp.
  if (core::arg(args, 0).isCallable()) levelFunc_ = core::arg(args, 0).callableRef();
  // drawTitle uses m_star without a test, so it must be made before the first redraw.
  m_star.emplace(app::nodebits::numbered(*this, "heroStar", 5));
  show(bound(*this, "popView"), false);
  // The label keeps its layout text as the template before any other text.
  if (engine::Node* exp = bound(*this, "heroExp")) app::ViewUtil::SetLocalString(exp);
  onTap(bound(*this, "btnOpenView"), [this] { tapExp(); });
  onTap(bound(*this, "btUpgradeStar"), [this] { tapStar(); });
  for (int n = 1; n <= kPositions; ++n)
    onSlotTap(bound(*this, "heroSkill", n), "closedSlot", [this, n] { tapSkill(n); });
  // The closed backing is named "closeSlot" here but "closedSlot" on the ordinary skill slots. The
  // same two names are used in drawing, so they must be changed together with the layout.
  onSlotTap(bound(*this, "heroExSkill", 1), "closeSlot", [this] { tapExSkill(); });
  for (int t = 1; t <= kEquipTypes; ++t) onTap(bound(*this, "equips", t), [this, t] { tapEquip(t); });
  // m_currentHero is read when the tap comes, so the hint is about the hero shown at that moment.
  onTap(bound(*this, "heroExpBar"), [this] { hint(kExpHint, {m_currentHero}, bound(*this, "heroExpBar"), 0.5f, 1); });
  for (int i = 1; i <= 4; ++i)
    onTap(bound(*this, "heroAttr", i),
          [this, i] { hint(kAttrHint, {core::Value(kAttrTags[i - 1])}, bound(*this, "heroAttr", i), 0, 0.5f); });
  // The listener may run before a hero has been given, and redraw then returns because
  // m_currentHero is nil.
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"hero", "heroskill", "equip", "heroequip"},
                                        [this](const core::Value&, const core::Value&) { redraw(); });
}

// A template is not owned, and neither is a hero whose dataId has no record in the player's hero
// table.
bool UIHeroCommon::owned() const {
  if (app::recordField(m_currentHero, "isTmpl").truthy()) return false;
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  return static_cast<bool>(data.GetPlayerData("hero", numberField(m_currentHero, "dataId")));
}

// An owned hero and a template keep the id in different fields. Callers take an id of zero or less
// to mean that there is no exclusive skill.
double UIHeroCommon::exSkillId() const {
  if (!app::recordField(m_currentHero, "isTmpl").truthy()) return numberField(m_currentHero, "exSkillTmplId");
  const double ex = numberField(m_currentHero, "exSkill");
  return ex > 0 ? ex : 0;
}

void UIHeroCommon::onUpdate(const core::Value& hero) {
  m_currentHero = hero;
  if (newPopView) {
    const core::Value a[] = {hero};
    // The name must be spelled as the called view knows it. tapExp uses the same spelling.
    newPopView->call("OnUpdae", core::Args(a, 1));
  }
  redraw();
}

// Writes a level and its experience to the labels and the bar without touching the hero record.
// drawTitle calls it with the real values and the experience view with trial ones, so the next
// redraw puts the real values back.
void UIHeroCommon::preview(double quality, double level, double exp) {
  const core::Value lv[] = {core::Value(level)};
  app::nodebits::setFormat(bound(*this, "heroLevel"), lv);
  const std::optional<double> need = getApp().manager<hero::HeroManager>()->growth.GetLevelMaxExp(quality, level);
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "heroExpBar"));
  // No requirement, or one of zero, is shown as the highest level with a full bar. The test also
  // keeps the division below from dividing by zero.
  if (need && *need > 0) {
    const core::Value e[] = {core::Value(exp), core::Value(*need)};
    app::nodebits::setFormat(bound(*this, "heroExp"), e);
    // 30 of 120 fills 25 percent, and 150 of 120 is held at 100.
    if (bar) bar->setPercent(static_cast<float>(std::min(100.0, exp / *need * 100)));
  } else {
    app::nodebits::setText(bound(*this, "heroExp"), core::toDisplayText(app::Localization::GetDesc(kMaxLevel, {})));
    if (bar) bar->setPercent(100);
  }
}

// Fills a slot that holds a skill, for ordinary and exclusive skills alike. level is the skill's
// own level and bonus the levels the hero adds to it.
void UIHeroCommon::drawSkill(engine::Node& control, const core::Value& tmpl, double level, double bonus) {
  const double q = numberField(tmpl, "quality");
  if (engine::Node* f = bound(control, "skQuality")) app::QualityUtil::SetQuality(*f, q);
  app::nodebits::setText(bound(control, "skName"), core::toDisplayText(app::recordField(tmpl, "name")));
  colour(bound(control, "skName"), q);
  const std::string icon = core::toDisplayText(app::recordField(tmpl, "icon"));
  if (engine::Node* n = bound(control, "nodeIcon")) app::PortraitUtil::SetIcon(n, core::Value("skill/" + icon));
  if (engine::Node* n = bound(control, "schoolNode"))
    app::PortraitUtil::SetIcon(n, core::Value("skill/school_" + core::toDisplayText(app::recordField(tmpl, "school"))));
  engine::Node* lv = bound(control, "skLevel");
  // The label shows the sum, so level 3 with a bonus of 2 reads 5, in green to mark the bonus.
  const core::Value v[] = {core::Value(level + bonus)};
  app::nodebits::setFormat(lv, v);
  // An empty slot hides the level and shows nodeState, so both are set back here when a slot gains
  // a skill.
  show(lv, true);
  if (auto* t = dynamic_cast<engine::ui::Text*>(lv)) t->setTextColor(bonus > 0 ? kBonusGreen : kWhite);
  show(bound(control, "nodeState"), false);
}

// What a redraw draws from: the managers, and the hero record's numbers
// read once.
struct UIHeroCommon::Shown {
  // redraw fills this struct by position, so the order of the fields must match its braces. The
  // managers are held by reference and not owned, which suits an object that lives for one redraw.
  hero::HeroManager& heroes;
  playerdata::PlayerDataMgr& data;
  double dataId, tmplId, quality, star, level;
  bool isTmpl;
};

// Draws the whole panel from m_currentHero. It can be called at any time, since it returns when no
// hero has been set.
void UIHeroCommon::redraw() {
  if (m_currentHero.isNil()) return;
  app::MyApp& app = getApp();
  const Shown h{*app.manager<hero::HeroManager>(),     *app.manager<playerdata::PlayerDataMgr>(),
                numberField(m_currentHero, "dataId"),  numberField(m_currentHero, "tmplId"),
                numberField(m_currentHero, "quality"), numberField(m_currentHero, "star"),
                numberField(m_currentHero, "level"),   app::recordField(m_currentHero, "isTmpl").truthy()};
  drawTitle(h);
  drawAttributes(h);
  // Looked up once and used for both kinds of skill, because neither may be raised past the city's
  // cap.
  const double cap = citySkillLimit(app);
  drawSkills(h, cap);
  drawExSkill(h, cap);
  // Must come before the slots are drawn, as they read the two maps it fills.
  gatherEquips(h);
  for (int t = 1; t <= kEquipTypes; ++t)
    if (engine::Node* slot = bound(*this, "equips", t)) drawEquipSlot(*slot, t, h.isTmpl);
  if (engine::Node* bt = bound(*this, "btUpgradeStar")) {
    // The star button needs an owned hero and an upgrade row with a positive amount for the
    // present star. The dot asks in addition that the upgrade can be made now.
    const bool further = !h.isTmpl && numberField(h.heroes.growth.GetStarUpgradeTmpl(h.quality, h.star), "amount") > 0;
    show(bt, further);
    show(bound(*this, "sprDotUpStar"), further && h.heroes.CanHeroUpgradeStar(m_currentHero));
  }
}

void UIHeroCommon::drawTitle(const Shown& h) {
  hero::HeroManager& heroes = h.heroes;
  app::nodebits::setText(bound(*this, "heroName"), core::toDisplayText(app::recordField(m_currentHero, "name")));
  colour(bound(*this, "heroName"), h.quality);
  // Uses the same path as the trial display, so a redraw also replaces any trial values left in
  // the labels.
  preview(h.quality, h.level, numberField(m_currentHero, "exp"));
  m_star->setStar(h.star);
  m_star->setMaxStar(heroes.growth.GetMaxStar(h.quality));
  // Star marks drawn as text show lit and dim by colour.
  for (std::size_t i = 0; i < m_star->m_starAry.size(); ++i)
    if (auto* t = dynamic_cast<engine::ui::Text*>(m_star->m_starAry[i]))
      t->setTextColor(static_cast<double>(i) < h.star ? engine::ui::Color4B{255, 210, 60, 255}
                                                      : engine::ui::Color4B{110, 100, 90, 255});
}

void UIHeroCommon::drawAttributes(const Shown& h) {
  hero::HeroManager& heroes = h.heroes;
  // The attribute values come from the hero manager, while the growth figures below are worked out
  // here from the record and the star row.
  const core::Ref<core::Table> attrs = heroes.GetHeroAttrs(h.dataId, h.tmplId, h.star, h.level);
  // talentGrow counts in thousandths, so 1500 gives a factor of 1.5, which multiplies the hero's
  // base value and the manager's factor for that attribute.
  const double grow = numberField(heroes.growth.GetStarUpgradeTmpl(h.quality, h.star), "talentGrow") / 1000;
  const double growth[4] = {numberField(m_currentHero, "strength") * grow * heroes.STRENGTH,
                            numberField(m_currentHero, "constitution") * grow * heroes.CONSTITUTION,
                            numberField(m_currentHero, "intelligence") * grow * heroes.INTELLIGENCE,
                            numberField(m_currentHero, "leadership") * grow * heroes.LEADERSHIP};
  for (int i = 1; i <= 4; ++i) {
    // Nodes count from 1 and arrays from 0. The same index reads growth and kAttrKeys, so their
    // order must agree with the numbering of the nodes.
    engine::Node* control = bound(*this, "heroAttr", i);
    if (!control) continue;
    app::nodebits::setText(bound(*control, "attrVal"), core::formatNumber(attrs->get(kAttrKeys[i - 1]).numberOr(0)));
    char text[32];
    // Shows two decimals, so 1.5 becomes "1.50". snprintf cuts a longer text to the buffer's size
    // and does not write past it.
    std::snprintf(text, sizeof text, "%0.2f", growth[i - 1]);
    app::nodebits::setText(bound(*control, "attrGrow"), text);
  }
}

void UIHeroCommon::drawSkills(const Shown& h, double cap) {
  // The book and ownership questions have the same answer for every position, so they are asked
  // once before the loop.
  const bool books = getApp().manager<item::ItemManager>()->HaveSkillBook();
  const bool own = owned();
  for (int n = 1; n <= kPositions; ++n)
    if (engine::Node* control = bound(*this, "heroSkill", n)) drawSkillSlot(*control, n, h, cap, books, own);
}

// Leaves a slot in one of four states: hidden, closed, open but empty, or holding a skill. The
// same nodes serve one hero after another, so the parts another state may have changed are set
// again.
void UIHeroCommon::drawSkillSlot(engine::Node& control, int n, const Shown& h, double cap, bool books, bool own) {
  hero::HeroManager& heroes = h.heroes;
  const core::Value row = heroes.growth.GetSkillPosOpenTmpl(h.quality, n);
  // A hero of quality 2 shows positions 1 and 2 only, whatever the growth table says. For other
  // qualities a missing row hides the position.
  if ((h.quality == 2 && n >= 3) || row.isNil()) {
    show(&control, false);
    return;
  }
  show(&control, true);
  auto f = core::Table::map({{core::Value("heroId"), core::Value(h.dataId)}, {core::Value("pos"), core::Value(n)}});
  // The records are searched only for an owned hero, so any other hero has no learnt skill here.
  core::Ref<core::HostObject> learnt = own ? h.data.GetPlayerDataOne("heroskill", f.get()) : nullptr;
  // Needs ownership and the row's star count. With a row asking for 3 stars, an owned hero with 2
  // sees the closed backing and the opening text.
  const bool open = own && h.star >= numberField(row, "star");
  show(bound(control, "skBg"), open);
  show(bound(control, "closedSlot"), !open);
  show(bound(control, "lbOpenDesc"), !open);
  // Hidden first, so the early returns below leave no dot from an earlier drawing.
  show(bound(control, "skDot"), false);
  if (!open) return;
  // An open position without a skill uses the name label for the learn prompt, which appears only
  // when the player has a skill book.
  if (!learnt) {
    if (engine::Node* q = bound(control, "skQuality")) app::QualityUtil::SetQuality(*q, 1);
    show(bound(control, "nodeState"), true);
    app::nodebits::setText(bound(control, "skName"),
                           books ? core::toDisplayText(app::Localization::GetDesc(kCanLearn, {})) : "");
    colour(bound(control, "skName"), 0);
    // An empty value clears the picture that an earlier skill may have left in the node.
    if (engine::Node* i = bound(control, "nodeIcon")) app::PortraitUtil::SetIcon(i, core::Value());
    if (engine::Node* i = bound(control, "schoolNode")) app::PortraitUtil::SetIcon(i, core::Value());
    show(bound(control, "skLevel"), false);
    return;
  }
  const core::Value rec(learnt);
  const double skillId = numberField(rec, "tmplId"), skillLv = numberField(rec, "level");
  const core::Value k = skillTemplate(getApp(), skillId);
  // The extra levels depend on the hero's template, star and record, and affect the label but not
  // the upgrade test below.
  drawSkill(control, k, skillLv, heroes.GetHeroSkillExLevel(skillId, h.tmplId, h.star, h.dataId));
  const core::Value up = heroes.growth.GetSkillUpgradeTmpl(numberField(k, "quality"), skillLv);
  // The dot needs an upgrade row, a sufficient hero level, room under the city's cap and a payable
  // cost. The skill's own level is compared, so level 4 shown as 6 is still below a cap of 5. The
  // nil test comes first, so the row is read only when it exists.
  show(bound(control, "skDot"), !up.isNil() && h.level >= numberField(up, "heroLv") && skillLv < cap &&
                                    heroes.CheckSkillUpgradeCost(k, skillLv, false));
}

void UIHeroCommon::drawExSkill(const Shown& h, double cap) {
  engine::Node* ex = bound(*this, "heroExSkill", 1);
  if (!ex) return;
  hero::HeroManager& heroes = h.heroes;
  const double id = exSkillId();
  // A missing id and an unknown template both end as nil, and the slot is then drawn closed.
  const core::Value k = id > 0 ? skillTemplate(getApp(), id) : core::Value();
  show(bound(*ex, "skBg"), !k.isNil());
  show(bound(*ex, "closeSlot"), k.isNil());
  show(bound(*ex, "lbOpenDesc"), k.isNil());
  show(bound(*ex, "skDot"), false);
  if (k.isNil()) return;
  // A template has no trained level, so its exclusive skill is shown at level 1.
  const double exLv = h.isTmpl ? 1 : numberField(m_currentHero, "exSkillLv");
  drawSkill(*ex, k, exLv,
            heroes.GetHeroSkillExLevel(id, h.tmplId, h.star, h.isTmpl ? std::nullopt : std::optional(h.dataId)));
  // A template cannot be upgraded, so the dot stays hidden as set above.
  if (h.isTmpl) return;
  const core::Value row = heroes.growth.GetExSkillUpgradeTmpl(numberField(k, "quality"), exLv);
  // Starts from the row and the cap, then the loop turns it false at the first cost that cannot be
  // paid. A row without a cost list stays payable.
  bool payable = !row.isNil() && exLv < cap;
  const core::Value costs = app::recordField(row, "cost");
  for (double i = 1; payable && costs.isTable() && !costs.asTable().get(i).isNil(); ++i) {
    const core::Value c = costs.asTable().get(i);
    payable = getApp()
                  .manager<cost::CostMgr>()
                  ->CheckCost(core::wholeOr(numberField(c, "type"), 0), numberField(c, "param"),
                              numberField(c, "value"), false)
                  .first;
  }
  show(bound(*ex, "skDot"), payable);
}

// Sorts the player's pieces by equipment type: what this hero wears goes into heroEquip_, and the
// number of free pieces into bagEquip_.
void UIHeroCommon::gatherEquips(const Shown& h) {
  // Cleared before the template check, so a template does not show the equipment of the hero drawn
  // before it.
  heroEquip_.clear();
  bagEquip_.clear();
  if (h.isTmpl) return;
  playerdata::PlayerDataMgr& data = h.data;
  item::ItemManager& items = *getApp().manager<item::ItemManager>();
  auto f = core::Table::map({{core::Value("heroId"), core::Value(h.dataId)}});
  data.GetPlayerDataAll("heroequip", f.get())->forEach([&](const core::Value&, const core::Value& he) {
    const core::Value piece(data.GetPlayerData("equip", numberField(he, "equipId")));
    // A link whose piece has no record is skipped, and its slot is drawn as empty.
    if (piece.isNil()) return;
    // The type comes from the piece's template and is also the number of the slot, so
    // drawEquipSlot and tapEquip can look it up directly.
    heroEquip_[core::wholeOr(numberField(items.GetEquipTemplate(numberField(piece, "tmplId")), "type"), 0)] = piece;
  });
  data.GetPlayerDataAll("equip")->forEach([&](const core::Value&, const core::Value& piece) {
    // A piece worn by a hero or still being forged cannot be put on, so it is not counted.
    if (numberField(piece, "heroId") != 0 || numberField(piece, "forgeEndtime") != 0) return;
    // A new map entry starts at 0, so two free pieces of type 3 leave 2 under key 3.
    bagEquip_[core::wholeOr(numberField(items.GetEquipTemplate(numberField(piece, "tmplId")), "type"), 0)] += 1;
  });
}

// Draws one slot as worn, empty or closed. The two branches set the same icon, name, frame and
// star row, so nothing of the earlier state remains.
void UIHeroCommon::drawEquipSlot(engine::Node& slot, int t, bool isTmpl) {
  item::ItemManager& items = *getApp().manager<item::ItemManager>();
  show(bound(slot, "imgOpen"), !isTmpl);
  show(bound(slot, "imgClose"), isTmpl);
  auto worn = heroEquip_.find(t);
  engine::Node* starRow = bound(slot, "lyStar");
  if (!isTmpl && worn != heroEquip_.end()) {
    const core::Value tmpl = items.GetEquipTemplate(numberField(worn->second, "tmplId"));
    const double q = numberField(tmpl, "quality");
    if (engine::Node* i = bound(slot, "ndIcon"))
      app::PortraitUtil::SetIcon(i, core::Value("item/" + core::toDisplayText(app::recordField(tmpl, "icon"))),
                                 app::PortraitUtil::IconOptions{.stencil = {}, .sync = true});
    show(bound(slot, "imgAdd"), false);
    show(bound(slot, "imgDot"), false);
    app::nodebits::setText(bound(slot, "lbName"), core::toDisplayText(app::recordField(tmpl, "name")));
    colour(bound(slot, "lbName"), q);
    if (engine::Node* fr = bound(slot, "imgQuality")) app::QualityUtil::SetQuality(*fr, q);
    const double maxStar = numberField(tmpl, "maxstar"), pieceStar = numberField(tmpl, "star");
    show(starRow, maxStar > 0);
    // A lit star shows up to the piece's star and a grey one from there up to its maximum. With
    // star 1 of 2, the first is lit, the second grey and the third hidden.
    for (int i = 1; i <= 3; ++i) {
      // The star sprites belong to the slot, as its other parts do.
      show(bound(slot, "star", i), i <= pieceStar);
      show(bound(slot, "starGray", i), i > pieceStar && i <= maxStar);
    }
    return;
  }
  if (engine::Node* i = bound(slot, "ndIcon")) app::PortraitUtil::SetIcon(i, core::Value());
  show(bound(slot, "imgAdd"), !isTmpl);
  // Reading a missing type adds it with a count of 0, which tapEquip treats the same as no entry.
  show(bound(slot, "imgDot"), !isTmpl && bagEquip_[t] > 0);
  // With nothing worn, the name label shows the name of the equipment type.
  app::nodebits::setText(bound(slot, "lbName"),
                         core::toDisplayText(app::Localization::GetDesc("equipType_" + std::to_string(t), {})));
  colour(bound(slot, "lbName"), 0);
  if (engine::Node* fr = bound(slot, "imgQuality")) app::QualityUtil::SetQuality(*fr, 0);
  show(starRow, false);
}

// Opens the experience view or closes it when it is open. The view is created on the first opening
// and afterwards only hidden, so its callbacks must serve later heroes as well.
void UIHeroCommon::tapExp() {
  if (!owned()) return;
  engine::Node* holder = bound(*this, "popView");
  if (expViewOpen_) {
    show(holder, false);
    expViewOpen_ = false;
    return;
  }
  // Without a requirement for this level there is nothing to gain experience for, so a message
  // appears and the view stays closed.
  if (!getApp().manager<hero::HeroManager>()->growth.GetLevelMaxExp(numberField(m_currentHero, "quality"),
                                                                    numberField(m_currentHero, "level"))) {
    toast(kMaxLevelToast);
    return;
  }
  if (!newPopView) {
    // The callbacks may be held elsewhere after this view is destroyed. They capture this as a
    // plain pointer, so they test the weak pointer before using it.
    std::weak_ptr<bool> alive = life_;
    // The arguments are quality, level and experience, in that order. They change the display and
    // not the hero record.
    auto onPreview = core::function([this, alive](core::Args a) {
      if (!alive.expired())
        preview(core::arg(a, 0).numberOr(0), core::arg(a, 1).numberOr(0), core::arg(a, 2).numberOr(0));
      return core::Value();
    });
    // Closing from inside the view must also reset expViewOpen_, otherwise the next tap would try
    // to close a view that is already hidden.
    auto onClose = core::function([this, alive](core::Args) {
      if (!alive.expired()) {
        show(bound(*this, "popView"), false);
        expViewOpen_ = false;
      }
      return core::Value();
    });
    const core::Value a[] = {runningScene(), core::Value(onPreview),
                             levelFunc_ ? core::Value(levelFunc_) : core::Value(), core::Value(onClose)};
    // A view missing from the catalog ends the tap before any state has changed, so newPopView
    // stays empty.
    if (!app::ModuleCatalog::instance().hasView(std::string("app.views.") + kExpView)) return;
    newPopView = getApp().createView(kExpView, core::Args(a, 4));
    if (holder) holder->addChild(newPopView);
  }
  const core::Value h[] = {m_currentHero};
  // Sent at each opening, because a newly created view has not yet been given the hero.
  newPopView->call("OnUpdae", core::Args(h, 1));
  show(holder, true);
  expViewOpen_ = true;
}

void UIHeroCommon::tapStar() { app::sceneViews().open(kStarView, core::Args(&m_currentHero, 1)); }

// Goes through the same conditions as the drawn slot: too few stars or no skill book gives a
// message, an empty position opens the learning view, and a learnt skill opens its upgrade view.
void UIHeroCommon::tapSkill(int pos) {
  if (app::recordField(m_currentHero, "isTmpl").truthy()) return;
  app::MyApp& app = getApp();
  const core::Value row =
      app.manager<hero::HeroManager>()->growth.GetSkillPosOpenTmpl(numberField(m_currentHero, "quality"), pos);
  // A position without a row has no opening condition and is hidden when drawn, so a tap on it is
  // ignored.
  if (row.isNil()) return;
  if (numberField(m_currentHero, "star") < numberField(row, "star")) {
    const core::Value f[] = {core::Value(numberField(row, "star"))};
    toast(kStarsNeeded, core::Args(f, 1));
    return;
  }
  const double dataId = numberField(m_currentHero, "dataId");
  auto filter =
      core::Table::map({{core::Value("heroId"), core::Value(dataId)}, {core::Value("pos"), core::Value(pos)}});
  core::Ref<core::HostObject> learnt =
      app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("heroskill", filter.get());
  if (!learnt) {
    // Learning needs a skill book, so the view is not opened without one.
    if (!app.manager<item::ItemManager>()->HaveSkillBook()) {
      toast(kNoBook);
      return;
    }
    const core::Value a[] = {core::Value(dataId), core::Value(pos)};
    app::sceneViews().open(kLearnView, core::Args(a, 2));
    return;
  }
  const core::Value rec(learnt);
  // Joins the learnt record with its template, so the upgrade view gets the level and the skill's
  // description in one value.
  const core::Value skill(app::MergeInfo(rec, skillTemplate(getApp(), numberField(rec, "tmplId"))));
  const core::Value a[] = {m_currentHero, core::Value(pos), skill};
  app::sceneViews().open(kUpgradeView, core::Args(a, 3));
}

// An owned hero goes to the upgrade view, while a template gets a hint that describes the skill at
// level 1.
void UIHeroCommon::tapExSkill() {
  const double id = exSkillId();
  const core::Value k = id > 0 ? skillTemplate(getApp(), id) : core::Value();
  if (k.isNil()) return;
  if (app::recordField(m_currentHero, "isTmpl").truthy()) {
    hint(kTalentHint, {k, core::Value(1)}, bound(*this, "heroExSkill", 1), 0.5f, 1);
    return;
  }
  const core::Value a[] = {m_currentHero, k};
  app::sceneViews().open(kExUpgradeView, core::Args(a, 2));
}

// Relies on the maps from the last redraw. A worn piece gets a hint, an empty slot with free
// pieces gets a list to choose from, and an empty slot without them gets a message.
void UIHeroCommon::tapEquip(int type) {
  auto worn = heroEquip_.find(type);
  // count is tested first, so this lookup adds no entry to the map.
  const double free = bagEquip_.count(type) ? bagEquip_[type] : 0;
  if (worn == heroEquip_.end() && free <= 0) {
    toast(kNoPiece);
    return;
  }
  const double dataId = numberField(m_currentHero, "dataId");
  if (worn != heroEquip_.end()) {
    hint(kEquipHint, {worn->second, core::Value(dataId)}, bound(*this, "equips", type), 0, 0.5f);
    return;
  }
  app::MyApp& app = getApp();
  item::ItemManager& items = *app.manager<item::ItemManager>();
  // Holds the two sort keys beside the piece, so sorting does not look up templates again.
  struct Candidate {
    bool worn;
    double sortid;
    core::Value piece;
  };
  std::vector<Candidate> list;
  app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataAll("equip")->forEach(
      [&](const core::Value&, const core::Value& piece) {
        const core::Value t = items.GetEquipTemplate(numberField(piece, "tmplId"));
        const double owner = numberField(piece, "heroId");
        // The list uses the same rule as bagEquip_: the right type, and not in the forge.
        if (numberField(t, "type") != type || numberField(piece, "forgeEndtime") != 0) return;
        // Leaves out pieces worn by other heroes, but lets through one that belongs to this hero.
        if (owner != 0 && owner != dataId) return;
        list.push_back({owner != 0, numberField(t, "sortid"), piece});
      });
  // Puts this hero's piece first and the rest by ascending sortid. The stable sort keeps pieces
  // with equal keys in the order they were read.
  std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
    return a.worn != b.worn ? a.worn : a.sortid < b.sortid;
  });
  auto candidates = core::Table::make();
  for (const Candidate& c : list) candidates->push(c.piece);
  std::weak_ptr<bool> alive = life_;
  // Runs when the player picks a piece, which may be after further redraws, so it looks up the
  // worn piece again and does not reuse the iterator from the tap.
  auto chosen = core::function([this, alive, type](core::Args a) {
    if (alive.expired()) return core::Value();
    const double id = numberField(core::arg(a, 0), "dataId");
    auto w = heroEquip_.find(type);
    // Choosing the piece already worn takes it off, which the request expresses as hero 0. With
    // piece 7 worn, choosing 7 sends 7 and 0, while choosing 9 sends 9 and the hero's dataId.
    const bool same = w != heroEquip_.end() && numberField(w->second, "dataId") == id;
    // The slot is not changed here. It is redrawn when the equip or heroequip table changes.
    app::sendWaiting(*this, native::MSG_TAG::Equip_Equip,
                     {core::Value(id), core::Value(same ? 0 : numberField(m_currentHero, "dataId"))},
                     [](const std::string&) {});
    return core::Value();
  });
  // The view gets the sorted pieces, an empty second argument, the callback, and the captions for
  // putting on and taking off.
  const core::Value a[] = {core::Value(candidates), core::Value(), core::Value(chosen), core::Value("装  备"),
                           core::Value("卸  下")};
  app::sceneViews().open(kEquipSelect, core::Args(a, 5));
}

// Makes the panel available by name, which is how UIHeroMain creates it.
void registerHeroCommonView() { app::registerView<UIHeroCommon>(UIHeroCommon::kViewName); }

}  // namespace heroview
