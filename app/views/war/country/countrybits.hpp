#pragma once
// What the nation tabs share: a fief's minimap mark.

namespace app {
class MyApp;
}
namespace engine {
class Node;
}

namespace war::country {

// The city's mark on the war minimap: the country's marked city as
// "#campaign/dacheng9.png" while the country holds it (else
// "#campaign/dacheng8.png"), any other big city as "#campaign/dacheng8.png",
// a small city as "#campaign/xiaocheng.png". The minimap's own setter, with
// its marks by city level, is not in this build.
void setMiniCityIcon(app::MyApp& app, engine::Node* node, double cityId);

}  // namespace war::country
