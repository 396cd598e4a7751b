/*
 * Paints a node green or red for a yes-or-no state, such as whether a price can be paid.
 */
#include "app/views/combat/result/viewbits.hpp"

#include "app/controls/component/nodebits.hpp"

namespace combatresult::viewbits {

void green(engine::Node* n, bool on) {
  if (on) {
    app::nodebits::setColour(n, 0x28, 0xEE, 0x28);
  } else {
    app::nodebits::setColour(n, 0xFF, 0x00, 0x00);
  }
}

}  // namespace combatresult::viewbits
