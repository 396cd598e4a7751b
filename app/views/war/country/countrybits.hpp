#pragma once
// What the nation tabs share: the running app for their class dots, a
// fief's minimap mark and the cost tooltip of an area.

namespace app {
class MyApp;
}
namespace engine {
class Node;
}

namespace war::country {

// The running app, for what is asked without a view (the class dots); null
// without one.
app::MyApp* runningApp();

// The city's mark on the war minimap: the country's marked city as
// "#campaign/dacheng9.png" while the country holds it (else
// "#campaign/dacheng8.png"), any other big city as "#campaign/dacheng8.png",
// a small city as "#campaign/xiaocheng.png". The minimap's own setter, with
// its marks by city level, is not in this build.
void setMiniCityIcon(app::MyApp& app, engine::Node* node, double cityId);

// The point of an area a cost tooltip starts from.
inline constexpr float kHintOffset = 50;
// The cost tooltip of one of that kind (type, param, amount 1) at
// (kHintOffset, 0) of the area, on the side the area's size leaves.
void costHintAt(app::MyApp& app, engine::Node* area, double type, double param);

}  // namespace war::country
