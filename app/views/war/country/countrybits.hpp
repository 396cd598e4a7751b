#pragma once
// What the nation tabs share: the running app for their class dots and the
// cost tooltip of an area.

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

// The point of an area a cost tooltip starts from.
inline constexpr float kHintOffset = 50;
// The cost tooltip of one of that kind (type, param, amount 1) at
// (kHintOffset, 0) of the area, on the side the area's size leaves.
void costHintAt(app::MyApp& app, engine::Node* area, double type, double param);

}  // namespace war::country
