#pragma once
// Skeleton data as the JSON skeleton file gives it: bones, slots, the region
// attachments of the skins, events and animations, bound to the regions of
// the atlas. Shared, read-only, by every skeleton made from it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/atlas.hpp"

namespace engine::skeleton {

struct Colour {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Colour&) const = default;
};

enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };
enum class SlotBlend { Normal, Additive, Multiply, Screen };

struct BoneData {
  std::string name;
  int parent = -1;  // always an earlier bone
  float length = 0;
  float x = 0, y = 0;
  float rotation = 0;  // degrees, counter-clockwise
  float scaleX = 1, scaleY = 1;
  float shearX = 0, shearY = 0;
  TransformMode transform = TransformMode::Normal;
};

struct SlotData {
  std::string name;
  int bone = 0;
  Colour colour;
  std::string attachment;    // shown in the setup pose; empty for none
  int setupAttachment = -1;  // its index in SkeletonData::attachments; -1 when none is drawn
  SlotBlend blend = SlotBlend::Normal;
};

// A picture placed in its bone's space.
struct RegionAttachment {
  std::string name;
  std::string path;  // the atlas region's name
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  Colour colour;
  int region = -1;  // in the atlas
  int page = 0;
  // Corners in the bone's space and their texture coordinates, in the order
  // bottom-left, bottom-right, top-left, top-right (x, y pairs).
  float offsets[8] = {};
  float uvs[8] = {};
};

// Attachments by slot and name.
struct Skin {
  std::string name;
  struct Entry {
    int slot;
    std::string name;
    int attachment;  // in SkeletonData::attachments
  };
  std::vector<Entry> entries;
  int find(int slot, std::string_view name) const;
};

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

// How a key eases towards the next one.
struct Curve {
  enum Kind : unsigned char { Linear, Stepped, Bezier };
  Kind kind = Linear;
  static constexpr int kSamples = 10;
  float samples[2 * kSamples] = {};  // (x, y) of the bezier at t = 0.1 .. 1
  void setBezier(float cx1, float cy1, float cx2, float cy2);
  // Eased fraction of the way to the next key.
  float apply(float percent) const;
};

struct BoneTimeline {
  enum Type : unsigned char { Rotate, Translate, Scale, Shear };
  struct Key {
    float time;
    float a, b;  // angle, or x and y
    Curve curve;
  };
  Type type = Rotate;
  int bone = 0;
  std::vector<Key> keys;
};

struct ColourTimeline {
  struct Key {
    float time;
    Colour colour;
    Curve curve;
  };
  int slot = 0;
  std::vector<Key> keys;
};

struct AttachmentTimeline {
  struct Key {
    float time;
    std::string name;     // empty: no attachment
    int attachment = -1;  // name's index in SkeletonData::attachments; -1 when none is drawn
  };
  int slot = 0;
  std::vector<Key> keys;
};

struct EventKey {
  float time = 0;
  int event = 0;  // in SkeletonData::events
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct DrawOrderKey {
  float time = 0;
  std::vector<int> order;  // slot indices back to front; empty: the setup order
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<ColourTimeline> colours;
  std::vector<AttachmentTimeline> attachments;
  std::vector<EventKey> events;  // by time
  std::vector<DrawOrderKey> drawOrder;
};

struct SkeletonData {
  std::string name;  // the file it came from, for messages
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<RegionAttachment> attachments;
  std::vector<Skin> skins;  // the default skin first
  std::vector<EventData> events;
  std::vector<Animation> animations;
  Atlas atlas;
  // Made in place of a missing skeleton: any animation name plays its first.
  bool placeholder = false;

  int findBone(std::string_view name) const;
  int findSlot(std::string_view name) const;
  const Animation* findAnimation(std::string_view name) const;
  // The attachment of that name for the slot, -1 when none.
  int findAttachment(int slot, std::string_view name) const;
  // Texture coordinates of the attachments from the page sizes (the atlas's
  // own, else the page textures').
  void updateTextureCoordinates();
};

// Reads skeleton JSON bound to an atlas already read; lengths and positions
// are multiplied by scale. fileName names the JSON in errors, which give the
// file, line and key path: "hero.json:12: bones[3].parent: parent "arm" is
// not an earlier bone". Object keys are read in file order, except a map of
// skins, which goes by name after the default skin.
core::Decoded<std::shared_ptr<SkeletonData>> parseSkeletonJson(std::string_view json, Atlas atlas,
                                                               const std::string& fileName, float scale);

// Both texts at once (the fuzz target's entry point).
core::Decoded<std::shared_ptr<SkeletonData>> parseSkeleton(std::string_view json, const std::string& jsonName,
                                                           std::string_view atlas, const std::string& atlasName,
                                                           float scale);

}  // namespace engine::skeleton
