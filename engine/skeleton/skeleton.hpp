#pragma once
// One posed skeleton: the bones' local values and world transforms, the
// slots' colours and attachments and the draw order. "World" is the
// skeleton's own space (the node's), y up.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/geometry.hpp"
#include "engine/skeleton/skeleton_data.hpp"

namespace engine::skeleton {

struct Bone {
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  // World transform: (wx, wy) = (a x + b y + worldX, c x + d y + worldY).
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
};

struct Slot {
  Colour colour;
  int attachment = -1;  // in SkeletonData::attachments, -1 for none
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  std::vector<int>& drawOrder() { return drawOrder_; }
  const std::vector<int>& drawOrder() const { return drawOrder_; }

  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  // Sets a slot's attachment by name (empty: none); false when the skins
  // have no such attachment for the slot.
  bool setAttachment(int slot, std::string_view name);
  void updateWorldTransform();

  int findBone(std::string_view name) const { return data_->findBone(name); }
  // The bone's origin in the skeleton's space, from the last world update.
  std::optional<Vec2> boneWorldPosition(std::string_view name) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<int> drawOrder_;
};

}  // namespace engine::skeleton
