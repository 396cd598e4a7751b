#pragma once
// A particle system node: emits, moves and draws (one quad each) the
// particles of an emitter, from a seeded generator of its own, so the same
// seed and the same steps give the same particles.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/random.hpp"
#include "engine/particles/emitter_config.hpp"
#include "engine/render/scene_nodes.hpp"

namespace engine::particles {

// Free: particles stay where they were emitted in the world; Relative:
// they move with the emitter's parent; Grouped: with the emitter itself.
enum class PositionType { Free, Relative, Grouped };

struct Particle {
  Vec2 pos;    // from the emission point
  Vec2 start;  // the emitter's place at emission, in the reference space
  ColourF colour, deltaColour;
  float size = 0, deltaSize = 0;
  float rotation = 0, deltaRotation = 0;
  float life = 0;
  // Gravity mode.
  Vec2 dir;
  float radialAccel = 0, tangentialAccel = 0;
  // Radial mode.
  float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

class ParticleSystemNode : public render::CustomDrawNode {
 public:
  static constexpr std::uint64_t kDefaultSeed = 1;

  struct Made {
    core::Ref<ParticleSystemNode> node;  // null on failure
    std::string error;                   // names the file
    bool placeholder = false;
  };
  // From a plist file (through the file search paths). With placeholder art
  // on, a missing file gives our own emitter with a placeholder picture and
  // one info line per name; off, an error.
  static Made create(const std::string& plist);
  static core::Ref<ParticleSystemNode> createWithConfig(const EmitterConfig& config,
                                                        std::shared_ptr<render::Texture> texture);

  std::string_view typeName() const override { return "ParticleSystemNode"; }

  const EmitterConfig& config() const { return config_; }
  const std::shared_ptr<render::Texture>& getTexture() const { return texture_; }
  void setTexture(std::shared_ptr<render::Texture> texture) { texture_ = std::move(texture); }

  // Restarts the generator too.
  void setSeed(std::uint64_t seed);
  // From the beginning: no particles, emission on, the duration counted anew.
  void resetSystem();
  // Emission stops; the live particles play out.
  void stopSystem();
  bool isActive() const { return active_; }
  int getParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float getDuration() const { return config_.duration; }
  void setDuration(float seconds) { config_.duration = seconds; }
  PositionType getPositionType() const { return positionType_; }
  void setPositionType(PositionType type) { positionType_ = type; }
  // Removes itself from its parent once stopped and empty.
  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  render::BlendMode blendMode() const;

  // The frame calls it while the node runs and is not paused.
  void update(float dt);
  void draw(render::Renderer& renderer, const AffineTransform& world) override;
  // The quads draw() would submit.
  template <class Fn>
  void forEachQuad(const AffineTransform& world, Fn&& fn) const;

 private:
  ParticleSystemNode(const EmitterConfig& config, std::shared_ptr<render::Texture> texture);
  float random11() { return static_cast<float>(random_.nextDouble() * 2 - 1); }
  void emit(Vec2 reference);
  Vec2 reference() const;
  // Moves a particle's offset from its emission place into this node's space.
  void referenceShift(Vec2& now, float (&inverse)[4]) const;
  render::Quad quadOf(const Particle& p, Vec2 shift, const float (&inverse)[4], const AffineTransform& world,
                      Color3B tint, float opacity) const;

  EmitterConfig config_;
  std::shared_ptr<render::Texture> texture_;
  core::Random random_{kDefaultSeed};
  std::uint64_t seed_ = kDefaultSeed;
  std::vector<Particle> particles_;
  bool active_ = true;
  float elapsed_ = 0;
  float emitCounter_ = 0;
  PositionType positionType_ = PositionType::Free;
  bool autoRemove_ = false;
};

template <class Fn>
void ParticleSystemNode::forEachQuad(const AffineTransform& world, Fn&& fn) const {
  if (particles_.empty()) return;
  Vec2 now;
  float inverse[4];
  referenceShift(now, inverse);
  const Color3B tint = getDisplayedColor();
  const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
  for (const Particle& p : particles_) fn(quadOf(p, now, inverse, world, tint, opacity));
}

}  // namespace engine::particles
