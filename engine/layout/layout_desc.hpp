#pragma once
// A layout file read and checked, before any node is built: the node tree
// with typed properties, the textures it uses and its timeline. Reading
// never touches the asset layer, so the texture list and the checker need no
// renderer. The file format is described in docs/layout-format.md.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_error.hpp"
#include "engine/easing.hpp"
#include "engine/geometry.hpp"

namespace engine::layout {

// Hard limits: a file beyond them is rejected, not half-built.
constexpr std::size_t kMaxFileBytes = 8u << 20;
constexpr int kMaxDepth = 64;  // node nesting
constexpr int kMaxNodes = 20000;
constexpr int kMaxKeyframes = 200000;  // over all tracks
constexpr int kMaxFrames = 1000000;    // timeline duration
constexpr int kMaxEvents = 10000;
constexpr int kMaxAnimations = 1000;

enum class PropKind : std::uint8_t {
  Bool,
  Int,      // whole number, 32-bit
  Number,   // finite
  Byte,     // whole number 0..255
  Percent,  // number 0..100
  String,
  Text,    // a string shown to the player: passes the text hook when built
  Image,   // an image file ("ui/a.png") or "#" and a sheet frame name
  Vec2,    // [x, y]
  Scale,   // a number (both axes) or [x, y]
  Colour,  // [r, g, b], each 0..255
  Quad,    // four numbers: a rectangle [x, y, width, height] or margins
           // [left, top, right, bottom]
  Enum,    // one of the names the property lists
};

struct PropValue {
  PropKind kind = PropKind::Bool;
  bool b = false;
  double n = 0;
  std::string s;  // String, Text, Image, Enum
  Vec2 v;         // Vec2, Scale
  Color3B c;
  float q[4] = {0, 0, 0, 0};  // Quad
};

struct NodeDesc {
  std::string type;  // as registered ("Sprite", "Button")
  std::string name;
  // (slot in the type's property list, value), by slot; common properties
  // come after the type's own ones.
  std::vector<std::pair<int, PropValue>> props;
  std::vector<NodeDesc> children;

  const PropValue* find(std::string_view key) const;
};

enum class TrackProperty : std::uint8_t { Position, Scale, Rotation, Opacity, Visible, Colour, SpriteFrame };

struct Keyframe {
  int frame = 0;
  PropValue value;           // Vec2 (position, scale), Number (rotation), Byte
                             // (opacity), Bool (visible), Colour, Image (sprite frame)
  Ease ease = Ease::Linear;  // towards the next keyframe
};

struct Track {
  std::string node;  // path below the root: "" for the root, "panel/btn"
  TrackProperty property = TrackProperty::Position;
  std::vector<Keyframe> keys;  // frames strictly rising
};

struct AnimationInfo {
  std::string name;
  int startIndex = 0;
  int endIndex = 0;
};

struct FrameEvent {
  int frame = 0;
  std::string name;
};

struct TimelineDesc {
  double frameRate = 60;
  int duration = 0;  // frames run 0 .. duration
  std::vector<AnimationInfo> animations;
  std::vector<Track> tracks;
  std::vector<FrameEvent> events;  // by frame, then file order
};

struct LayoutDesc {
  std::string file;  // what errors name
  int version = 1;
  Size size;
  NodeDesc root;
  // Every texture the layout uses (sheets, images), deduplicated, in the
  // order first used: the listed sheets and images, then node images in
  // tree order, then timeline frames.
  std::vector<std::string> textures;
  std::vector<std::string> sheets;               // the listed ".plist" entries
  std::shared_ptr<const TimelineDesc> timeline;  // null without a timeline
};

// file: the name errors give for this text. An error names the file, the
// line and the key path of the value at fault, and for a node its path of
// names: "view.json:7: root.children[2].fontSize: must be a number, found a
// text (node root/lbTitle)".
core::Decoded<std::shared_ptr<const LayoutDesc>> parseLayout(std::string_view text, const std::string& file);

// Path of a node for messages: names from the root joined by "/", an empty
// name shown as its index among its siblings, "[2]".
std::string nodePathSegment(const std::string& name, std::size_t index);

Ease easeByName(std::string_view name, bool& ok);
const char* trackPropertyName(TrackProperty p);

}  // namespace engine::layout
