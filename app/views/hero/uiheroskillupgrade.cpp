/*
 * Runs both level-up popups through one shared flow, with the differences left to virtual methods.
 * SkillLevelPopup::onCreate lets the subclass take its own arguments, wires the buttons and calls
 * redraw, which compares the current level with the next and stores the price in costs_.
 * pressUpgrade checks that stored price and the hero's level before the subclass sends its
 * message. A successful reply leads back to redraw, so the popup stays open for further levels.
 */
#include "app/views/hero/uiheroskillupgrade.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/hero/heroviewutil.hpp"
#include "app/views/hero/skillpanel.hpp"
#include "core/error.hpp"
#include "core/table.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace heroview {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::onTap;
using app::nodebits::show;

namespace {

// The "+{1}" label right after its level line, or hidden without extra levels.
void extraAfter(engine::Node* line, engine::Node* extra, double x) {
  show(extra, x > 0);
  if (x <= 0 || !line || !extra) return;
  const core::Value a[] = {core::Value(x)};
  app::nodebits::setFormat(extra, a);
  // The line's box depends on its text, so levelLine has to fill it first. A box ending at x 120
  // puts the label's left edge at 124, centred on the line's height.
  const engine::Rect box = line->getBoundingBox();
  extra->setAnchorPoint({0, 0.5f});
  extra->setPosition({box.maxX() + 4, box.minY() + box.size.height / 2});
}

void levelLine(engine::Node* line, double lv) {
  const core::Value a[] = {core::Value(lv)};
  app::nodebits::setFormat(line, a);
}

// The layout's rich text wraps at its own width; a plain label at the
// description's.
void wrapped(engine::Node* n, const std::string& text) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(n)) t->setTextAreaSize({kDescWidth, 0});
  app::nodebits::setText(n, text);
}

}  // namespace

void SkillLevelPopup::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = parentArg(core::arg(args, 0));
  hero_ = core::arg(args, 1);
  // The subclass sees the third argument as its first. This must come before redraw, which reads
  // skill_ through skillId and level; a shorter list is passed on as empty.
  takeArgs(args.size() > 2 ? args.subspan(2) : core::Args());
  show(bound(*this, "btForget"), forgettable());
  // The handler is bound for both kinds, as they share the layout. For the exclusive skill the
  // cast gives null and a tap does nothing.
  onTap(bound(*this, "btForget"), [this] {
    if (auto* self = dynamic_cast<UIHeroSkillUpgrade*>(this)) self->pressForget();
  });
  onTap(bound(*this, "btUpgrade"), [this] { pressUpgrade(); });
  onTap(bound(*this, "btClose"), [this] { close(); });
  redraw();
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_.get(), core::Ref<engine::Node>(this));
}

double SkillLevelPopup::heroNumber(const char* field) const { return numberField(hero_, field); }

// Draws the popup from the overlays as they stand now. Each early return has to hide or show
// everything that an earlier redraw may have left in another state, since the same nodes serve
// every case.
void SkillLevelPopup::redraw() {
  app::MyApp& app = getApp();
  hero::HeroManager& heroes = *app.manager<hero::HeroManager>();
  const double id = skillId(), L = level();
  const double heroTmpl = heroNumber("tmplId"), star = heroNumber("star"), dataId = heroNumber("dataId");
  // Extra levels change only the labels and descriptions, never the price or the limits. With
  // level 3 and 2 extra, the current side shows 3 and +2 and describes level 5; the next side
  // shows 4 and +2 and describes level 6.
  const double X = heroes.GetHeroSkillExLevel(id, heroTmpl, star, dataId);
  const auto [flag, name, type] = heroes.GetHeroSkillHasMatch(id, heroTmpl, star, dataId);
  drawPartner(*this, flag, name);
  drawSkillFace(*this, skill_);
  engine::Node* passive = bound(*this, "spPassive");
  show(passive, type.numberOr(0) == 1);
  if (engine::Node* nm = bound(*this, "skillName"); passive && nm) {
    const engine::Rect box = nm->getBoundingBox();
    // Adds half the icon's own width to a gap of 6 after the name, which suits a node anchored at
    // its middle. The name must already be drawn, as its box sets the place.
    passive->setPosition({box.maxX() + 6 + passive->getContentSize().width / 2, nm->getPosition().y});
  }
  levelLine(bound(*this, "lbNowLv"), L);
  extraAfter(bound(*this, "lbNowLv"), bound(*this, "lbNowEx"), X);
  wrapped(bound(*this, "lbNowDesc"), skillDescAt(app, skill_, L + X));

  engine::Node* nextLv = bound(*this, "lbNextLv");
  engine::Node* nextEx = bound(*this, "lbNextEx");
  engine::Node* nextDesc = bound(*this, "lbNextDesc");
  engine::Node* row = bound(*this, "ndCost");
  engine::Node* lvText = bound(*this, "lbLevel");
  engine::Node* cityText = bound(*this, "lbCityLimit");
  auto* bt = app::nodebits::boundButton(*this, "btUpgrade");
  // A missing row for the current level is what marks the top level; no maximum is compared.
  const core::Value R = upgradeRow(numberField(skill_, "quality"), L);
  const bool top = R.isNil();
  for (engine::Node* n : {nextLv, nextDesc, row, static_cast<engine::Node*>(bt)}) show(n, !top);
  show(bound(*this, "lbMax"), top);
  if (top) {
    show(nextEx, false);
    show(lvText, false);
    show(cityText, false);
    return;
  }
  levelLine(nextLv, L + 1);
  extraAfter(nextLv, nextEx, X);
  wrapped(nextDesc, skillDescAt(app, skill_, L + 1 + X));
  // Stored before the limits are tested, so costList holds the price even when the action is
  // hidden or grey below.
  costs_ = rowCosts(R);
  // The cap is held against the bare next level. Under a cap of 5 a skill at 4 can still rise, and
  // one at 5 cannot, whatever its extra levels.
  if (L + 1 > citySkillLimit(app)) {
    show(cityText, true);
    show(lvText, false);
    show(bt, false);
    show(row, false);
    return;
  }
  show(cityText, false);
  // A hero exactly at the required level passes. Below it the cost row is drawn with an empty
  // list, so the level text stands in place of the prices.
  if (const auto gate = heroLevelGate(R); gate && heroNumber("level") < *gate) {
    const core::Value a[] = {core::Value(*gate)};
    app::nodebits::setFormat(lvText, a);
    show(lvText, true);
    drawCostRow(app, row, {}, true, false);
    grey_ = true;
    app::nodebits::setGrey(bt, true);
    return;
  }
  show(lvText, false);
  drawCostRow(app, row, *costs_, true, false);
  grey_ = !canPay(app, *costs_);
  app::nodebits::setGrey(bt, grey_);
}

void SkillLevelPopup::pressUpgrade() {
  // Empty until some redraw has found a next level, so a skill that was at the top from the start
  // sends nothing.
  if (!costs_) return;
  cost::CostMgr& mgr = *getApp().manager<cost::CostMgr>();
  // Stops at the first cost that cannot be paid; the hero's level is looked at only once all of
  // them pass.
  for (const cost::Cost& c : *costs_)
    if (!mgr.CheckCost(c.type, c.param, c.value, true).first) return;
  if (const auto gate = heroLevelGate(upgradeRow(numberField(skill_, "quality"), level()));
      gate && heroNumber("level") < *gate) {
    app::toasts().show(core::toDisplayText(app::Localization::GetDesc(kLevelLow, {})), false);
    return;
  }
  send();
}

void SkillLevelPopup::close() { closePopup(parent_.get(), *this); }

// ---- a learnt skill ----

void UIHeroSkillUpgrade::takeArgs(core::Args rest) {
  pos_ = core::arg(rest, 0).numberOr(0);
  skill_ = core::arg(rest, 1);
}

// Here skill_ is the hero's own skill record, with its template under tmplId and its level beside
// it. The exclusive popup holds a template instead, so it reads id there and takes the level from
// the hero.
double UIHeroSkillUpgrade::skillId() const { return numberField(skill_, "tmplId"); }
double UIHeroSkillUpgrade::level() const { return numberField(skill_, "level"); }

core::Value UIHeroSkillUpgrade::upgradeRow(double quality, double level) {
  return getApp().manager<hero::HeroManager>()->growth.GetSkillUpgradeTmpl(quality, level);
}

// Leaves the row unused, since the manager works out the price from the skill and its level.
std::vector<cost::Cost> UIHeroSkillUpgrade::rowCosts(const core::Value&) {
  return positiveCosts(core::Value(getApp().manager<hero::HeroManager>()->GetSkillUpgradeCost(skill_, level())));
}

// A nil row means there is no next level, and so nothing to gate.
std::optional<double> UIHeroSkillUpgrade::heroLevelGate(const core::Value& row) {
  if (row.isNil()) return std::nullopt;
  return numberField(row, "heroLv");
}

void UIHeroSkillUpgrade::send() {
  app::sendWaiting(*this, native::MSG_TAG::Hero_LearnSkill,
                   {core::Value(heroNumber("dataId")), core::Value(pos_), core::Value(skillId())},
                   [this](const std::string& error) {
                     if (error.empty()) redraw();
                   });
}

void UIHeroSkillUpgrade::pressForget() {
  // The closure holds a counted reference, so this popup outlives its removal from the scene for
  // as long as the forget popup keeps the function.
  core::Ref<engine::Node> self(this);
  auto closeMe = core::function([self](core::Args) {
    if (auto* v = dynamic_cast<SkillLevelPopup*>(self.get())) v->close();
    return core::Value();
  });
  const core::Value a[] = {core::Value(self), core::Value(heroNumber("dataId")), core::Value(pos_), skill_,
                           core::Value(closeMe)};
  // The forget popup opens over this one, its parent; opening it over the
  // scene would put the scene in front of its arguments.
  core::guarded([&] { getApp().createView(kForgetView, core::Args(a, 5)); });
}

// ---- the exclusive skill ----

void UIHeroExSkillUpgrade::takeArgs(core::Args rest) { skill_ = core::arg(rest, 0); }

double UIHeroExSkillUpgrade::skillId() const { return numberField(skill_, "id"); }
double UIHeroExSkillUpgrade::level() const { return heroNumber("exSkillLv"); }

core::Value UIHeroExSkillUpgrade::upgradeRow(double quality, double level) {
  return getApp().manager<hero::HeroManager>()->growth.GetExSkillUpgradeTmpl(quality, level);
}

// Unlike the learnt skill, the price is read straight from the row that redraw passes in.
std::vector<cost::Cost> UIHeroExSkillUpgrade::rowCosts(const core::Value& row) {
  return positiveCosts(app::recordField(row, "cost"));
}

void UIHeroExSkillUpgrade::send() {
  // The hero's id is the only field; neither the skill nor its level is sent.
  app::sendWaiting(*this, native::MSG_TAG::Hero_ExSkillUpgradeLv, {core::Value(heroNumber("dataId"))},
                   [this](const std::string& error) {
                     if (error.empty()) redraw();
                   });
}

void registerSkillUpgradeViews() {
  app::registerView<UIHeroSkillUpgrade>(UIHeroSkillUpgrade::kViewName);
  app::registerView<UIHeroExSkillUpgrade>(UIHeroExSkillUpgrade::kViewName);
}

}  // namespace heroview
