#pragma once
// Bound nodes that may be missing, and texts, colours and grey that take
// null, for the battle result screens.

#include <functional>
#include <string>
#include <string_view>

#include "engine/node.hpp"

namespace combatresult::viewbits {

engine::Node* at(engine::Node& view, std::string_view name);
engine::Node* at(engine::Node& view, std::string_view name, double index);
void show(engine::Node* n, bool on);
void setText(engine::Node* n, const std::string& text);
void setColour(engine::Node* n, unsigned char r, unsigned char g, unsigned char b);
void green(engine::Node* n, bool on);  // green when on, else red
void grey(engine::Node* n, bool on);
void onClick(engine::Node* n, std::function<void()> fn);

}  // namespace combatresult::viewbits

namespace app {
class MyApp;
}

namespace combatresult::viewbits {
// A manager of that class under the key, or null when none is registered.
template <class T, class App>
T* managerOf(App& app, std::string_view key) {
  auto m = app.optionalManager(key);
  return dynamic_cast<T*>(m.get());
}
}  // namespace combatresult::viewbits
