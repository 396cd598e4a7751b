#pragma once
// The base of every war-map option ring: the opening and closing animation
// (the container and background fade, the buttons jump in one after the
// other with style 1 or drop out, the last first, with style 0) and the
// close that removes the ring once its last button is out.

#include <functional>
#include <vector>

#include "engine/geometry.hpp"
#include "packages/mvc/viewbase.hpp"

namespace campaignmap {

class OptionRing : public app::ViewBase {
 public:
  using ViewBase::ViewBase;

  // Style 1 plays the opening, 0 the closing; callBack runs at the end of
  // each button's closing.
  void playStyleAnimation(std::function<void()> callBack = {});
  // Closes and then removes the ring; a ring without buttons goes at once.
  void doClose();

  int style = 0;
  // The shown buttons in order, and where each one rests.
  std::vector<engine::Node*> shown;
  std::vector<engine::Vec2> places;

 protected:
  // Call from onCreate: a cleaned-up ring is never removed again.
  void watchCleanup();

 private:
  bool removing_ = false;
};

}  // namespace campaignmap
