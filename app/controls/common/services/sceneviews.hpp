#pragma once
// Views opened by name over the running scene, for models whose answer is a
// whole view (the lack-of-money popup, the purchase dialog, an event page):
// the view is created with the running scene as its parent, ahead of the
// caller's arguments, and opens itself there.

#include <string_view>

#include "core/value.hpp"

namespace app {

class SceneViews {
 public:
  static constexpr const char* kServiceName = "scene views";
  virtual ~SceneViews() = default;

  // False when nothing could show: no running scene, or the view failed.
  virtual bool open(std::string_view name, core::Args viewArgs = {}) = 0;
};

}  // namespace app
