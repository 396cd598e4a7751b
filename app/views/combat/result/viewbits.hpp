#pragma once
// Bound nodes that may be missing, and texts, colours and grey that take
// null, for the battle result screens.

#include <functional>
#include <string>
#include <string_view>

#include "app/controls/component/nodebits.hpp"
#include "engine/node.hpp"

namespace combatresult::viewbits {

engine::Node* at(engine::Node& view, std::string_view name);
engine::Node* at(engine::Node& view, std::string_view name, double index);
using app::nodebits::grey;
using app::nodebits::setColour;
using app::nodebits::setText;
using app::nodebits::show;
void green(engine::Node* n, bool on);  // green when on, else red
void onClick(engine::Node* n, std::function<void()> fn);

}  // namespace combatresult::viewbits

namespace app {
class MyApp;
}
