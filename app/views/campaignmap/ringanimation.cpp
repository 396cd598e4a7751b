/*
 * Plays the opening and closing of an option ring and takes the ring off the map afterwards. Both
 * directions run over the same shown buttons and rest places, chosen by style; doClose sets style
 * to 0, plays the closing and removes the ring from its callback. The removing_ flag is shared
 * with the cleanup handler, so the ring is removed once at most by that callback.
 */
#include "app/views/campaignmap/ringanimation.hpp"

#include "app/controls/component/nodebits.hpp"
#include "engine/action.hpp"
#include "engine/ui/widget.hpp"

namespace campaignmap {

using namespace app::nodebits;

namespace {
// Durations are written as frame counts at 60 a second, so 14 frames are about 0.23 s.
constexpr float kFrame = 1.0f / 60;

// Running actions are stopped first, or a closing fade still under way would pull against this
// one.
void fadeIn(engine::Node* n) {
  if (!n) return;
  n->stopAllActions();
  n->setOpacity(0);
  n->runAction(engine::FadeTo::create(14 * kFrame, 255));
}

void fadeOut(engine::Node* n) {
  if (!n) return;
  n->stopAllActions();
  n->setOpacity(255);
  n->runAction(engine::FadeTo::create(14 * kFrame, 0));
}
}  // namespace

void OptionRing::playStyleAnimation(std::function<void()> callBack) {
  engine::Node& ring = *this;
  const std::vector<engine::Node*>& buttons = shown;
  const std::size_t n = buttons.size();
  if (style == 1) {
    fadeIn(bound(ring, "optContainer"));
    fadeIn(bound(ring, "optBtBg"));
    for (std::size_t k = 0; k < n; ++k) {
      engine::Node* bt = buttons[k];
      // A button without a stored place rests where it stands now.
      const engine::Vec2 at = k < places.size() ? places[k] : buttons[k]->getPosition();
      bt->stopAllActions();
      bt->setOpacity(0);
      if (auto* w = dynamic_cast<engine::ui::Widget*>(bt)) w->setEnabled(true);
      // Button k starts 2k frames late, so the third waits 4 frames. It is put 13 units up, moves
      // to 20 below its place in 6 frames and back in 2; the last 5 frames match the 13 of the
      // fade.
      bt->runAction(engine::Sequence::create(
          {engine::Show::create(), engine::DelayTime::create(2 * kFrame * static_cast<float>(k)),
           engine::Spawn::create(
               {engine::FadeTo::create(13 * kFrame, 255),
                engine::Sequence::create({engine::Place::create(at + engine::Vec2(0, 13)),
                                          engine::MoveTo::create(6 * kFrame, at + engine::Vec2(0, -20)),
                                          engine::MoveTo::create(2 * kFrame, at),
                                          engine::DelayTime::create(5 * kFrame)})})}));
    }
    return;
  }
  fadeOut(bound(ring, "optContainer"));
  fadeOut(bound(ring, "optBtBg"));
  for (std::size_t k = 0; k < n; ++k) {
    engine::Node* bt = buttons[k];
    const engine::Vec2 at = k < places.size() ? places[k] : buttons[k]->getPosition();
    bt->stopAllActions();
    bt->setOpacity(255);
    // A button on its way out must not be pressed; the opening enables it again.
    if (auto* w = dynamic_cast<engine::ui::Widget*>(bt)) w->setEnabled(false);
    // The delay runs backwards: of four buttons the last waits 0 frames and the first 3.
    std::vector<engine::ActionRef> steps{
        engine::DelayTime::create(kFrame * static_cast<float>(n - 1 - k)),
        engine::Spawn::create({engine::FadeTo::create(8 * kFrame, 0),
                               engine::Sequence::create({engine::MoveTo::create(3 * kFrame, at + engine::Vec2(0, -10)),
                                                         engine::MoveTo::create(1 * kFrame, at + engine::Vec2(0, -20)),
                                                         engine::MoveTo::create(4 * kFrame, at)})}),
        engine::Hide::create()};
    if (callBack) steps.push_back(engine::CallFunc::create(callBack));
    bt->runAction(engine::Sequence::create(std::move(steps)));
  }
}

void OptionRing::watchCleanup() {
  addHandler(engine::Node::Event::Cleanup, [this] { removing_ = true; });
}

void OptionRing::doClose() {
  style = 0;
  if (shown.empty()) {
    // Nothing to play: gone at once, so no ring stays behind.
    removeFromParent(true);
    return;
  }
  playStyleAnimation([this] {
    // Each button calls this when it is out, but the ring may be removed only once, so the first
    // call sets the flag and the others return.
    if (removing_) return;
    removing_ = true;
    // Leaving the parent may drop the last reference, so this one keeps the ring alive until the
    // call has ended.
    core::Ref<engine::Node> keep(this);
    removeFromParent(true);
  });
}

}  // namespace campaignmap
