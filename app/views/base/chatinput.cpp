/*
 * Wires up a chat view: its text box, the panel of faces, the message list and the button that
 * leads back to the newest message. The nodes are looked up by name in the view, and the handlers
 * keep references to the view and the list, so both must outlive the nodes that carry them.
 * NewestButton::follow compares the list's position with its newest end and fades the button when
 * the answer changes.
 */
#include "app/views/base/chatinput.hpp"

#include <string>

#include "app/controls/component/nodebits.hpp"
#include "engine/action.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_ease.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/table_view.hpp"

namespace app::chatinput {

using nodebits::bound;
using nodebits::show;

engine::ui::EditBox* bind(engine::Node& view, int faces, std::function<void()> send) {
  engine::ui::EditBox* box = nodebits::boundAs<engine::ui::EditBox>(view, "editTalk");
  engine::Node* panel = bound(view, "facePanel");
  show(panel, false);
  // The panel's state is read at each tap, so the button still toggles correctly after a tap on
  // the background has closed the panel.
  nodebits::onTap(bound(view, "faceButton"), [&view] {
    engine::Node* p = bound(view, "facePanel");
    showFaces(view, !(p && p->isVisible()));
  });
  if (panel) {
    nodebits::onTap(panel->getChildByName("bg"), [&view] { showFaces(view, false); });
    engine::Node* hint = panel->getChildByName("panel_hint");
    engine::Node* holder = hint ? hint->getChildByName("Panel_11") : nullptr;
    // Buttons are numbered from 1; without a holder, or with faces at 0, none is wired.
    for (int i = 1; holder && i <= faces; ++i)
      nodebits::onTap(holder->getChildByName("Button_" + std::to_string(i)), [box, i] {
        // The face goes in as its number in brackets at the end of the text: "hi" and button 3
        // give "hi[3]".
        if (box) box->setText(box->getText() + "[" + std::to_string(i) + "]");
      });
  }
  if (box) {
    box->setInputMode(engine::ui::EditBox::InputMode::SingleLine);
    box->setReturnType(engine::ui::EditBox::KeyboardReturnType::Send);
    box->addEventListener([send](const std::string& event, engine::ui::EditBox*) {
      if (event == "return" && send) send();
    });
  }
  return box;
}

void showFaces(engine::Node& view, bool on) { show(bound(view, "facePanel"), on); }

void fadeButton(engine::Node* bt, bool in, float seconds) {
  if (!bt) return;
  // A fade-out still running would end in Hide and take away a button that was just faded in.
  bt->stopAllActions();
  if (in) {
    bt->setVisible(true);
    bt->setOpacity(0);
    bt->runAction(engine::EaseAction::create(engine::FadeIn::create(seconds), engine::Ease::CubicOut));
  } else {
    // Hide comes last, because a node at opacity 0 still counts as visible.
    bt->runAction(engine::Sequence::create(
        {engine::EaseAction::create(engine::FadeOut::create(seconds), engine::Ease::CubicIn), engine::Hide::create()}));
  }
}

void placeNewestLast(engine::Node& view, engine::Node* holder, engine::ui::TableView& list,
                     std::function<void()> scrolled) {
  list.setDirection(engine::ui::ScrollView::Direction::Vertical);
  list.setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::BottomUp);
  (holder ? holder : &view)->addChild(&list);
  if (engine::Node* toBottom = bound(view, "scrollToBottom")) {
    toBottom->setVisible(false);
    // The list and its button go with the view.
    nodebits::onTap(toBottom, [&list] { list.setContentOffset(list.maxContainerOffset(), true); });
  }
  list.addEventListener([scrolled = std::move(scrolled)](engine::ui::ScrollView*, engine::ui::ScrollView::EventType) {
    if (scrolled) scrolled();
  });
}

bool awayFromNewest(const engine::ui::TableView& list) {
  // The margin of 1 absorbs small remainders: with a maximum of 0, an offset of -0.5 still counts
  // as at the newest, and -40 does not.
  return list.getContentOffset().y < list.maxContainerOffset().y - 1;
}

void NewestButton::follow(engine::Node& view, const engine::ui::TableView& list) {
  const bool due = awayFromNewest(list);
  // Without this check, repeated calls during a scroll would restart the fade each time.
  if (due == due_) return;
  due_ = due;
  fadeButton(bound(view, "scrollToBottom"), due, kFadeTime);
}

}  // namespace app::chatinput
