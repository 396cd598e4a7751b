#pragma once
// An emitter as the particle designer's plist file describes it: an XML
// property list with one dict of keys ("maxParticles", "angle", ...).

#include <string>
#include <string_view>

#include "engine/geometry.hpp"
#include "engine/render/image.hpp"

namespace engine::particles {

struct ColourF {
  float r = 1, g = 1, b = 1, a = 1;
};

struct EmitterConfig {
  enum class Type { Gravity, Radial };
  Type type = Type::Gravity;
  int maxParticles = 0;
  float duration = -1;  // seconds of emission; negative: for ever
  float lifespan = 1, lifespanVariance = 0;
  float angle = 0, angleVariance = 0;  // degrees, counter-clockwise from +x
  float speed = 0, speedVariance = 0;
  Vec2 sourcePositionVariance;
  // Gravity mode.
  Vec2 gravity;
  float radialAcceleration = 0, radialAccelVariance = 0;
  float tangentialAcceleration = 0, tangentialAccelVariance = 0;
  // Radial mode: from maxRadius towards minRadius, turning rotatePerSecond.
  float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;
  ColourF startColour, startColourVariance{0, 0, 0, 0}, finishColour, finishColourVariance{0, 0, 0, 0};
  float startSize = 1, startSizeVariance = 0;
  float finishSize = -1, finishSizeVariance = 0;  // negative: the start size
  float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;  // degrees, clockwise
  int blendSource = 770, blendDestination = 771;                                                 // GL blend factors
  std::string textureFileName;
  std::string textureImageData;  // base64 of a (gzipped) PNG; may be empty
  // Particles per second: "emissionRate" when given, else maxParticles / lifespan.
  float emissionRate = 0;
};

// Reads the plist text; fileName names it in errors. False with error set
// on bad input.
bool parseEmitterPlist(std::string_view text, const std::string& fileName, EmitterConfig& out, std::string& error);

// The picture embedded in "textureImageData". False with error set when it
// does not decode.
bool decodeEmbeddedTexture(const std::string& base64, const std::string& fileName, render::Image& out,
                           std::string& error);

// Our own small emitter (also shipped as res/particles/sparkle.plist).
const char* builtinEmitterPlist();

}  // namespace engine::particles
