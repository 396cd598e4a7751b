/*
 * Turns the property-list text of a particle emitter into an EmitterConfig, and decodes the
 * picture such a text can carry. The parser first gathers all key and value pairs into two maps,
 * then reads the keys it knows with a default for each, so their order in the text does not matter
 * and unknown keys are ignored. An embedded picture is only copied as text there;
 * decodeEmbeddedTexture takes it through base64 and optional gzip to PNG as a separate step. Both
 * report failure by returning false with a message that starts with the file name.
 */
#include "engine/particles/emitter_config.hpp"

#include <cmath>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>

#include "core/base64.hpp"
#include "core/inflate.hpp"

namespace engine::particles {

// A complete emitter in the form the parser reads; the pointer is to a literal and stays valid. It
// gives no emissionRate, so parsing derives 40 / 0.8, about 50 particles a second.
const char* builtinEmitterPlist() {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>emitterType</key><real>0</real>
	<key>maxParticles</key><real>40</real>
	<key>duration</key><real>-1</real>
	<key>particleLifespan</key><real>0.8</real>
	<key>particleLifespanVariance</key><real>0.3</real>
	<key>angle</key><real>90</real>
	<key>angleVariance</key><real>180</real>
	<key>speed</key><real>40</real>
	<key>speedVariance</key><real>15</real>
	<key>gravityx</key><real>0</real>
	<key>gravityy</key><real>-20</real>
	<key>radialAcceleration</key><real>0</real>
	<key>radialAccelVariance</key><real>0</real>
	<key>tangentialAcceleration</key><real>0</real>
	<key>tangentialAccelVariance</key><real>0</real>
	<key>sourcePositionVariancex</key><real>4</real>
	<key>sourcePositionVariancey</key><real>4</real>
	<key>startColorRed</key><real>1</real>
	<key>startColorGreen</key><real>0.9</real>
	<key>startColorBlue</key><real>0.5</real>
	<key>startColorAlpha</key><real>1</real>
	<key>startColorVarianceRed</key><real>0</real>
	<key>startColorVarianceGreen</key><real>0.1</real>
	<key>startColorVarianceBlue</key><real>0.1</real>
	<key>startColorVarianceAlpha</key><real>0</real>
	<key>finishColorRed</key><real>1</real>
	<key>finishColorGreen</key><real>0.6</real>
	<key>finishColorBlue</key><real>0.2</real>
	<key>finishColorAlpha</key><real>0</real>
	<key>finishColorVarianceRed</key><real>0</real>
	<key>finishColorVarianceGreen</key><real>0</real>
	<key>finishColorVarianceBlue</key><real>0</real>
	<key>finishColorVarianceAlpha</key><real>0</real>
	<key>startParticleSize</key><real>12</real>
	<key>startParticleSizeVariance</key><real>4</real>
	<key>finishParticleSize</key><real>2</real>
	<key>finishParticleSizeVariance</key><real>0</real>
	<key>rotationStart</key><real>0</real>
	<key>rotationStartVariance</key><real>0</real>
	<key>rotationEnd</key><real>180</real>
	<key>rotationEndVariance</key><real>0</real>
	<key>maxRadius</key><real>0</real>
	<key>maxRadiusVariance</key><real>0</real>
	<key>minRadius</key><real>0</real>
	<key>minRadiusVariance</key><real>0</real>
	<key>rotatePerSecond</key><real>0</real>
	<key>rotatePerSecondVariance</key><real>0</real>
	<key>blendFuncSource</key><integer>770</integer>
	<key>blendFuncDestination</key><integer>1</integer>
	<key>textureFileName</key><string>sparkle.png</string>
</dict>
</plist>
)";
}

namespace {

// Keys outside this range are typing mistakes or hostile; they would make
// the simulation run away.
constexpr double kLimit = 1e7;
// Much tighter than kLimit: a count of 200000 passes the general number check and is refused by
// this one.
constexpr int kMaxParticles = 100000;

// Values sorted by kind, with true and false stored among the numbers as 1 and 0. The transparent
// comparison lets a string_view be looked up without building a string.
struct Values {
  std::map<std::string, double, std::less<>> numbers;
  std::map<std::string, std::string, std::less<>> texts;

  // A key that is missing, or was given as text, yields the fallback.
  float get(std::string_view key, float fallback) const {
    auto it = numbers.find(key);
    return it == numbers.end() ? fallback : static_cast<float>(it->second);
  }
};

}  // namespace

// The output is reset first and filled step by step, so after a failure it may hold defaults or a
// partial configuration. On success the error string is left untouched.
bool parseEmitterPlist(std::string_view text, const std::string& fileName, EmitterConfig& out, std::string& error) {
  out = EmitterConfig{};
  auto fail = [&](const std::string& what) {
    error = fileName + ": " + what;
    return false;
  };
  // Must live through the loop below, which reads names and values as pointers into it.
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
  if (!parsed)
    return fail(std::string("bad XML: ") + parsed.description() + " at offset " + std::to_string(parsed.offset));
  // In pugixml a child of a missing node is a missing node, so a text without plist simply falls
  // through to the bare dict tried next.
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) dict = doc.child("dict");
  if (!dict) return fail("no <plist><dict>");

  Values v;
  // Each round handles one pair: the loop variable is moved on to the value at the end, and the
  // step then goes past it.
  for (pugi::xml_node key = dict.first_child(); key; key = key.next_sibling()) {
    // Only elements take part in the pairing; text between them is passed over.
    if (key.type() != pugi::node_element) continue;
    if (std::string_view(key.name()) != "key") return fail(std::string("<") + key.name() + "> where a <key> belongs");
    const std::string name = key.child_value();
    pugi::xml_node value = key.next_sibling();
    while (value && value.type() != pugi::node_element) value = value.next_sibling();
    if (!value) return fail("key \"" + name + "\" has no value");
    const std::string_view kind = value.name();
    if (kind == "real" || kind == "integer") {
      const char* s = value.child_value();
      char* end = nullptr;
      const double d = std::strtod(s, &end);
      while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
      // The whole text must be a number, apart from trailing blanks: "1.5 " passes, while "1.5x"
      // and an empty text do not. strtod also accepts "inf" and "nan", which the finite check
      // refuses, and 2e7 fails on the limit.
      if (end == s || (end && *end) || !std::isfinite(d) || std::fabs(d) > kLimit)
        return fail("key \"" + name + "\": bad number \"" + s + "\"");
      // A repeated key overwrites the earlier one, so the last value counts.
      v.numbers[name] = d;
    } else if (kind == "string") {
      v.texts[name] = value.child_value();
    } else if (kind == "true" || kind == "false") {
      v.numbers[name] = kind == "true" ? 1 : 0;
    }
    // Other values (dates, data, arrays) carry nothing an emitter uses.
    key = value;
  }
  // The only key without a default; the direct map access further down relies on this check.
  if (!v.numbers.count("maxParticles")) return fail("no \"maxParticles\"");

  EmitterConfig& c = out;
  // Only exactly 0 or 1 is accepted, so 0.5 is an error, while a missing key means Gravity.
  const float type = v.get("emitterType", 0);
  if (type == 0)
    c.type = EmitterConfig::Type::Gravity;
  else if (type == 1)
    c.type = EmitterConfig::Type::Radial;
  else
    return fail("unknown \"emitterType\" " + std::to_string(type));
  const double maxParticles = v.numbers["maxParticles"];
  if (maxParticles < 0 || maxParticles > kMaxParticles) return fail("\"maxParticles\" out of range");
  // The range check makes the conversion fit an int; a fraction is cut off, so 40.7 becomes 40.
  c.maxParticles = static_cast<int>(maxParticles);
  c.duration = v.get("duration", -1);
  // A negative lifespan becomes 0, which the emission rate below treats as a case of its own.
  c.lifespan = std::max(0.0f, v.get("particleLifespan", 1));
  c.lifespanVariance = v.get("particleLifespanVariance", 0);
  c.angle = v.get("angle", 0);
  c.angleVariance = v.get("angleVariance", 0);
  c.speed = v.get("speed", 0);
  c.speedVariance = v.get("speedVariance", 0);
  c.sourcePositionVariance = {v.get("sourcePositionVariancex", 0), v.get("sourcePositionVariancey", 0)};
  c.gravity = {v.get("gravityx", 0), v.get("gravityy", 0)};
  c.radialAcceleration = v.get("radialAcceleration", 0);
  c.radialAccelVariance = v.get("radialAccelVariance", 0);
  c.tangentialAcceleration = v.get("tangentialAcceleration", 0);
  c.tangentialAccelVariance = v.get("tangentialAccelVariance", 0);
  c.maxRadius = v.get("maxRadius", 0);
  c.maxRadiusVariance = v.get("maxRadiusVariance", 0);
  c.minRadius = v.get("minRadius", 0);
  c.minRadiusVariance = v.get("minRadiusVariance", 0);
  c.rotatePerSecond = v.get("rotatePerSecond", 0);
  c.rotatePerSecondVariance = v.get("rotatePerSecondVariance", 0);
  // Builds the four key names from a prefix, such as "startColorRed", and each channel falls back
  // separately.
  auto colour = [&](const std::string& prefix, ColourF fallback) {
    return ColourF{v.get(prefix + "Red", fallback.r), v.get(prefix + "Green", fallback.g),
                   v.get(prefix + "Blue", fallback.b), v.get(prefix + "Alpha", fallback.a)};
  };
  c.startColour = colour("startColor", {1, 1, 1, 1});
  c.startColourVariance = colour("startColorVariance", {0, 0, 0, 0});
  // Without finish keys a particle ends white with alpha 0, against an opaque white start.
  c.finishColour = colour("finishColor", {1, 1, 1, 0});
  c.finishColourVariance = colour("finishColorVariance", {0, 0, 0, 0});
  c.startSize = v.get("startParticleSize", 1);
  c.startSizeVariance = v.get("startParticleSizeVariance", 0);
  c.finishSize = v.get("finishParticleSize", -1);
  c.finishSizeVariance = v.get("finishParticleSizeVariance", 0);
  c.rotationStart = v.get("rotationStart", 0);
  c.rotationStartVariance = v.get("rotationStartVariance", 0);
  c.rotationEnd = v.get("rotationEnd", 0);
  c.rotationEndVariance = v.get("rotationEndVariance", 0);
  // Passing through float loses nothing for whole numbers here: kLimit is below 2^24, up to which
  // a float holds each integer exactly.
  c.blendSource = static_cast<int>(v.get("blendFuncSource", 770));
  c.blendDestination = static_cast<int>(v.get("blendFuncDestination", 771));
  if (auto it = v.texts.find("textureFileName"); it != v.texts.end()) c.textureFileName = it->second;
  // Stays encoded here, so a damaged picture does not make this parse fail.
  if (auto it = v.texts.find("textureImageData"); it != v.texts.end()) c.textureImageData = it->second;
  // A given rate of 0 is kept; a missing or negative one is derived so that about maxParticles are
  // alive at once. 100 particles living 2 seconds give 50 a second, and a lifespan of 0 gives 0.
  const float rate = v.get("emissionRate", -1);
  if (rate >= 0)
    c.emissionRate = rate;
  else
    c.emissionRate = c.lifespan > 0 ? static_cast<float>(c.maxParticles) / c.lifespan : 0;
  // Catches very short lifespans as well as large given rates: 100000 particles over 0.01 seconds
  // would be 1e7 a second.
  if (c.emissionRate > 1e6f) return fail("emission rate out of range");
  return true;
}

// The output gets the picture only on success. It is emptied when the PNG does not decode, and
// left as it was on the other failures.
bool decodeEmbeddedTexture(const std::string& data, const std::string& fileName, render::Image& out,
                           std::string& error) {
  std::vector<std::uint8_t> bytes;
  // Text that decodes to no bytes is reported the same way as text that is not base64.
  if (!core::decodeBase64(data, bytes) || bytes.empty()) {
    error = fileName + ": \"textureImageData\" is not base64";
    return false;
  }
  // These two bytes open a gzip stream. Data without them goes to the PNG decoder as it is, so
  // both packed and plain pictures work.
  if (bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b) {
    std::vector<std::uint8_t> unpacked;
    if (core::inflateBytes(bytes.data(), bytes.size(), core::Packing::ZlibOrGzip, 16u << 20, unpacked).status !=
        core::Inflated::Ok) {
      error = fileName + ": \"textureImageData\" does not unpack";
      return false;
    }
    // From here on bytes holds the picture data, whether or not it was packed.
    bytes.swap(unpacked);
  }
  render::PngDecoded png = render::decodePng(bytes.data(), bytes.size());
  switch (png.fault) {
    case render::PngDecoded::None: break;
    case render::PngDecoded::NotPng: error = fileName + ": \"textureImageData\" is not a PNG picture"; return false;
    case render::PngDecoded::BadSize: error = fileName + ": \"textureImageData\" has a bad size"; return false;
    case render::PngDecoded::Undecodable:
      error = fileName + ": \"textureImageData\" does not decode";
      out = render::Image{};
      return false;
  }
  out = std::move(png.image);
  return true;
}

}  // namespace engine::particles
