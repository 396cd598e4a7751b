/*
 * Keeps one dialog usable through the stages of a fight: onCreate wires the buttons once, and
 * onUpdate and onUpdateTitle later swap the stored actions, the visible buttons and the form. The
 * handlers read those stored actions when clicked, so a switch needs no rewiring. The flag open_
 * starts true and falls once, through close or the node's cleanup.
 */
#include "app/views/war/uinationcityinforesponse.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/war/castellankit.hpp"
#include "app/views/war/seasonkit.hpp"
#include "core/callable.hpp"
#include "core/whole.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace war {

using namespace app::nodebits;

void UINationCityInfoResponse::onCreate(core::Args args) {
  parent_ = parentArg(args, 0);
  app::ViewUtil::BindComponent(*this);
  // Covers a removal that does not go through close(); without it isOpen would still answer true
  // for a dialog that has left the scene.
  addHandler(engine::Node::Event::Cleanup, [this] { open_ = false; });
  onClick(bound(*this, "btnLeft"), [this] {
    // The action runs before close, so isOpen is still true while it works.
    run(giveUp_);
    close();
  });
  onClick(bound(*this, "btnMiddle"), [this] {
    run(middle_);
    close();
  });
  onClick(bound(*this, "btnRight"), [this] { run(confirm_); });
  onUpdate(core::arg(args, 1), core::arg(args, 2), core::arg(args, 3), core::arg(args, 4));
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

void UINationCityInfoResponse::onUpdate(const core::Value& hero, const core::Value& formNumber,
                                        const core::Value& giveUp, const core::Value& confirm) {
  giveUp_ = giveUp;
  confirm_ = confirm;
  // In the waiting form the middle button gives up; onUpdateTitle later replaces this action with
  // its own.
  middle_ = giveUp;
  const int number = core::wholeOr(formNumber, 0);
  if (number == kWaiting) {
    show(bound(*this, "btnLeft"), false);
    show(bound(*this, "btnRight"), false);
    show(bound(*this, "btnMiddle"), true);
  } else if (number == kDecision) {
    show(bound(*this, "btnLeft"), true);
    show(bound(*this, "btnRight"), true);
    show(bound(*this, "btnMiddle"), false);
  }
  // A number other than 1 or 2 leaves the buttons and form as they were, though actions and hero
  // are still replaced.
  if (number == kWaiting || number == kDecision) form = number;
  hero_ = hero;
  showHero(getApp(), bound(*this, "heroHead"), hero_);
}

void UINationCityInfoResponse::onUpdateTitle(const core::Value& confirm) {
  middle_ = confirm;
  show(bound(*this, "btnLeft"), false);
  show(bound(*this, "btnRight"), false);
  show(bound(*this, "btnMiddle"), true);
  setText(bound(*this, "titleDesc"), app::Localization::GetDescText("您已成功获得城主"));
  setText(bound(*this, "lbMiddle"), app::Localization::GetDescText("确 定"));
  form = kSuccess;
  // No hero comes with the success: the one last shown stays.
  showHero(getApp(), bound(*this, "heroHead"), hero_);
}

void UINationCityInfoResponse::run(const core::Value& action) {
  if (action.isCallable()) action.asCallable().call({});
}

void UINationCityInfoResponse::close() {
  // Clearing the flag before closePopup makes a repeated call, or one after cleanup, do nothing.
  if (!open_) return;
  open_ = false;
  closePopup(*this);
}

void registerUINationCityInfoResponse() {
  app::registerView<UINationCityInfoResponse>(UINationCityInfoResponse::kViewName);
}

}  // namespace war
