/*
 * Turns an emitter description into a node that emits, ages, moves and draws textured particles.
 * create() reads a plist, looks for its picture (a file beside it, then the embedded one) and
 * hands both to the constructor. On its Enter event the node schedules update(), which ages and
 * moves the live particles and then calls emit() for new ones. Drawing changes no particle:
 * referenceShift() works out how far the emitter has moved since emission, and quadOf() builds a
 * quad from that. All random values come from random_, so the order of draws in emit() decides
 * what a seed produces.
 */
#include "engine/particles/particle_system_node.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/log.hpp"
#include "engine/assets/placeholder.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/sprite.hpp"

namespace engine::particles {

namespace {

// Radians per degree: config angles are multiplied by this before they reach cos and sin.
constexpr float kDegrees = 3.14159265358979323846f / 180.0f;

std::set<std::string>& reportedPlaceholders() {
  static std::set<std::string> names;
  return names;
}

// Decoded embedded pictures by plist name: a file made again and again
// (timed effects) decodes once.
std::map<std::string, std::shared_ptr<render::Texture>>& embeddedTextures() {
  // The key is the plist name and not the content, so the first picture decoded under a name is
  // kept until the process ends.
  static std::map<std::string, std::shared_ptr<render::Texture>> textures;
  return textures;
}

// The placeholder picture of a plist, drawn once per name for the same reason.
std::shared_ptr<render::Texture> placeholderPicture(const std::string& plist, std::string& error) {
  static std::map<std::string, std::shared_ptr<render::Texture>> textures;
  // Only successes are stored, so a name whose texture could not be made is tried again on the
  // next call.
  if (auto it = textures.find(plist); it != textures.end()) return it->second;
  auto made = render::Texture::deferred(assets::placeholderImage(plist, 32, 32));
  if (!made.texture) {
    error = plist + ": " + made.error;
    return nullptr;
  }
  assets::markMissingFile(made.texture, plist);
  textures.emplace(plist, made.texture);
  return made.texture;
}

// Our own emitter, read once.
bool builtinConfig(EmitterConfig& out, std::string& error) {
  static EmitterConfig config;
  static std::string failure;
  // The static initialiser runs the parse once, even when it fails; later calls reuse config or
  // failure. Both must be declared above it, since the parse writes into them.
  static const bool read = parseEmitterPlist(builtinEmitterPlist(), "built-in emitter", config, failure);
  if (!read) {
    error = failure;
    return false;
  }
  out = config;
  return true;
}

}  // namespace

ParticleSystemNode::Made ParticleSystemNode::create(const std::string& plist) {
  auto text = FileUtils::instance().getStringFromFile(plist);
  EmitterConfig config;
  std::string error;
  if (!text) {
    // Without placeholder art a missing plist is an error; with it, the built-in emitter plays
    // under the missing file's name.
    if (!assets::placeholderArt()) return {nullptr, "particle file not found: " + plist, false};
    if (!builtinConfig(config, error)) return {nullptr, error, false};
    auto texture = placeholderPicture(plist, error);
    if (!texture) return {nullptr, error, false};
    // insert().second is true only the first time a name goes in, which keeps the log to one line
    // however often the effect is created.
    if (reportedPlaceholders().insert(plist).second)
      core::printInfo("particle file %s is missing: a placeholder stands in", plist.c_str());
    return {createWithConfig(config, texture), "", true};
  }
  if (!parseEmitterPlist(*text, plist, config, error)) return {nullptr, error, false};

  auto& textures = assets::TextureCache::instance();
  // The picture name is resolved against the plist's own folder. It stays empty when the plist
  // names none, and the steps below test for that.
  const std::string picture = config.textureFileName.empty() ? "" : folderOf(plist) + config.textureFileName;
  const bool pictureThere = !picture.empty() && FileUtils::instance().isFileExist(picture);
  // A picture file on disk wins over the embedded data, which is decoded only when the file is
  // absent.
  if (!pictureThere && !config.textureImageData.empty()) {
    // operator[] inserts a null entry for a new name. The failed-decode paths below erase it
    // again, so that the map keeps no empty slot for them.
    auto& cached = embeddedTextures()[plist];
    if (!cached) {
      render::Image image;
      if (decodeEmbeddedTexture(config.textureImageData, plist, image, error)) {
        auto made = render::Texture::deferred(std::move(image));
        if (!made.texture) return {nullptr, plist + ": " + made.error, false};
        cached = made.texture;
      } else if (!assets::placeholderArt()) {
        embeddedTextures().erase(plist);
        return {nullptr, error, false};
      }
    }
    if (cached) return {createWithConfig(config, cached), "", false};
    // The decode failed but placeholder art is on: drop the empty slot and go on as if nothing
    // were embedded.
    embeddedTextures().erase(plist);
  }
  if (picture.empty()) {
    if (!assets::placeholderArt()) return {nullptr, plist + ": no \"textureFileName\"", false};
    auto texture = placeholderPicture(plist, error);
    if (!texture) return {nullptr, error, false};
    return {createWithConfig(config, texture), "", true};
  }
  // The texture cache gives a placeholder for a missing picture when that is on.
  assets::LoadedTexture t = textures.addImage(picture);
  if (!t.texture) return {nullptr, t.error.empty() ? "particle picture not found: " + picture : t.error, false};
  return {createWithConfig(config, t.texture), "", t.placeholder};
}

core::Ref<ParticleSystemNode> ParticleSystemNode::createWithConfig(const EmitterConfig& config,
                                                                   std::shared_ptr<render::Texture> texture) {
  return core::Ref<ParticleSystemNode>(new ParticleSystemNode(config, std::move(texture)));
}

ParticleSystemNode::ParticleSystemNode(const EmitterConfig& config, std::shared_ptr<render::Texture> texture)
    : config_(config), texture_(std::move(texture)) {
  // Only a first allocation, capped so that a huge maxParticles does not claim its memory up
  // front: 10000 reserves 4096 and the vector grows later if needed. The real limit is applied in
  // update().
  particles_.reserve(static_cast<std::size_t>(std::min(config_.maxParticles, 4096)));
  // Cleanup drops the update slot; entering again brings it back.
  addHandler(Event::Enter, [this] { scheduleUpdate([this](float dt) { update(dt); }); });
}

// The seed is kept as well, because resetSystem() seeds from it again. Live particles are
// untouched; only later draws change.
void ParticleSystemNode::setSeed(std::uint64_t seed) {
  seed_ = seed;
  random_.seed(seed);
}

void ParticleSystemNode::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
  // Seeding again makes every restart replay the same particles, given the same steps.
  random_.seed(seed_);
}

void ParticleSystemNode::stopSystem() {
  active_ = false;
  // Drops the fraction of a particle still owed. Only resetSystem() turns emission back on.
  emitCounter_ = 0;
}

render::BlendMode ParticleSystemNode::blendMode() const {
  constexpr int kOne = 1, kSrcAlpha = 770, kOneMinusSrcAlpha = 771;
  // The destination is tested first, so a destination of 1 is additive whatever the source. Then
  // 1/771 is premultiplied, and any other pair, such as the default 770/771, is normal blending.
  if (config_.blendDestination == kOne) return render::BlendMode::Additive;
  if (config_.blendSource == kOne && config_.blendDestination == kOneMinusSrcAlpha)
    return render::BlendMode::Premultiplied;
  (void)kSrcAlpha;
  return render::BlendMode::Normal;
}

// The emitter's present place in the space its particles are tied to: the world for Free, the
// parent for Relative. Grouped gives zero at emission and at drawing alike, so the shift cancels
// out.
Vec2 ParticleSystemNode::reference() const {
  switch (positionType_) {
    case PositionType::Free: return getNodeToWorldTransform().apply(Vec2(0, 0));
    case PositionType::Relative: return getPosition();
    case PositionType::Grouped: break;
  }
  return {};
}

// Gives the present reference and the inverse of the linear part (no translation) of the node's
// transform. With scale 2, a = d = 2 and det = 4, so inverse[0] is 0.5: an emitter that moved 10
// to the right shifts its old particles by -5 locally, which the world transform scales back to
// -10.
void ParticleSystemNode::referenceShift(Vec2& now, float (&inverse)[4]) const {
  now = reference();
  inverse[0] = 1, inverse[1] = 0, inverse[2] = 0, inverse[3] = 1;
  if (positionType_ == PositionType::Grouped) return;
  const AffineTransform t =
      positionType_ == PositionType::Free ? getNodeToWorldTransform() : getNodeToParentTransform();
  const float det = t.a * t.d - t.b * t.c;
  // A node scaled to nothing has no inverse; the identity set above stays and the division by zero
  // is avoided.
  if (std::fabs(det) < 1e-12f) return;
  inverse[0] = t.d / det;
  inverse[1] = -t.b / det;
  inverse[2] = -t.c / det;
  inverse[3] = t.a / det;
}

// Draws one particle from the config, each value being base plus variance times a number from -1
// to 1. The rates of change are (end - start) / life, so values arrive at their end just as the
// particle dies. Adding or moving a random11() call changes what every seed gives.
void ParticleSystemNode::emit(Vec2 ref) {
  const EmitterConfig& c = config_;
  Particle p;
  p.life = std::max(0.0f, c.lifespan + c.lifespanVariance * random11());
  // A particle with no life is not added, which also keeps the divisions by p.life below from
  // dividing by zero.
  if (p.life <= 0) return;
  p.start = ref;
  // Braces evaluate left to right, so x is drawn before y; the colour channels below depend on the
  // same rule.
  p.pos = {c.sourcePositionVariance.x * random11(), c.sourcePositionVariance.y * random11()};
  auto colour = [&](const ColourF& base, const ColourF& var) {
    return ColourF{
        std::clamp(base.r + var.r * random11(), 0.0f, 1.0f), std::clamp(base.g + var.g * random11(), 0.0f, 1.0f),
        std::clamp(base.b + var.b * random11(), 0.0f, 1.0f), std::clamp(base.a + var.a * random11(), 0.0f, 1.0f)};
  };
  const ColourF start = colour(c.startColour, c.startColourVariance);
  const ColourF end = colour(c.finishColour, c.finishColourVariance);
  p.colour = start;
  p.deltaColour = {(end.r - start.r) / p.life, (end.g - start.g) / p.life, (end.b - start.b) / p.life,
                   (end.a - start.a) / p.life};
  p.size = std::max(0.0f, c.startSize + c.startSizeVariance * random11());
  // A negative finishSize leaves deltaSize at 0, so the particle keeps its start size.
  if (c.finishSize >= 0) {
    const float endSize = std::max(0.0f, c.finishSize + c.finishSizeVariance * random11());
    p.deltaSize = (endSize - p.size) / p.life;
  }
  p.rotation = c.rotationStart + c.rotationStartVariance * random11();
  const float endRotation = c.rotationEnd + c.rotationEndVariance * random11();
  p.deltaRotation = (endRotation - p.rotation) / p.life;
  const float angle = (c.angle + c.angleVariance * random11()) * kDegrees;
  if (c.type == EmitterConfig::Type::Gravity) {
    const float speed = c.speed + c.speedVariance * random11();
    p.dir = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.radialAccel = c.radialAcceleration + c.radialAccelVariance * random11();
    p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelVariance * random11();
  } else {
    p.radius = c.maxRadius + c.maxRadiusVariance * random11();
    const float endRadius = c.minRadius + c.minRadiusVariance * random11();
    p.deltaRadius = (endRadius - p.radius) / p.life;
    p.angle = angle;
    // Holds radians per second, in spite of the field's name: the config's degrees are converted
    // here and update() adds the result straight to p.angle.
    p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVariance * random11()) * kDegrees;
    // Radial particles sit on their circle, so this replaces the offset drawn above.
    p.pos = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
  }
  particles_.push_back(p);
}

void ParticleSystemNode::update(float dt) {
  // A NaN step would spread into every position and could not be undone, so a bad step counts as
  // no time at all.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  const bool radial = config_.type == EmitterConfig::Type::Radial;
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.life -= dt;
    if (p.life <= 0) {
      // The last particle fills the gap and i stays put, so the moved one is handled next. Removal
      // is cheap but does not keep the particles in order.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (radial) {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      p.pos = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
    } else {
      Vec2 radialDir;
      const float len = p.pos.length();
      // At the emission point itself there is no outward direction; radialDir stays zero and only
      // gravity acts.
      if (len > 0) radialDir = p.pos * (1.0f / len);
      const Vec2 tangential(-radialDir.y, radialDir.x);
      const Vec2 accel = radialDir * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
      // The velocity is updated before the position, so this step's acceleration already moves the
      // particle.
      p.dir = p.dir + accel * dt;
      p.pos = p.pos + p.dir * dt;
    }
    p.colour.r += p.deltaColour.r * dt;
    p.colour.g += p.deltaColour.g * dt;
    p.colour.b += p.deltaColour.b * dt;
    p.colour.a += p.deltaColour.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
  if (active_) {
    if (config_.emissionRate > 0) {
      // Fractions carry over between frames: at 50 per second a step of 0.05 adds 2.5, so 2 are
      // due and 0.5 waits.
      emitCounter_ += dt * config_.emissionRate;
      // What does not fit is dropped, not saved up: a long frame must not
      // loop over millions of would-be particles.
      const float due = std::floor(emitCounter_);
      emitCounter_ -= due;
      // An infinite counter minus its own floor is NaN, which would stop emission for good.
      if (!std::isfinite(emitCounter_)) emitCounter_ = 0;
      const float room = static_cast<float>(config_.maxParticles) - static_cast<float>(particles_.size());
      // With a limit of 100, 98 alive and 5 due, 2 are emitted and 3 are lost.
      const int count = static_cast<int>(std::clamp(due, 0.0f, std::max(room, 0.0f)));
      const Vec2 ref = reference();
      for (int i = 0; i < count; ++i) emit(ref);
    }
    elapsed_ += dt;
    // Tested after emitting, so a duration of 0 still gives the first step's particles. A negative
    // duration never ends.
    if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
  }
  if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
    // The parent may hold the last reference; this one keeps the node alive until
    // removeFromParent() has returned.
    core::Ref<ParticleSystemNode> keep(this);
    removeFromParent();
  }
}

render::Quad ParticleSystemNode::quadOf(const Particle& p, Vec2 now, const float (&inv)[4],
                                        const AffineTransform& world, Color3B tint, float opacity) const {
  // How far the emission place lies from the present one, in the reference space; inv then brings
  // it into node space, because world is applied to the corners further down.
  const Vec2 d = p.start - now;
  const float cx = p.pos.x + inv[0] * d.x + inv[2] * d.y;
  const float cy = p.pos.y + inv[1] * d.x + inv[3] * d.y;
  const float half = p.size / 2;
  // Rotation is clockwise, as for nodes.
  const float r = -p.rotation * kDegrees;
  const float cs = std::cos(r), sn = std::sin(r);
  auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  const std::uint8_t cr = channel(p.colour.r * static_cast<float>(tint.r) / 255.0f);
  const std::uint8_t cg = channel(p.colour.g * static_cast<float>(tint.g) / 255.0f);
  const std::uint8_t cb = channel(p.colour.b * static_cast<float>(tint.b) / 255.0f);
  const std::uint8_t ca = channel(p.colour.a * opacity);
  // The premultiplied look wants the tint scaled by alpha as well.
  const bool premultiplied = blendMode() == render::BlendMode::Premultiplied;
  // With half alpha, ca is 128 and k about 0.502, so a channel of 200 is written as 100.
  const float k = premultiplied ? static_cast<float>(ca) / 255.0f : 1.0f;
  render::Quad q;
  // Each row is x, y, u, v, from bottom left to top right; v is 1 at the bottom edge unless the
  // texture is flipped.
  const float corners[4][4] = {{-half, -half, 0, 1}, {half, -half, 1, 1}, {-half, half, 0, 0}, {half, half, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    const float lx = cx + cs * corners[i][0] - sn * corners[i][1];
    const float ly = cy + sn * corners[i][0] + cs * corners[i][1];
    render::Vertex& v = q.v[i];
    v.x = world.a * lx + world.c * ly + world.tx;
    v.y = world.b * lx + world.d * ly + world.ty;
    v.u = corners[i][2];
    v.v = corners[i][3];
    if (texture_ && texture_->flipped()) v.v = 1 - v.v;
    v.r = static_cast<std::uint8_t>(std::lround(cr * k));
    v.g = static_cast<std::uint8_t>(std::lround(cg * k));
    v.b = static_cast<std::uint8_t>(std::lround(cb * k));
    v.a = ca;
  }
  return q;
}

void ParticleSystemNode::draw(render::Renderer& renderer, const AffineTransform& world) {
  if (!texture_) return;
  const render::Program& program = renderer.program(render::programs::kTextured);
  const render::BlendMode mode = blendMode();
  const render::Texture& texture = *texture_;
  forEachQuad(world, [&](const render::Quad& q) { renderer.submit(q, texture, program, mode); });
}

}  // namespace engine::particles
