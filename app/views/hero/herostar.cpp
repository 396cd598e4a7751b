/*
 * Draws star rows and talent slots on nodes that belong to the screens; the helpers keep plain
 * pointers and create no nodes except the tooltip view. Star frames and star visibility are set by
 * two independent passes over the same row. For a talent, the constructor picks the node that
 * takes taps and notes where the name rests, setTalent stores the skill and level and redraws the
 * slot, and tap later reads what setTalent stored. A tap therefore answers for the last talent
 * set.
 */
#include "app/views/hero/herostar.hpp"

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/hero/herolog.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/hero/skillpanel.hpp"
#include "core/format.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/myapp.hpp"

namespace heroview {

using app::nodebits::bound;
using app::nodebits::show;

namespace {

// The cast gives null for a null node or another node type, so callers can pass a lookup result
// unchecked.
void setFrame(engine::Node* n, const char* frame) {
  if (auto* image = dynamic_cast<engine::ui::ImageWidget*>(n)) image->loadTexture(frame);
}

void setGreyLook(engine::Node* n, bool grey) {
  if (auto* w = dynamic_cast<engine::ui::Widget*>(n))
    w->setLook(grey ? engine::render::Look::Grey : engine::render::Look::Normal);
}

// Counts the node's own horizontal scale but not its parents', which suits the sibling layout in
// setTalent.
float widthOf(engine::Node* n) { return n ? n->getContentSize().width * n->getScaleX() : 0; }

}  // namespace

void HeroStar::setStar(double n) {
  // Stars count from 1, so n = 2.5 lights the first two and n = 0 dims the whole row.
  for (std::size_t i = 0; i < m_starAry.size(); ++i)
    setFrame(m_starAry[i], static_cast<double>(i + 1) <= n ? kLit : kDim);
}

void HeroStar::setMaxStar(std::optional<double> n) {
  for (std::size_t i = 0; i < m_starAry.size(); ++i) show(m_starAry[i], !n || static_cast<double>(i + 1) <= *n);
}

HeroTalent::HeroTalent(app::MyApp& app, engine::Node* slot, engine::Node* tapNode)
    : app_(app), slot_(slot), tapNode_(tapNode ? tapNode : slot) {
  // A plain slot node takes no touch: its backing takes the tap for it.
  if (!dynamic_cast<engine::ui::Widget*>(tapNode_) && slot_)
    if (engine::Node* bg = bound(*slot_, "talentBg")) tapNode_ = bg;
  // Taken once, before setTalent moves the name. Each redraw starts from this point, so shifts do
  // not add up.
  if (engine::Node* name = slot_ ? bound(*slot_, "skName") : nullptr) namePos_ = name->getPosition();
  if (auto* w = dynamic_cast<engine::ui::Widget*>(tapNode_)) {
    w->setTouchEnabled(true);
    // The widget may outlive this helper. The weak pointer expires along with alive_, and it is
    // tested before the captured address is used.
    w->addClickEventListener([this, alive = std::weak_ptr<bool>(alive_)](engine::ui::Widget*) {
      if (!alive.expired()) tap();
    });
  }
}

core::Value HeroTalent::skillTemplate(double id) const {
  const core::Value t = heroview::skillTemplate(app_, id);
  if (t.isNil()) hero::kLog.printInfo("can't find hero talent skill %s", core::formatNumber(id).c_str());
  return t;
}

// The skill and level are stored before the slot is checked, so talent() is right even without a
// slot.
void HeroTalent::setTalent(const core::Value& talentSkill, double talentLv) {
  skill_ = talentSkill;
  level_ = talentLv;
  if (!slot_) return;
  engine::Node* bg = bound(*slot_, "talentBg");
  engine::Node* icon = bound(*slot_, "skIcon");
  engine::Node* name = bound(*slot_, "skName");
  engine::Node* level = bound(*slot_, "skLevel");
  if (talentSkill.isNil()) {
    setFrame(bg, kBgLocked);
    setGreyLook(bg, false);
    if (icon) app::PortraitUtil::SetIcon(icon, core::Value());
    show(name, false);
    show(level, false);
    return;
  }
  std::string text;
  std::string iconId = "0";
  // The fallback of -1 keeps a value that is not a number from being taken for the random talent,
  // 0.
  if (talentSkill.numberOr(-1) == 0) {
    text = app::Localization::GetDescText(kRandomKey);
  } else {
    const core::Value t = skillTemplate(talentSkill.numberOr(0));
    if (t.isNil()) {
      // Nothing to name: the slot stays open but blank.
      setFrame(bg, kBg);
      if (icon) app::PortraitUtil::SetIcon(icon, core::Value());
      show(name, false);
      show(level, false);
      return;
    }
    text = core::toDisplayText(app::recordField(t, "name"));
    iconId = core::toDisplayText(app::recordField(t, "icon"));
  }
  setFrame(bg, kBg);
  setGreyLook(bg, false);
  // A random talent keeps the id "0" and so asks for "skill/0b".
  if (icon) app::PortraitUtil::SetIcon(icon, core::Value("skill/" + iconId + "b"));
  app::nodebits::setText(name, text);
  show(name, true);
  if (!level) return;
  if (name) name->setPosition(namePos_);
  // Level 1 shows no numeral; level 3 looks up the text "romannum3".
  if (talentLv > 1) {
    app::nodebits::setText(level, app::Localization::GetDescText("romannum" + core::formatNumber(talentLv)));
    show(level, true);
    // Measured only after the text is set, because the width depends on it.
    const float levelWidth = widthOf(level);
    if (name) {
      name->setPosition({namePos_.x - levelWidth / 2, namePos_.y});
      // Keeps name and numeral centred together on the resting point. With the name resting at x
      // 100, 60 wide with anchor 0.5, and a numeral 20 wide with anchor 0, the name moves to 90,
      // its right edge is 120 and the numeral starts there: the pair spans 60 to 140.
      const float right = name->getPosition().x + widthOf(name) * (1 - name->getAnchorPoint().x);
      level->setPosition({right + levelWidth * level->getAnchorPoint().x, level->getPosition().y});
    }
  } else {
    show(level, false);
  }
}

void HeroTalent::tap() {
  if (skill_.isNil() || !slot_) return;
  if (skill_.numberOr(-1) == 0) {
    app::BaseUtil::HintString(kRandomHint, slot_, app::HintBase::UP);
    return;
  }
  const core::Value t = skillTemplate(skill_.numberOr(0));
  if (t.isNil()) return;
  const core::Value args[] = {t, core::Value(level_)};
  core::Ref<app::ViewBase> view = app_.createView(kTooltip, core::Args(args, 2));
  auto* hint = dynamic_cast<app::HintBase*>(view.get());
  if (!hint) return;
  const engine::Size s = tapNode_->getContentSize();
  // The hint points at the middle of the tap node's top edge: for a node of 80 by 40 that is the
  // local point (40, 40), converted to world space.
  hint->ShowHint(tapNode_->convertToWorldSpace({s.width / 2, s.height}), app::HintBase::UP);
}

}  // namespace heroview
