/*
 * Lets the player choose one hero to give up for a skill not yet researched, and sends that choice
 * to start the research. The selection is the pair hero_ and skill_, set by a tap on the strip and
 * cleared by a second tap, a tap on the head or the send. Each change is drawn by redraw, which
 * updates the strip, the button, the head and the skill panel together. A change of the hero table
 * rebuilds the strip as well, and an accepted request closes the popup.
 */
#include "app/views/academy/uiskillgetnew.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/views/academy/academyutil.hpp"
#include "app/views/base/playerrecord.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/hero/heroviewutil.hpp"
#include "app/views/hero/herowidgets.hpp"
#include "app/views/hero/skillpanel.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "core/callable.hpp"
#include "core/whole.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace academy {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::show;

void UISkillGetNew::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  app::MyApp& app = getApp();
  parent_ = heroview::parentArg(core::arg(args, 0));
  app::nodebits::onTap(bound(*this, "btnClose"), [this] { close(); });
  app::nodebits::onTap(bound(*this, "buttonGetNew"), [this] { pressResearch(); });
  if (engine::Node* holder = bound(*this, "consumHero")) {
    core::Ref<app::ViewBase> head = app.createView(heroview::UIHeroHead::kViewName);
    holder->addChild(head);
    head_ = core::Ref<heroview::UIHeroHead>(dynamic_cast<heroview::UIHeroHead*>(head.get()));
  }
  list_ = heroStrip(
      *this, {},
      [this](engine::Node& cell, const core::Value& h) {
        auto* tiny = dynamic_cast<heroview::UITinyHero*>(&cell);
        if (!tiny) return;
        const double id = numberField(h, "dataId");
        // The comparison needs hero_ to hold a value first. The third argument of Update below is
        // true for the selected hero and for heroes that have no new skill.
        const bool mine = hero_ && *hero_ == id;
        tiny->Update(h, mine, mine || !newSkill(id), false);
      },
      [this](std::size_t i) { tapHero(i); });
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"hero"},
                                        [this](const core::Value&, const core::Value&) { redraw(true); });
  redraw(true);
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_.get(), core::Ref<engine::Node>(this));
}

// An empty result means the hero has no new skill to offer; callers test for that rather than for
// an id of 0.
std::optional<double> UISkillGetNew::newSkill(double heroId) const {
  return getApp().manager<skill::SkillManager>()->GetHeroNewSkill(heroId);
}

// Both halves go together, since pressResearch needs the hero and the skill.
void UISkillGetNew::clearSelection() {
  hero_.reset();
  skill_.reset();
}

// With rebuild false the strip keeps its heroes and order, which is enough when only the selection
// has changed.
void UISkillGetNew::redraw(bool rebuild) {
  app::MyApp& app = getApp();
  if (rebuild) {
    // Heroes with a new skill are inserted at the front and so end up reversed, while the others
    // keep their order. For A, B, C, D where A and C have one, the strip shows C, A, B, D.
    std::vector<core::Value> front, back;
    for (const core::Value& h : app.manager<hero::HeroManager>()->GetHeroList()) {
      const double id = numberField(h, "dataId");
      if (inTeam(app, id)) continue;
      if (newSkill(id))
        front.insert(front.begin(), h);
      else
        back.push_back(h);
    }
    heroes_ = std::move(front);
    heroes_.insert(heroes_.end(), back.begin(), back.end());
  }
  if (list_) app::TableViewUtil::UpdateData(*list_, heroes_);
  auto* bt = dynamic_cast<engine::ui::Widget*>(bound(*this, "buttonGetNew"));
  if (bt) {
    // Being enabled governs the taps and being bright the look, so both follow the selection.
    bt->setEnabled(hero_.has_value());
    bt->setBright(hero_.has_value());
  }
  engine::Node* panel = bound(*this, "skillBg");
  // Without a selection the head is emptied and the panel hidden; returning here also protects the
  // reads of *hero_ below.
  if (!hero_) {
    if (head_) head_->Update({}, {}, {});
    show(panel, false);
    return;
  }
  if (head_) {
    // Tapping the head drops the selection, and the redraw then empties the head and dims the
    // button.
    auto clear = core::function([this](core::Args) {
      clearSelection();
      redraw(false);
      return core::Value();
    });
    head_->Update(app::recordById(app, "hero", *hero_), core::Value(clear), {.showCha = true});
  }
  const std::optional<double> id = newSkill(*hero_);
  // Stays nil when the hero has no new skill or no template is found, and the panel is then hidden
  // instead of showing the previous skill's texts.
  const core::Value tmpl =
      id ? skill::templateValue(app.manager<skill::SkillManager>()->GetSkillTmpl(core::wholeOr(*id, 0)))
         : core::Value();
  show(panel, !tmpl.isNil());
  if (tmpl.isNil()) return;
  const double q = numberField(tmpl, "quality");
  app::nodebits::setText(bound(*this, "skillName"), core::toDisplayText(app::recordField(tmpl, "name")));
  if (auto* t = app::nodebits::boundText(*this, "skillName")) {
    const engine::Color3B c = app::QualityUtil::GetQualityColor(q);
    // The quality colour has no alpha, so 255 is added to make the text opaque.
    t->setTextColor({c.r, c.g, c.b, 255});
  }
  if (engine::Node* f = bound(*this, "skillQuality")) app::QualityUtil::SetQuality(*f, q);
  app::nodebits::setText(bound(*this, "skillDesc"), heroview::skillDescAt(app, tmpl, 1));
  // The template can stand in for a skill info here because only its icon and school fields are
  // read.
  drawSkillIcons(tmpl, bound(*this, "skillIcon"), bound(*this, "schoolNode"));
  app::nodebits::setText(bound(*this, "schoolName"), app.manager<skill::SkillManager>()->GetSchoolName(
                                                         core::wholeOr(numberField(tmpl, "school"), 0)));
}

void UISkillGetNew::tapHero(std::size_t index) {
  if (index >= heroes_.size()) return;
  const double id = numberField(heroes_[index], "dataId");
  // Tapping the selected hero again deselects it. This is tested before the skill lookup, so it
  // works whatever that lookup would return.
  if (hero_ && *hero_ == id) {
    clearSelection();
    redraw(false);
    return;
  }
  const std::optional<double> s = newSkill(id);
  // A hero without a new skill only brings up the toast; an earlier selection stays as it was.
  if (!s) {
    app::toasts().show(core::toDisplayText(app::Localization::GetDesc(kNoNewSkill, {})), false);
    return;
  }
  // Only one hero can be selected, so this replaces an earlier choice without a separate
  // deselecting tap.
  hero_ = id;
  skill_ = s;
  redraw(false);
}

void UISkillGetNew::pressResearch() {
  if (!hero_ || !skill_) return;
  // Copied first, because clearSelection empties both optionals before the message is built.
  const double hero = *hero_, target = *skill_;
  clearSelection();
  // The message has the layout skill, count, ids with the count fixed at 1: hero 7 for skill 12 is
  // sent as 12, 1, 7.
  app::sendWaiting(*this, native::MSG_TAG::Hero_HeroSacrifice, {core::Value(target), core::Value(1), core::Value(hero)},
                   [this](const std::string& error) {
                     // After an error the popup stays open with nothing selected, so a hero has to
                     // be picked again.
                     if (error.empty()) close();
                   });
}

void UISkillGetNew::close() { heroview::closePopup(parent_.get(), *this); }

void registerSkillGetNew() { app::registerView<UISkillGetNew>(UISkillGetNew::kViewName); }

}  // namespace academy
