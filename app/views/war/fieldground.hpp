#pragma once
// The ground of both inner battle fields: the sideways camera over the
// view's field root (ndRoot), from the back of one queue to the other
// (the last place markers), and the 1024-wide ground tiles outside the wall
// (ndOutBg) and inside it (ndInBg) laid over what the screen shows at each
// camera move, from pooled tile nodes.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/component/worldmapviewutil.hpp"
#include "core/object.hpp"
#include "engine/node.hpp"

namespace war {

class FieldGround {
 public:
  // On the bound field of view; wall: the city has one (tiles inside too).
  // The camera's first placement lays the ground once.
  void build(engine::Node& view, bool wall);
  // None without the root or the place markers.
  app::WorldMapViewUtil* camera() const { return camera_.get(); }
  // The tiles shown in a holder ("ndOutBg", "ndInBg").
  int shownTiles(const std::string& holder) const;

 private:
  void update();

  engine::Node* view_ = nullptr;
  bool wall_ = false;
  std::map<std::string, std::vector<core::Ref<engine::Node>>> tiles_;  // by holder
  std::unique_ptr<app::WorldMapViewUtil> camera_;
};

}  // namespace war
