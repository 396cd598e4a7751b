/*
 * Raises a hero by one star, paid for with other heroes of the same template and with crystals.
 * onCreate() reads what the present star asks for, then gathers and sorts the heroes that could be
 * given. The slots hold the player's choice; tapCandidate() and tapSlot() change them and call
 * redraw(), which works out the chosen worth, the button's look and the strip afresh.
 * pressUpgrade() tests worth and crystals again, sends the chosen ids, and on success opens the
 * skill choice and closes the window.
 */
#include "app/views/hero/uiheroupgradestar.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/hero/heroviewutil.hpp"
#include "app/views/hero/herowidgets.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/director.hpp"
#include "engine/ui/scroll_view.hpp"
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

// Serves both the team and the herotrain records, which are searched by heroId alike; only whether
// a record exists is asked.
bool hasRecord(app::MyApp& app, const char* tag, double heroId) {
  auto f = core::Table::map({{core::Value("heroId"), core::Value(heroId)}});
  return static_cast<bool>(app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne(tag, f.get()));
}

}  // namespace

UIHeroUpgradeStar::~UIHeroUpgradeStar() = default;

void UIHeroUpgradeStar::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  app::MyApp& app = getApp();
  const core::Value p = core::arg(args, 0);
  // Anything but a node leaves parent_ empty; the view is then neither opened nor closed as a
  // secondary view here.
  if (p.isHost())
    if (auto* n = dynamic_cast<engine::Node*>(&p.asHost())) parent_ = core::Ref<engine::Node>(n);
  heroInfo_ = core::arg(args, 1);
  hero::HeroManager& heroes = *app.manager<hero::HeroManager>();
  const double dataId = numberField(heroInfo_, "dataId"), tmplId = numberField(heroInfo_, "tmplId");
  quality_ = numberField(heroes.GetHeroTemplate(tmplId), "quality");
  // Kept from the opening on, so the needs and the preview of star_ + 1 speak of the same star
  // even if the record changes.
  star_ = numberField(heroInfo_, "star");
  const core::Value row = heroes.growth.GetStarUpgradeTmpl(quality_, star_);
  // The worth the chosen heroes must reach together, not a number of heroes: one with a costValue
  // of 3 meets an amount of 3 alone.
  amount_ = numberField(row, "amount");
  crystals_ = numberField(row, "crystalCost");
  // Only slots with a widget count.
  for (int i = 1; i <= core::clampWhole(amount_, 0) && bound(*this, "useHero", i); ++i) slots_.emplace_back();

  // The sort keys are gathered once per hero, so a comparison doesn't have to search the team
  // records again.
  struct Keyed {
    bool leader;
    double star, level, id;
    core::Value rec;
  };
  std::vector<Keyed> keyed;
  auto f = core::Table::map({{core::Value("tmplId"), core::Value(tmplId)}});
  app.manager<playerdata::PlayerDataMgr>()
      ->GetPlayerDataAll("hero", f.get())
      ->forEach([&](const core::Value&, const core::Value& h) {
        const double id = numberField(h, "dataId");
        // The hero can't be spent on itself.
        if (id == dataId) return;
        keyed.push_back({leads(id), numberField(h, "star"), numberField(h, "level"), id, h});
      });
  // false sorts before true, so team members go last; within each group lower stars come first,
  // then lower levels. Star 1 level 5 stands before star 1 level 9, and that before star 2 level
  // 1. The id settles ties, which keeps the order fixed.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return std::tie(a.leader, a.star, a.level, a.id) < std::tie(b.leader, b.star, b.level, b.id);
  });
  for (const Keyed& k : keyed) candidates_.push_back(k.rec);

  for (int i = 1; i <= static_cast<int>(slots_.size()); ++i)
    if (engine::Node* holder = bound(*this, "useHero", i)) {
      // redraw() finds this head as the holder's last child, so nothing may be added to the holder
      // after it.
      core::Ref<app::ViewBase> head = app.createView(UIHeroHead::kViewName);
      head->setScale(0.45f);
      holder->addChild(head);
    }
  for (int i = 1; i <= 4; ++i)
    onTap(bound(*this, "heroAttr", i), [this, i] {
      engine::Node* at = bound(*this, "heroAttr", i);
      const engine::Size s = at->getContentSize();
      const engine::Vec2 w = at->convertToWorldSpace({s.width / 2, s.height});
      const core::Value a[] = {core::Value(kAttrTags[i - 1])};
      app::sceneViews().showHint("hint.hintheroattrbrief", core::Args(a, 1), w.x, w.y, std::nullopt, s);
    });
  onTap(bound(*this, "btUpgrade"), [this] { pressUpgrade(); });
  onTap(bound(*this, "btClose"), [this] { close(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_.get(), core::Ref<engine::Node>(this));
  // Comes last because it needs the slots, the candidates and the heads made above.
  redraw();
}

bool UIHeroUpgradeStar::leads(double dataId) const { return hasRecord(getApp(), "team", dataId); }

bool UIHeroUpgradeStar::training(double dataId) const { return hasRecord(getApp(), "herotrain", dataId); }

bool UIHeroUpgradeStar::chosen(double dataId) const {
  return std::any_of(slots_.begin(), slots_.end(), [&](const auto& s) { return s && *s == dataId; });
}

// Takes costValue from the star table's row for that hero's own quality and star, so one hero can
// count for more than another. The record comes from the player data at each call, not from
// candidates_.
double UIHeroUpgradeStar::worth(double dataId) const {
  auto* self = const_cast<UIHeroUpgradeStar*>(this);
  const core::Value h(self->getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("hero", dataId));
  hero::HeroManager& heroes = *self->getApp().manager<hero::HeroManager>();
  const double q = numberField(heroes.GetHeroTemplate(numberField(h, "tmplId")), "quality");
  return numberField(heroes.growth.GetStarUpgradeTmpl(q, numberField(h, "star")), "costValue");
}

// Empty slots add nothing: worths of 1 and 3 beside an empty slot give 4.
double UIHeroUpgradeStar::chosenWorth() const {
  double sum = 0;
  for (const auto& s : slots_)
    if (s) sum += worth(*s);
  return sum;
}

// In the order of the strip, so a position here is the index tapCandidate() takes.
std::vector<double> UIHeroUpgradeStar::candidates() const {
  std::vector<double> out;
  for (const core::Value& c : candidates_) out.push_back(numberField(c, "dataId"));
  return out;
}

void UIHeroUpgradeStar::redraw() {
  app::MyApp& app = getApp();
  hero::HeroManager& heroes = *app.manager<hero::HeroManager>();
  const double dataId = numberField(heroInfo_, "dataId"), tmplId = numberField(heroInfo_, "tmplId");
  const core::Value tmpl = heroes.GetHeroTemplate(tmplId);
  app::nodebits::setText(bound(*this, "lbName"), core::toDisplayText(app::recordField(tmpl, "name")));
  if (auto* t = app::nodebits::boundText(*this, "lbName")) {
    const engine::Color3B c = app::QualityUtil::GetQualityColor(quality_);
    t->setTextColor({c.r, c.g, c.b, 255});
  }
  const double level = numberField(heroInfo_, "level");
  // Both sets use the present level and differ only in the star, so the difference is what the
  // star alone adds: 120 now and 150 next show as 120 and +30.
  const core::Ref<core::Table> now = heroes.GetHeroAttrs(dataId, tmplId, star_, level, true);
  const core::Ref<core::Table> next = heroes.GetHeroAttrs(dataId, tmplId, star_ + 1, level, true);
  for (int i = 1; i <= 4; ++i) {
    engine::Node* w = bound(*this, "heroAttr", i);
    if (!w) continue;
    const double a = now->get(kAttrKeys[i - 1]).numberOr(0), b = next->get(kAttrKeys[i - 1]).numberOr(0);
    app::nodebits::setText(bound(*w, "attrVal"), core::formatNumber(a));
    app::nodebits::setText(bound(*w, "attrAdd"), "+" + core::formatNumber(b - a));
  }
  // One of two notes is shown: that a skill position opens exactly at the next star, or else the
  // talent level before and after.
  bool newPos = false;
  for (int n = 1; n <= 4; ++n) {
    const core::Value r = heroes.growth.GetSkillPosOpenTmpl(quality_, n);
    if (!r.isNil() && numberField(r, "star") == star_ + 1) newPos = true;
  }
  show(bound(*this, "ndNewSkill"), newPos);
  show(bound(*this, "ndTalent"), !newPos);
  if (!newPos) {
    // Level 3 asks for the text romannum3.
    const auto roman = [](int lv) { return app::Localization::GetDesc("romannum" + std::to_string(lv), {}); };
    const core::Value t[] = {roman(heroes.growth.GetTalentLv(quality_, star_)),
                             roman(heroes.growth.GetTalentLv(quality_, star_ + 1))};
    app::nodebits::setFormat(bound(*this, "lbTalent"), t);
  }
  for (int i = 1; i <= static_cast<int>(slots_.size()); ++i) {
    engine::Node* holder = bound(*this, "useHero", i);
    auto* head = holder && !holder->getChildren().empty()
                     ? dynamic_cast<UIHeroHead*>(holder->getChildren().back().get())
                     : nullptr;
    if (!head) continue;
    const auto& s = slots_[static_cast<std::size_t>(i) - 1];
    if (s) {
      // Handed to the head so that it can empty this slot. i is copied, as the loop is over by the
      // time it runs.
      auto remove = core::function([this, i](core::Args) {
        tapSlot(i);
        return core::Value();
      });
      head->Update(core::Value(app.manager<playerdata::PlayerDataMgr>()->GetPlayerData("hero", *s)),
                   core::Value(remove), {.showCha = true});
    } else {
      head->Update(core::Value(), core::Value(), {});
    }
  }
  const double worthNow = chosenWorth();
  const core::Value w[] = {core::Value(worthNow), core::Value(amount_)};
  app::nodebits::setFormat(bound(*this, "lbWorth"), w);
  cost::CostMgr& costs = *app.manager<cost::CostMgr>();
  costs.SetCostComp(bound(*this, "ndCostIcon"), app::nodebits::boundText(*this, "lbCost"), nullptr, nullptr,
                    {cost::CostType::Currency, kCrystal, crystals_}, true);
  const bool enough = costs.CheckCost(static_cast<int>(cost::CostType::Currency), kCrystal, crystals_, false).first;
  // The same two conditions as in pressUpgrade(). Worth above the amount passes: 4 chosen where 3
  // is needed isn't grey.
  grey_ = worthNow < amount_ || !enough;
  if (auto* bt = dynamic_cast<engine::ui::Widget*>(bound(*this, "btUpgrade")))
    bt->setLook(grey_ ? engine::render::Look::Grey : engine::render::Look::Normal);

  auto* strip = dynamic_cast<engine::ui::ScrollView*>(bound(*this, "lyHeroList"));
  if (!strip) return;
  const engine::Size size = strip->getContentSize();
  // Not narrower than the strip itself, however few candidates there are.
  strip->setInnerContainerSize(
      {std::max(size.width, kCellWidth * static_cast<float>(candidates_.size())), size.height});
  // Starts after the cells already made, so the first redraw creates them and later ones only
  // update them. candidates_ keeps its order after onCreate(), so the index i held by a tap stays
  // right.
  for (std::size_t i = cells_.size(); i < candidates_.size(); ++i) {
    core::Ref<app::ViewBase> cell = app.createView(UITinyHero::kViewName);
    strip->getInnerContainer()->addChild(cell);
    cell->setPosition({kCellWidth * static_cast<float>(i), (size.height - 170) / 2});
    const core::Value badgeArgs[] = {core::Value(kBadgeLayout)};
    core::Ref<app::ViewBase> badge = app.createView("base.view.uiemptyview", core::Args(badgeArgs, 1));
    // The update loop below finds the badge again by this name.
    badge->setName("badge");
    badge->setPosition({120, 150});
    cell->addChild(badge);
    auto* tiny = dynamic_cast<UITinyHero*>(cell.get());
    if (engine::ui::Widget* area = tiny ? tiny->head().touchArea() : nullptr) {
      // Without this the cell would swallow the touch, and the strip couldn't be dragged from
      // there.
      area->setSwallowTouches(false);
      area->setTouchEnabled(true);
      area->addClickEventListener([this, i](engine::ui::Widget*) { tapCandidate(i); });
    }
    cells_.push_back(cell);
  }
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    auto* tiny = dynamic_cast<UITinyHero*>(cells_[i].get());
    const double id = numberField(candidates_[i], "dataId");
    const bool picked = chosen(id), leader = leads(id);
    // Cells go grey once the needed worth is reached, and before that when picked or in the team.
    tiny->Update(candidates_[i], picked, worthNow >= amount_ || picked || leader, leader);
    engine::Node* badge = tiny->getChildByName("badge");
    const double v = worth(id);
    // A worth of 1 or less stays without a badge.
    show(badge, v > 1);
    if (badge && v > 1) app::nodebits::setText(bound(*badge, "lbCostValue"), core::formatNumber(v));
  }
}

void UIHeroUpgradeStar::tapCandidate(std::size_t index) {
  if (index >= candidates_.size()) return;
  const double id = numberField(candidates_[index], "dataId");
  // Looked at first, so a second tap takes a hero out again even if it has since joined the team
  // or begun a training.
  for (auto& s : slots_)
    if (s && *s == id) {
      s.reset();
      redraw();
      return;
    }
  if (leads(id)) {
    app::toasts().show(kInTeam, false);
    return;
  }
  if (training(id)) {
    app::toasts().show(kInTraining, false);
    return;
  }
  // Takes the first empty slot; with all of them filled the tap changes nothing.
  for (auto& s : slots_)
    if (!s) {
      s = id;
      redraw();
      return;
    }
}

// slot counts from 1. The other slots don't move up: taking the second out of three leaves a gap,
// which the next pick fills.
void UIHeroUpgradeStar::tapSlot(int slot) {
  if (slot < 1 || slot > static_cast<int>(slots_.size())) return;
  slots_[static_cast<std::size_t>(slot) - 1].reset();
  redraw();
}

void UIHeroUpgradeStar::pressUpgrade() {
  // Tested before the crystals, so a player who lacks both hears of the heroes first.
  if (chosenWorth() < amount_) {
    app::toasts().show(kPickMore, false);
    return;
  }
  if (!getApp()
           .manager<cost::CostMgr>()
           ->CheckCost(static_cast<int>(cost::CostType::Currency), kCrystal, crystals_, true)
           .first)
    return;
  const double dataId = numberField(heroInfo_, "dataId");
  // The message holds the hero, the number of heroes given, then their ids. The 0 keeps the second
  // place until that number is known: hero 7 with 12 and 15 becomes 7, 2, 12, 15, where 2 is the
  // four fields less the first two.
  std::vector<core::Value> fields{core::Value(dataId), core::Value(0)};
  for (const auto& s : slots_)
    if (s) fields.emplace_back(*s);
  fields[1] = core::Value(static_cast<double>(fields.size() - 2));
  app::sendWaiting(*this, native::MSG_TAG::Hero_UpgradeStar, std::move(fields),
                   [this, dataId](const std::string& error) {
                     if (!error.empty()) return;
                     // The view outlives its own reply callback.
                     core::Ref<engine::Node> keep(this);
                     const core::Value a[] = {core::Value(dataId)};
                     // Uses the id copied before sending, so heroInfo_ isn't read again here.
                     app::sceneViews().open(kSelectSkillView, core::Args(a, 1));
                     close();
                   });
}

void UIHeroUpgradeStar::close() {
  // Mirrors onCreate(): a view opened over parent_ is closed through it as well.
  if (parent_)
    app::SecondaryView::CloseSecondaryView(parent_.get(), this);
  else
    removeFromParent();
}

void registerUpgradeStarView() { app::registerView<UIHeroUpgradeStar>(UIHeroUpgradeStar::kViewName); }

}  // namespace heroview
