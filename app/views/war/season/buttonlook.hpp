#pragma once
// A season page's button drawn dim: our buttons are a coloured plate under
// a title, which the kit's disabled look leaves as it is, so the plate
// takes a grey colour while the button is dim.

#include "app/controls/component/nodebits.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"

namespace warseason {

inline void dimButton(engine::ui::Button* bt, bool dim, engine::Color3B colour) {
  if (!bt) return;
  app::nodebits::setGrey(bt, dim);
  if (auto* plate = dynamic_cast<engine::ui::Layout*>(bt->getChildByName("plate")))
    plate->setBackGroundColor(dim ? engine::Color3B{96, 96, 100} : colour);
}

}  // namespace warseason
