#pragma once
// Entering a scene by its view name through the scene stack ("city.uicity").

#include <string_view>

#include "core/value.hpp"

namespace app {

class SceneEntry {
 public:
  static constexpr const char* kServiceName = "scene entry";
  virtual ~SceneEntry() = default;

  virtual core::Value enterScene(std::string_view name, core::Args sceneArgs = {}) = 0;
};

}  // namespace app
