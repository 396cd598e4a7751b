/*
 * Keeps one live pose over shared, read-only skeleton data. The constructor sizes bones and slots
 * to the data, resets them to the setup pose and computes the matrices once; after that a caller
 * changes local values and runs updateWorldTransform to bring the matrices up to date. Bones and
 * slots keep the data's indices, so entry i here belongs to entry i there.
 */
#include "engine/skeleton/skeleton.hpp"

#include <cmath>
#include <numeric>

namespace engine::skeleton {

namespace {
constexpr float kDegrees = 3.14159265358979323846f / 180.0f;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  slots_.resize(data_->slots.size());
  setToSetupPose();
  updateWorldTransform();
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& d = data_->bones[i];
    Bone& b = bones_[i];
    b.parent = d.parent;
    b.x = d.x;
    b.y = d.y;
    b.rotation = d.rotation;
    b.scaleX = d.scaleX;
    b.scaleY = d.scaleY;
    b.shearX = d.shearX;
    b.shearY = d.shearY;
  }
}

void Skeleton::setSlotsToSetupPose() {
  drawOrder_.resize(slots_.size());
  std::iota(drawOrder_.begin(), drawOrder_.end(), 0);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const SlotData& d = data_->slots[i];
    slots_[i].colour = d.colour;
    slots_[i].attachment = d.setupAttachment;
  }
}

// A non-empty name that the skins lack also empties the slot, since found is then -1; only a bad
// slot index leaves the slot as it was.
bool Skeleton::setAttachment(int slot, std::string_view name) {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return false;
  if (name.empty()) {
    slots_[static_cast<std::size_t>(slot)].attachment = -1;
    return true;
  }
  const int found = data_->findAttachment(slot, name);
  slots_[static_cast<std::size_t>(slot)].attachment = found;
  return found >= 0;
}

// One forward pass is enough because a parent has a lower index than its children, which the JSON
// reader enforces; a child placed first would use the parent's matrix from the pass before.
void Skeleton::updateWorldTransform() {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    Bone& b = bones_[i];
    const float rx = (b.rotation + b.shearX) * kDegrees, ry = (b.rotation + 90 + b.shearY) * kDegrees;
    const float la = std::cos(rx) * b.scaleX, lb = std::cos(ry) * b.scaleY;
    const float lc = std::sin(rx) * b.scaleX, ld = std::sin(ry) * b.scaleY;
    if (b.parent < 0) {
      b.a = la;
      b.b = lb;
      b.c = lc;
      b.d = ld;
      b.worldX = b.x;
      b.worldY = b.y;
      continue;
    }
    const Bone& p = bones_[static_cast<std::size_t>(b.parent)];
    b.worldX = p.a * b.x + p.b * b.y + p.worldX;
    b.worldY = p.c * b.x + p.d * b.y + p.worldY;
    // The mode alters only the axes the child inherits; its origin, computed above, uses the
    // parent's full matrix in every mode.
    float pa = p.a, pb = p.b, pc = p.c, pd = p.d;
    switch (data_->bones[i].transform) {
      case TransformMode::Normal: break;
      case TransformMode::OnlyTranslation: pa = 1, pb = 0, pc = 0, pd = 1; break;
      case TransformMode::NoRotationOrReflection: {
        // Keep the parent's scale along its axes, drop its turn and mirror.
        const float sx = std::sqrt(pa * pa + pc * pc);
        const float det = std::fabs(pa * pd - pb * pc);
        // A parent turned 90 degrees with scales 2 and 3 has a 0, b -3, c 2, d 0, so sx is 2, det
        // is 6 and the child sees plain scales 2 and 3.
        pa = sx, pb = 0, pc = 0, pd = sx > 1e-6f ? det / sx : 0;
        break;
      }
      case TransformMode::NoScale:
      case TransformMode::NoScaleOrReflection: {
        const float r = std::atan2(pc, pa);
        const float cs = std::cos(r), sn = std::sin(r);
        // A negative determinant means the parent mirrors; NoScale keeps that by flipping the y
        // axis.
        const bool mirrored = data_->bones[i].transform == TransformMode::NoScale && pa * pd - pb * pc < 0;
        pa = cs, pc = sn;
        pb = mirrored ? sn : -sn;
        pd = mirrored ? -cs : cs;
        break;
      }
    }
    b.a = pa * la + pb * lc;
    b.b = pa * lb + pb * ld;
    b.c = pc * la + pd * lc;
    b.d = pc * lb + pd * ld;
  }
}

std::optional<Vec2> Skeleton::boneWorldPosition(std::string_view name) const {
  const int i = data_->findBone(name);
  if (i < 0) return std::nullopt;
  const Bone& b = bones_[static_cast<std::size_t>(i)];
  return Vec2(b.worldX, b.worldY);
}

}  // namespace engine::skeleton
