#pragma once
// Views opened by name over the running scene, for models whose answer is a
// whole view (the lack-of-money popup, the purchase dialog, an event page):
// the view is created with the running scene as its parent, ahead of the
// caller's arguments, and opens itself there. Tooltips are created with the
// caller's arguments alone and shown beside a point of the screen.

#include <optional>
#include <string_view>

#include "core/value.hpp"
#include "engine/geometry.hpp"

namespace app {

class SceneViews {
 public:
  static constexpr const char* kServiceName = "scene views";
  virtual ~SceneViews() = default;

  // False when nothing could show: no running scene, or the view failed.
  virtual bool open(std::string_view name, core::Args viewArgs = {}) = 0;
  // A tooltip view beside the world point (x, y), on the side direction
  // names (DIRECTION: left 1, right 2, up 3, down 4) or, with none, on a
  // side it chooses; given the size of the area touched, it stands clear
  // of that area rather than of the bare point. False when nothing could
  // show.
  virtual bool showHint(std::string_view name, core::Args viewArgs, float x, float y, std::optional<int> direction,
                        std::optional<engine::Size> touched) = 0;
};

}  // namespace app
