/*
 * Compares one chosen team from each of two lists. onCreate fills up to six heads and selects the
 * first team of each side; a click on another head changes that side's selection and runs
 * refreshCompare again. That method scores both teams, turns six pairs of scores into shares and
 * points, sets the lead marks and restarts the bars, which grow through a per-frame entry that
 * removes itself when full. barPercent and the two value arrays carry the results on to the bar
 * update and to pressUp.
 */
#include "app/views/combat/result/uicombatcontrast.hpp"

#include <cmath>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/soldier/logicglobaldef.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/combat/result/viewbits.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/action_ease.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"
#include "engine/ui/loading_bar.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace combatresult {

using namespace app::nodebits;
using namespace viewbits;

namespace {

// Marks the scale action, so that scaleTo can stop its own earlier action and leave others on the
// node alone.
constexpr int kScaleTag = 0x4c01;
constexpr const char* kBarsEntry = "contrastBars";

// Reads entries 1, 2, 3 and so on up to the first nil, so anything after a gap is dropped. A value
// that is not a table gives an empty list.
std::vector<core::Value> listOf(const core::Value& v) {
  std::vector<core::Value> out;
  if (!v.isTable()) return out;
  for (double i = 1;; ++i) {
    core::Value e = v.asTable().get(i);
    if (e.isNil()) break;
    out.push_back(std::move(e));
  }
  return out;
}

void scaleTo(engine::Node* n, float scale, bool animated) {
  if (!n) return;
  // Stopped in both cases: a scale action still running would fight the new one or overwrite the
  // scale set directly.
  n->stopActionByTag(kScaleTag);
  if (!animated) {
    n->setScale(scale);
    return;
  }
  core::Ref<engine::Action> a = engine::EaseAction::create(engine::ScaleTo::create(0.2f, scale), engine::Ease::SineOut);
  a->setTag(kScaleTag);
  n->runAction(a);
}

void setBar(engine::Node* n, double percent) {
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(n)) bar->setPercent(static_cast<float>(percent));
}

}  // namespace

engine::Node* UICombatContrast::head(int i) { return bound(*this, "nodeHead", i); }

void UICombatContrast::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  engine::Node* parent = nullptr;
  if (const core::Value& p = core::arg(args, 0); p.isHost()) parent = dynamic_cast<engine::Node*>(&p.asHost());
  teamList = listOf(core::arg(args, 1));
  enemyList = listOf(core::arg(args, 2));
  // With one team on each side there is nothing to choose, so selectIndex leaves the selected mark
  // hidden.
  onlyOne = teamList.size() == 1 && enemyList.size() == 1;
  for (int i = 1; i <= 6; ++i) {
    engine::Node* h = head(i);
    if (!h) continue;
    h->setScale(kHeadScale);
    const bool own = i <= 3;
    // The inverse of HeadOf: heads 1, 2, 3 stand for own teams 3, 2, 1 and heads 4, 5, 6 for enemy
    // teams 1, 2, 3. With two own teams, heads 3 and 2 are shown and head 1 is hidden.
    const int index = own ? 4 - i : i - 3;
    const auto& list = own ? teamList : enemyList;
    const bool exists = static_cast<std::size_t>(index) <= list.size();
    h->setVisible(exists);
    show(bound(*h, "selected"), false);
    // A hidden head gets no click handler either, so a click can only select a team that exists.
    if (!exists) continue;
    const core::Value hero = app::recordField(list[static_cast<std::size_t>(index - 1)], "heroInfo");
    const core::Value tmpl = app::recordField(hero, "template");
    setText(bound(*h, "heroStarNum"), core::formatNumber(app::recordField(hero, "star").numberOr(0)));
    setText(bound(*h, "lbName"), core::toDisplayText(app::recordField(tmpl, "name")) + "lv." +
                                     core::formatNumber(app::recordField(hero, "level").numberOr(1)));
    app::PortraitUtil::IconOptions o;
    o.sync = true;
    app::PortraitUtil::SetIcon(bound(*h, "nodeIcon"),
                               core::Value("head/" + core::toDisplayText(app::recordField(tmpl, "icon"))), o);
    if (engine::Node* q = bound(*h, "heroQuality")) {
      app::QualityUtil::SetQuality(*q, app::recordField(tmpl, "quality").numberOr(1));
      onClick(q, [this, own, index] {
        // A click on the head already selected returns false and does not restart the bars.
        if (selectIndex(own ? 1 : 2, index, true)) refreshCompare();
      });
    }
  }
  // Both selections must be made before refreshCompare, which reads them to find its teams.
  selectIndex(1, 1, false);
  selectIndex(2, 1, false);
  refreshCompare();
  // Both ways of closing check getParent() first, so a view that is already detached is not closed
  // a second time.
  onClick(bound(*this, "btClose"), [this] {
    if (getParent()) app::SecondaryView::CloseSecondaryView(getParent(), this);
  });
  for (int i = 1; i <= 2; ++i) onClick(bound(*this, "btnUp", i), [this, i] { pressUp(i); });
  // Without a usable parent argument the view opens over the running scene.
  if (!parent) parent = engine::Director::instance().getRunningScene();
  if (parent)
    app::SecondaryView::OpenSecondaryView(parent, core::Ref<engine::Node>(this), app::SecondaryView::kDefaultOpacity,
                                          app::SecondaryView::kDefaultZOrder, [this] {
                                            if (getParent()) app::SecondaryView::CloseSecondaryView(getParent(), this);
                                          });
}

// Moves one side's selection, with side 1 for own and 2 for enemy, and returns whether it changed.
// The old head is shrunk and unmarked before selected is overwritten, since that value is the only
// record of which head it was.
bool UICombatContrast::selectIndex(int side, int index, bool animated) {
  if (selected[static_cast<std::size_t>(side)] == index) return false;
  const auto headOf = [side](int i) { return HeadOf(side == 1, i); };
  // An old index outside 1 to 3 has no head, so there is nothing to undo.
  if (std::optional<int> old = headOf(selected[static_cast<std::size_t>(side)])) {
    show(bound(*head(*old), "selected"), false);
    scaleTo(head(*old), kHeadScale, animated);
  }
  selected[static_cast<std::size_t>(side)] = index;
  if (std::optional<int> now = headOf(index); now && head(*now)) {
    show(bound(*head(*now), "selected"), !onlyOne);
    scaleTo(head(*now), kChosenHeadScale, animated);
  }
  return true;
}

// Collects the lookups and ratios that GetScore needs and leaves the calculation to it. A lookup
// is set only when its source exists. The soldier lambdas each hold a reference to the manager,
// which keeps it alive as long as src.
std::array<double, 7> UICombatContrast::getScore(const core::Value& teamInfo) {
  ScoreSources src;
  if (core::Ref<soldier::SoldierManager> soldiers = getApp().managerIfAny<soldier::SoldierManager>()) {
    src.soldierPower = [soldiers](double level, double star) { return soldiers->GetSoldierFightPower(level, star); };
    src.starPower = [soldiers](double star) { return soldiers->GetSoldierStarPower(star); };
  }
  if (app::HeroTemplates* heroes = app::heroTemplates())
    src.heroTemplate = [heroes](double id) { return heroes->heroTemplate(id); };
  src.skillRatio = soldier::LogicGlobalDef::FightPower_SkillRatio();
  src.talentRatio = soldier::LogicGlobalDef::FightPower_TalentRatio();
  return GetScore(teamInfo, src);
}

void UICombatContrast::refreshCompare() {
  // Selections count from 1 and the vectors from 0. A selection of 0 turns into a huge unsigned
  // index and fails the range check below, as does any selection on an empty list.
  const std::size_t a = static_cast<std::size_t>(selected[1] - 1), b = static_cast<std::size_t>(selected[2] - 1);
  if (a >= teamList.size() || b >= enemyList.size()) return;
  const core::Value own = teamList[a], enemy = enemyList[b];
  setText(bound(*this, "lbPower", 1), core::formatNumber(app::recordField(own, "fightPower").numberOr(0)));
  setText(bound(*this, "lbPower", 2), core::formatNumber(app::recordField(enemy, "fightPower").numberOr(0)));
  const std::array<double, 7> s1 = getScore(own), s2 = getScore(enemy);
  for (std::size_t k = 1; k <= 6; ++k) {
    // Scores of 300 and 400 give shares 0.75 and 1, shown as 75 and 100 points. Rows count from 1
    // here, while kContrastKeys starts at 0.
    barPercent[k] = CompareShares(s1[k], s2[k]);
    value1Ary[k] = ShareValue(barPercent[k].own);
    value2Ary[k] = ShareValue(barPercent[k].enemy);
    for (int side = 1; side <= 2; ++side)
      if (engine::Node* pair = bound(*this, kContrastKeys[k - 1], side))
        setText(bound(*pair, "lb"), std::to_string(side == 1 ? value1Ary[k] : value2Ary[k]));
  }
  // Rows 1 to 3 make up the soldier total and rows 4 to 6 the hero total. Points are added rather
  // than raw scores, so each row counts for at most 100 however large its numbers are: 75, 100 and
  // 50 make 225.
  const int soldier1 = value1Ary[1] + value1Ary[2] + value1Ary[3],
            soldier2 = value2Ary[1] + value2Ary[2] + value2Ary[3];
  const int hero1 = value1Ary[4] + value1Ary[5] + value1Ary[6], hero2 = value2Ary[4] + value2Ary[5] + value2Ary[6];
  setText(bound(*this, "soldierPower", 1), std::to_string(soldier1));
  setText(bound(*this, "soldierPower", 2), std::to_string(soldier2));
  setText(bound(*this, "heroPower", 1), std::to_string(hero1));
  setText(bound(*this, "heroPower", 2), std::to_string(hero2));
  // All three marks are hidden first, because an earlier comparison may have left a different one
  // showing.
  const auto marks = [this](const char* sheng, const char* ping, int mine, int theirs) {
    show(bound(*this, sheng, 1), false);
    show(bound(*this, sheng, 2), false);
    show(bound(*this, ping), false);
    switch (CompareLead(mine, theirs)) {
      case Lead::Own: show(bound(*this, sheng, 1), true); break;
      case Lead::Enemy: show(bound(*this, sheng, 2), true); break;
      case Lead::Level: show(bound(*this, ping), true); break;
    }
  };
  marks("soldierSheng", "soldierPing", soldier1, soldier2);
  marks("heroSheng", "heroPing", hero1, hero2);
  scheduleProgressBar();
}

// Restarts the growth from 0. Any entry still running is removed first, and the update with dt 0
// empties the bars at once instead of leaving the old lengths until the next frame.
void UICombatContrast::scheduleProgressBar() {
  clearProgressBar();
  percentValue = 0;
  updateProgressBar(0);
  animating_ = true;
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame(kBarsEntry, [this](float dt) { updateProgressBar(dt); });
}

// All twelve bars share one progress value from 0 to 1: a share of 0.75 stands at 37.5 percent
// halfway through. BarProgress stops at exactly 1, so the last frame lands on the full share
// however long that frame was.
void UICombatContrast::updateProgressBar(double dt) {
  percentValue = BarProgress(percentValue, dt);
  for (std::size_t k = 1; k <= 6; ++k) {
    if (engine::Node* pair = bound(*this, kContrastKeys[k - 1], 1))
      setBar(bound(*pair, "bar"), barPercent[k].own * percentValue * 100);
    if (engine::Node* pair = bound(*this, kContrastKeys[k - 1], 2))
      setBar(bound(*pair, "bar"), barPercent[k].enemy * percentValue * 100);
  }
  if (percentValue >= 1) clearProgressBar();
}

// The flag makes this a no-op when no entry is installed, so it can be called before the first
// comparison as well.
void UICombatContrast::clearProgressBar() {
  if (!animating_) return;
  animating_ = false;
  app::ViewUtil::extendEnterFrame(this)->removeEnterFrame(kBarsEntry);
}

// Passes on the pressed button's number and both sides' six points, own side first whichever
// button it was. The points are those of the latest refreshCompare, as lists in row order.
void UICombatContrast::pressUp(int type) {
  std::vector<core::Value> v1, v2;
  for (std::size_t k = 1; k <= 6; ++k) {
    v1.emplace_back(value1Ary[k]);
    v2.emplace_back(value2Ary[k]);
  }
  const auto asList = [](const std::vector<core::Value>& values) {
    auto t = core::Table::make();
    for (const auto& v : values) t->push(v);
    return core::Value(t);
  };
  const core::Value args[] = {core::Value(type), asList(v1), asList(v2)};
  app::sceneViews().open(kStrongView, core::Args(args, 3));
}

void registerUICombatContrast() { app::registerView<UICombatContrast>(UICombatContrast::kViewName); }

}  // namespace combatresult
