/*
 * Lets the player pick heroes to feed a running research, and sends the feed or the request to
 * abandon it. The picks live in consume_, one optional hero id per slot; taps on the strip or on a
 * slot change them and then call redraw. That pass works out the progress from the picks, and the
 * next tap relies on its result to refuse further heroes. Changes of the hero and skill tables
 * also rebuild the strip, while the server's reply decides whether the popup closes.
 */
#include "app/views/academy/uiskilldev.hpp"

#include <algorithm>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/views/academy/academyscene.hpp"
#include "app/views/academy/academyutil.hpp"
#include "app/views/base/playerrecord.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/hero/heroviewutil.hpp"
#include "app/views/hero/herowidgets.hpp"
#include "app/views/hero/skillpanel.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/whole.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/widget.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace academy {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::show;

namespace {

// The head is the last child of its slot node, where onCreate adds it; a missing or empty node, or
// a last child of another type, gives null.
heroview::UIHeroHead* headIn(engine::Node* holder) {
  return holder && !holder->getChildren().empty()
             ? dynamic_cast<heroview::UIHeroHead*>(holder->getChildren().back().get())
             : nullptr;
}

// Hidden at 0 and capped at 100: progress 80 with 35 added makes 115 and is drawn as a full bar.
void bar(engine::Node* n, double percent) {
  show(n, percent > 0);
  if (auto* b = dynamic_cast<engine::ui::LoadingBar*>(n)) b->setPercent(static_cast<float>(std::min(percent, 100.0)));
}

}  // namespace

void UISkillDev::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  app::MyApp& app = getApp();
  parent_ = heroview::parentArg(core::arg(args, 0));
  info_ = core::arg(args, 1);
  // Counting stops at the first missing number, so the layout must number its slots from 1 without
  // a gap: with 1, 2 and 4 present only two would be used.
  int slots = 0;
  while (bound(*this, "useHero", slots + 1)) ++slots;
  MAX_CONSUME = slots;
  // Sized before anything draws, because redraw and tapSlot index it by slot number minus one.
  consume_.assign(static_cast<std::size_t>(MAX_CONSUME), std::nullopt);
  for (int i = 1; i <= MAX_CONSUME; ++i) {
    core::Ref<app::ViewBase> head = app.createView(heroview::UIHeroHead::kViewName);
    head->setScale(0.45f);
    bound(*this, "useHero", i)->addChild(head);
  }
  app::nodebits::onTap(bound(*this, "btnClose"), [this] { close(); });
  app::nodebits::onTap(bound(*this, "btnCancelResearch"), [this] { pressAbandon(); });
  app::nodebits::onTap(bound(*this, "btnResearch"), [this] { pressResearch(); });
  app::nodebits::setText(bound(*this, "skillname"), core::toDisplayText(app::recordField(info_, "name")));
  if (engine::Node* holder = bound(*this, "nodeDevInfo")) {
    core::Ref<app::ViewBase> dev = app.createView(UIDevNode::kViewName);
    holder->addChild(dev);
    dev_ = core::Ref<UIDevNode>(dynamic_cast<UIDevNode*>(dev.get()));
    // The research cell only displays here, so its own button is switched off.
    if (auto* b = dynamic_cast<engine::ui::Widget*>(bound(*dev_, "button"))) b->setEnabled(false);
  }
  // The strip starts empty; the redraw(true) at the end of onCreate fills it.
  list_ = heroStrip(
      *this, {},
      [this](engine::Node& cell, const core::Value& h) {
        auto* tiny = dynamic_cast<heroview::UITinyHero*>(&cell);
        if (!tiny) return;
        // The flags are worked out on each draw from consume_: the third argument is true for a
        // picked hero and, once every slot is taken, for the others too.
        const bool mine = picked(numberField(h, "dataId"));
        tiny->Update(h, mine, mine || filled() >= MAX_CONSUME, false);
      },
      [this](std::size_t i) { tapHero(i); });
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"hero", "skill"},
                                        [this](const core::Value&, const core::Value&) { redraw(true); });
  redraw(true);
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_.get(), core::Ref<engine::Node>(this));
}

// The worth depends on the hero's template, so the hero's record is fetched first to turn its id
// into a tmplId.
double UISkillDev::value(double heroId) const {
  app::MyApp& app = getApp();
  const core::Value h = app::recordById(app, "hero", heroId);
  return app.manager<skill::SkillManager>()->GetHeroSkillResearch(core::wholeOr(numberField(info_, "tmplId"), 0),
                                                                  numberField(h, "tmplId"));
}

bool UISkillDev::picked(double heroId) const {
  return std::any_of(consume_.begin(), consume_.end(), [&](const auto& s) { return s && *s == heroId; });
}

int UISkillDev::filled() const {
  return static_cast<int>(std::count_if(consume_.begin(), consume_.end(), [](const auto& s) { return s.has_value(); }));
}

// With rebuild false the strip keeps its heroes and order, and only marks, slots and progress are
// refreshed. total_ and full_ are set nowhere else, so a changed pick needs a redraw before
// tapHero can judge it.
void UISkillDev::redraw(bool rebuild) {
  app::MyApp& app = getApp();
  if (rebuild) {
    std::vector<core::Value> all = app.manager<hero::HeroManager>()->GetHeroList();
    heroes_.clear();
    // Walks the hero list backwards, so the last hero of GetHeroList stands first in the strip.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      const double id = numberField(*it, "dataId");
      if (!inTeam(app, id) && value(id) > 0) heroes_.push_back(*it);
    }
  }
  if (list_) app::TableViewUtil::UpdateData(*list_, heroes_);
  if (dev_) dev_->Update(info_);
  const double exp = numberField(info_, "exp");
  bar(bound(*this, "progressNow"), exp);
  total_ = 0;
  for (int i = 1; i <= MAX_CONSUME; ++i) {
    heroview::UIHeroHead* head = headIn(bound(*this, "useHero", i));
    const auto& s = consume_[static_cast<std::size_t>(i) - 1];
    if (!head) continue;
    // An empty slot gets an empty head with no tap callback.
    if (!s) {
      head->Update({}, {}, {});
      continue;
    }
    total_ += value(*s);
    // The callback holds the slot number rather than the hero, so a tap frees whatever the slot
    // contains at that moment.
    auto empty = core::function([this, i](core::Args) {
      tapSlot(i);
      return core::Value();
    });
    head->Update(app::recordById(app, "hero", *s), core::Value(empty), {.showCha = true});
  }
  bar(bound(*this, "progressResearch"), exp + total_);
  // With progress 70 and picks worth 10 and 25, total_ is 35 and the sum 105, so full_ becomes
  // true; with the first pick alone the sum is 80 and more can be added.
  full_ = exp + total_ >= 100;
  // The same picks give the texts "70%" and "+35%"; without picks the second text is empty.
  const core::Value a[] = {core::Value(core::formatNumber(exp) + "%"),
                           core::Value(total_ > 0 ? "+" + core::formatNumber(total_) + "%" : std::string())};
  app::nodebits::setFormat(bound(*this, "labelProgress"), core::Args(a, 2));
}

void UISkillDev::tapSlot(int slot) {
  if (slot < 1 || slot > MAX_CONSUME) return;
  auto& s = consume_[static_cast<std::size_t>(slot) - 1];
  if (!s) return;
  s.reset();
  redraw(false);
}

void UISkillDev::tapHero(std::size_t index) {
  if (index >= heroes_.size()) return;
  const double id = numberField(heroes_[index], "dataId");
  // A second tap on a picked hero takes it back. This runs before the checks for a free slot and
  // for full progress, so a pick can be undone even then.
  for (auto& s : consume_)
    if (s && *s == id) {
      s.reset();
      redraw(false);
      return;
    }
  // The lowest free slot is taken: with slots 1 and 3 in use the hero goes into slot 2. With no
  // slot free the tap does nothing.
  auto empty = std::find_if(consume_.begin(), consume_.end(), [](const auto& s) { return !s.has_value(); });
  if (empty == consume_.end()) return;
  // full_ reflects the picks made so far, so the hero that crosses 100 is still accepted and only
  // the next one is refused.
  if (full_) {
    app::toasts().show(core::toDisplayText(app::Localization::GetDesc(kFull, {})), false);
    return;
  }
  *empty = id;
  redraw(false);
}

void UISkillDev::pressResearch() {
  // The count precedes the ids and must match them: skill 12 fed with heroes 7 and 9 is sent as
  // 12, 2, 7, 9.
  std::vector<core::Value> fields{core::Value(numberField(info_, "tmplId")), core::Value(filled())};
  for (const auto& s : consume_)
    if (s) fields.emplace_back(*s);
  // The picks are emptied only after their ids have been copied into the message.
  std::fill(consume_.begin(), consume_.end(), std::nullopt);
  app::sendWaiting(*this, native::MSG_TAG::Hero_HeroSacrifice, std::move(fields), [this](const std::string& error) {
    // A refused feed is not a filled research: only a success or the
    // record at 100 closes.
    if (full_ && (error.empty() || numberField(info_, "exp") >= 100)) close();
  });
}

void UISkillDev::pressAbandon() {
  // The dialog's callback holds this reference, so the popup object still exists when the player
  // answers.
  core::Ref<engine::Node> self(this);
  // Abandoning names the research record by dataId, whereas feeding names the skill by tmplId.
  const double record = numberField(info_, "dataId");
  const auto abandon = [self, record] {
    auto* v = dynamic_cast<UISkillDev*>(self.get());
    if (!v) return;
    app::sendWaiting(*v, native::MSG_TAG::Hero_DeleteSkill, {core::Value(record)}, [v](const std::string& error) {
      if (error.empty()) v->close();
    });
  };
  app::alerts().confirm(core::toDisplayText(app::Localization::GetDesc(kAbandonAsk, {})), abandon, {},
                        core::toDisplayText(app::Localization::GetDesc(kAbandon, {})),
                        core::toDisplayText(app::Localization::GetDesc(kKeep, {})));
}

void UISkillDev::close() { heroview::closePopup(parent_.get(), *this); }

void registerSkillDev() { app::registerView<UISkillDev>(UISkillDev::kViewName); }

}  // namespace academy
