/*
 * Shows what forgetting a skill gives back and, once confirmed, sends the learn message with skill
 * id 0. onCreate takes its arguments by position, draws the refund and opens over the parent view.
 * After a successful reply pressConfirm leaves the closing to the function handed in by the
 * opener, while Cancel closes this popup alone.
 */
#include "app/views/hero/uiheroskilldel.hpp"

#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/hero/heroviewutil.hpp"
#include "app/views/hero/skillpanel.hpp"
#include "core/callable.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace heroview {

using app::nodebits::onTap;

void UIHeroSkillDel::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = parentArg(core::arg(args, 0));
  heroId_ = core::arg(args, 1).numberOr(0);
  pos_ = core::arg(args, 2).numberOr(0);
  skill_ = core::arg(args, 3);
  onDone_ = core::arg(args, 4);
  app::MyApp& app = getApp();
  // Worked out once from the level the overlay holds at opening; nothing here draws the refund
  // again.
  const core::Value refund(
      app.manager<hero::HeroManager>()->GetSkillUpgradeRevertCost(skill_, app::numberField(skill_, "level")));
  drawCostRow(app, app::nodebits::bound(*this, "ndCost"), positiveCosts(refund), false, true);
  onTap(app::nodebits::bound(*this, "btCancel"), [this] { close(); });
  onTap(app::nodebits::bound(*this, "btConfirm"), [this] { pressConfirm(); });
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_.get(), core::Ref<engine::Node>(this));
}

void UIHeroSkillDel::pressConfirm() {
  app::sendWaiting(*this, native::MSG_TAG::Hero_LearnSkill, {core::Value(heroId_), core::Value(pos_), core::Value(0)},
                   [this](const std::string& error) {
                     if (!error.empty()) return;
                     // The function may take this popup down too, and onDone_ is a member of it,
                     // so the extra reference keeps both alive until the call returns.
                     core::Ref<engine::Node> keep(this);
                     if (onDone_.isCallable()) onDone_.asCallable().invoke();
                   });
}

void UIHeroSkillDel::close() { closePopup(parent_.get(), *this); }

void registerSkillDelView() { app::registerView<UIHeroSkillDel>(UIHeroSkillDel::kViewName); }

}  // namespace heroview
