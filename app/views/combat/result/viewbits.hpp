#pragma once
// The battle result screens' gain colour; their other node helpers are the
// view kit's (app/controls/component/nodebits.hpp).

#include "engine/node.hpp"

namespace combatresult::viewbits {

void green(engine::Node* n, bool on);  // green when on, else red

}  // namespace combatresult::viewbits

namespace app {
class MyApp;
}
