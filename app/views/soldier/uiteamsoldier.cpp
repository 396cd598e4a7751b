/*
 * Draws a small widget for one stack of soldiers: icon, level, stars, amount bar, warnings and the
 * icon of a matching hero talent. Update stores the stack and its cap, condenses what varies into
 * a Look and passes it to the shared draw. The pulse for a stack that is not full is separate:
 * CheckNotFullAnimation works from the stack and cap stored last, so it belongs after an update.
 * The star row, arrow and timeline are made on first use and then kept.
 */
#include "app/views/soldier/uiteamsoldier.hpp"

#include <algorithm>
#include <cstdio>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/records.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/soldier/soldierviewutil.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/layout/layout.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/loading_bar.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace soldier {

using app::nodebits::bound;
using app::nodebits::show;

namespace {

// The player's own record of the kind, looked up by tmplId, as opposed to the stack being drawn.
core::Value ownRecord(app::MyApp& app, double tmplId) {
  auto filter = core::Table::make();
  filter->set("tmplId", core::Value(tmplId));
  return core::Value(app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("soldier", filter.get()));
}

// A skill without a soldierMatch function matches nothing. The function may answer with a bool or
// a number, and a number counts as yes when above 0.
bool matches(const skill::SkillTmpl* s, const core::Value& soldierTmpl, double level, double star) {
  if (!s || !s->soldierMatch) return false;
  const core::Value r = s->soldierMatch->invoke(soldierTmpl, core::Value(level), core::Value(star));
  return r.isBool() ? r.asBool() : r.numberOr(0) > 0;
}

}  // namespace

// The limits themselves are excluded: 1000 is printed in full, 1500 becomes "1.5K" and 2500000
// becomes "2.5M".
std::string amountText(double count) {
  char buf[64];
  if (count > 1000000)
    std::snprintf(buf, sizeof buf, "%.1fM", count / 1000000);
  else if (count > 1000)
    std::snprintf(buf, sizeof buf, "%.1fK", count / 1000);
  else
    return core::formatNumber(count);
  return buf;
}

// Measures the row as the layout placed it: stars at 10, 30 and 50 give a spacing of 20 and a
// centre of 30. The nodes are kept as plain pointers, so they must outlive the row.
SoldierStar SoldierStar::create(std::vector<engine::Node*> stars) {
  SoldierStar row;
  row.m_starAry = std::move(stars);
  if (row.m_starAry.size() >= 2) {
    const float first = row.m_starAry.front()->getPosition().x;
    const float last = row.m_starAry.back()->getPosition().x;
    row.m_starSpaceX = row.m_starAry[1]->getPosition().x - first;
    row.m_starCenterX = first + (last - first) / 2;
  } else if (row.m_starAry.size() == 1) {
    row.m_starCenterX = row.m_starAry.front()->getPosition().x;
  }
  return row;
}

// Keeps the lit stars centred: with spacing 20 and centre 30, two stars go to 20 and 40, three to
// 10, 30 and 50. At 0 all are hidden and none is moved.
void SoldierStar::setStar(int n) {
  const float firstX = m_starCenterX - m_starSpaceX * static_cast<float>(n - 1) / 2;
  for (std::size_t i = 0; i < m_starAry.size(); ++i) {
    engine::Node* s = m_starAry[i];
    const bool on = static_cast<int>(i) < n;
    s->setVisible(on);
    if (on) s->setPosition({firstX + m_starSpaceX * static_cast<float>(i), s->getPosition().y});
  }
}

// Gives the icon of the first matching skill, trying the talents of the hero's template before the
// learned ones. No hero or no skill manager means no match, while a missing hero manager just
// skips the template's talents.
std::optional<int> talentMatch(app::MyApp& app, const core::Value& hero, double tmplId, double level, double star) {
  if (hero.isNil()) return std::nullopt;
  core::Ref<hero::HeroManager> heroes = app.managerIfAny<hero::HeroManager>();
  auto* skills = app.managerIfAny<skill::SkillManager>().get();
  if (!skills) return std::nullopt;
  const core::Value soldierTmpl = app.manager<soldier::SoldierManager>()->GetSoldierTemplate(tmplId);
  // An id that is not whole, or whose skill does not match, gives nothing, and the search goes on.
  const auto tryId = [&](const core::Value& id) -> std::optional<int> {
    const std::optional<int> n = core::wholeIn<int>(id);
    if (!n) return std::nullopt;
    core::Ref<const skill::SkillTmpl> s = skills->GetSkillTmpl(*n);
    if (matches(s.get(), soldierTmpl, level, star)) return s->icon;
    return std::nullopt;
  };
  const core::Value heroTmpl = heroes ? heroes->GetHeroTemplate(num(hero, "tmplId")) : core::Value();
  const core::Value talents = app::recordField(heroTmpl, "talent");
  if (talents.isTable())
    for (double i = 1;; ++i) {
      // The list is read from 1 up to its first gap.
      const core::Value t = talents.asTable().get(i);
      if (t.isNil()) break;
      if (auto icon = tryId(app::recordField(t, "skill"))) return icon;
    }
  // A learned talent's tmplId serves directly as the skill id.
  for (const auto& learned :
       sortedRecords(*app.manager<playerdata::PlayerDataMgr>(), "herotalent", "heroId", num(hero, "dataId")))
    if (auto icon = tryId(learned->member("tmplId"))) return icon;
  return std::nullopt;
}

// ---- shared drawing ----

TeamSoldierWidget::~TeamSoldierWidget() = default;

void TeamSoldierWidget::onCreate(core::Args) { app::ViewUtil::BindComponent(*this); }

engine::Node* TeamSoldierWidget::GetTouchNode() { return bound(*this, "bgContainer"); }

double TeamSoldierWidget::ownLevel(const core::Value& stack) {
  return num(ownRecord(getApp(), num(stack, "tmplId")), "level");
}

// The skeleton is made once and loops from then on; later calls just switch its holder. A stack at
// level 3 shows the arrow when the player's own record is at 5. A nil stack leaves the visibility
// as it was.
void TeamSoldierWidget::drawArrow(const core::Value& stack) {
  engine::Node* holder = bound(*this, "nodeLvUp");
  if (!holder) return;
  if (!arrow_) {
    arrow_ = app::ViewUtil::SetSimpleSkeleton(holder, kArrow);
    if (arrow_) arrow_->setAnimation(0, "animation", true);
  }
  if (!stack.isNil()) holder->setVisible(num(stack, "level") < ownLevel(stack));
}

// max_ has to be set before this runs, because the bar is worked out from it.
void TeamSoldierWidget::draw(const core::Value& stack, const Look& look, const core::Value& hero) {
  const double tmplId = num(stack, "tmplId");
  const double level = num(stack, "level");
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const core::Value tmpl = sm.GetSoldierTemplate(tmplId);
  app::PortraitUtil::SetIcon(bound(*this, "nodeIcon"),
                             core::Value("head/" + core::toDisplayText(app::recordField(tmpl, "resid"))));
  sm.SetSoldierLevelTag(tmplId, level, bound(*this, "labelLevel"), bound(*this, "lbSubLevel"), nullptr);
  // Built once, before setStar first moves the nodes. Measuring again later would take the shifted
  // places for the layout's own.
  if (!stars_) {
    std::vector<engine::Node*> row;
    if (engine::Node* holder = bound(*this, "nodeStar"))
      for (const auto& c : holder->getChildren()) row.push_back(c.get());
    stars_ = SoldierStar::create(std::move(row));
  }
  stars_->setStar(core::clampWhole(look.star, 0));

  const core::Value text[] = {core::Value(amountText(look.count))};
  if (engine::Node* label = bound(*this, "labelAmount")) app::ViewUtil::SetLocalString(label, core::Args(text, 1));
  // A cap of 0 fills only for a positive count: 0 of 0 is an empty bar.
  double percent = max_ > 0 ? look.count / max_ * 100 : (look.count > 0 ? 100 : 0);
  // A count of 120 with a cap of 100 ends at exactly 100, which the test for the "max" mark below
  // relies on.
  percent = std::clamp(percent, 0.0, 100.0);
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(bound(*this, "loadingBar")))
    bar->setPercent(static_cast<float>(percent));
  show(bound(*this, "sprMax"), percent == 100);
  show(bound(*this, "exclamation"), look.church);
  // Called for a count above 0 as well, so that a widget greyed earlier gets its colours back.
  if (look.greyAtNone)
    if (engine::Node* bg = GetTouchNode()) app::ColorUtil::GrayNode(*bg, look.count == 0, true, look.count == 0);

  const std::optional<int> icon = talentMatch(getApp(), hero, tmplId, level, look.star);
  show(bound(*this, "imgSkillMatch"), icon.has_value());
  if (icon)
    app::PortraitUtil::SetIcon(bound(*this, "ndSkillIcon"), core::Value("skill/" + std::to_string(*icon) + "b"));
}

// Returns whether the pulse is on. A nil stack or a cap of 0 stops it.
bool TeamSoldierWidget::CheckNotFullAnimation() {
  if (!stack_.isNil() && max_ > 0 && num(stack_, "amount") < max_) {
    PlayAnimation();
    return true;
  }
  StopAnimation();
  return false;
}

// The timeline is run as an action just once; later calls only jump back to the start of the
// looped frames.
void TeamSoldierWidget::PlayAnimation() {
  if (!timeline_) {
    timeline_ = engine::layout::Layout::createTimeline(kLayout);
    if (!timeline_) return;
    runAction(timeline_);
  }
  timeline_->gotoFrameAndPlay(kPulseFirst, kPulseLast, true);
}

// Going back to frame 0 keeps the widget from freezing in the middle of a pulse.
void TeamSoldierWidget::StopAnimation() {
  if (!timeline_) return;
  timeline_->gotoFrameAndStop(0);
  timeline_->pause();
}

bool TeamSoldierWidget::isPulsing() const { return timeline_ && timeline_->isPlaying(); }

// ---- the stack view ----

void UITeamSoldier::Update(const core::Value& stack, double maxSoldier, bool hideChurchWarning,
                           const core::Value& fallbackStar, const core::Value& hero) {
  // Stored before the nil check, so a later CheckNotFullAnimation sees that the stack is gone.
  // What was drawn before stays.
  stack_ = stack;
  max_ = maxSoldier;
  if (stack.isNil()) return;
  Look look;
  // The dead are taken off: an amount of 100 with a deadAmt of 30 is drawn as 70.
  look.count = num(stack, "amount") - num(stack, "deadAmt");
  const core::Value star = app::recordField(stack, "star");
  // The stack's own star wins, then the caller's fallback, then 0.
  look.star = star.isNumber() ? star.asNumber() : fallbackStar.numberOr(0);
  look.greyAtNone = true;
  // The warning shows when the church's soldier level is below the stack's level.
  look.church = !hideChurchWarning && city::CityMgr::GetChurchSoldierLv() < num(stack, "level");
  // Only an update that shows warnings handles the arrow.
  if (!hideChurchWarning) drawArrow(stack);
  draw(stack, look, hero);
}

void registerUITeamSoldier() { app::registerView<UITeamSoldier>(UITeamSoldier::kViewName); }

}  // namespace soldier
