/*
 * Turns a skeleton's JSON and atlas texts into SkeletonData, and answers the name, curve and
 * texture coordinate questions asked of that data later. parseSkeleton reads the atlas first, then
 * parseSkeletonJson runs a Reader over the document, section by section in a fixed order, because
 * later sections refer to earlier ones by name. The Reader replaces those names with indices and
 * multiplies lengths by the load scale, so neither has to be done while posing. Bad input is
 * reported through DataNode::fail, and a DataFailure is caught in one place and returned as an
 * error.
 */
#include "engine/skeleton/skeleton_data.hpp"

#include <algorithm>
#include <cmath>
#include "core/json.hpp"

namespace engine::skeleton {

// The first match wins. The result indexes SkeletonData::attachments, not this skin's entries.
int Skin::find(int slot, std::string_view name) const {
  for (const Entry& e : entries)
    if (e.slot == slot && e.name == name) return e.attachment;
  return -1;
}

// Tabulates the cubic from (0, 0) to (1, 1) with the two handles given, as x and y pairs at even
// steps of t. With handles (1, 0) and (1, 1), t = 0.5 gives x 0.875 and y 0.5. The start point is
// not stored, and the last pair is always (1, 1). Only x is clamped, so y may overshoot the 0 to 1
// range.
void Curve::setBezier(float cx1, float cy1, float cx2, float cy2) {
  kind = Bezier;
  // x must rise with t, so the handles stay inside the unit square in x.
  cx1 = std::clamp(cx1, 0.0f, 1.0f);
  cx2 = std::clamp(cx2, 0.0f, 1.0f);
  for (int i = 1; i <= kSamples; ++i) {
    const float t = static_cast<float>(i) / kSamples, u = 1 - t;
    samples[2 * (i - 1)] = 3 * u * u * t * cx1 + 3 * u * t * t * cx2 + t * t * t;
    samples[2 * (i - 1) + 1] = 3 * u * u * t * cy1 + 3 * u * t * t * cy2 + t * t * t;
  }
}

// Takes the share of time passed between two keys and gives the share of the change to apply.
// Stepped gives 0 throughout; Bezier looks percent up among the sampled x values and returns the
// matching y.
float Curve::apply(float percent) const {
  switch (kind) {
    case Linear: return percent;
    case Stepped: return 0;
    case Bezier: break;
  }
  // Starts from (0, 0), the point the table leaves out.
  float px = 0, py = 0;
  for (int i = 0; i < kSamples; ++i) {
    const float x = samples[2 * i], y = samples[2 * i + 1];
    if (x >= percent) {
      // Two samples with the same x would make the division below divide by zero.
      if (x <= px) return y;
      // A straight line between neighbours: from (0.2, 0.1) to (0.4, 0.5), percent 0.3 gives 0.1 +
      // 0.4 * 0.1 / 0.2 = 0.3.
      return py + (y - py) * (percent - px) / (x - px);
    }
    px = x;
    py = y;
  }
  // Reached when percent lies beyond the last x, which is 1, so the curve ends at 1.
  return py;
}

// A linear search, also used while the bones are being read: it then sees just the bones added so
// far, which is how duplicates and late parents are caught.
int SkeletonData::findBone(std::string_view n) const {
  for (std::size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == n) return static_cast<int>(i);
  return -1;
}

int SkeletonData::findSlot(std::string_view n) const {
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == n) return static_cast<int>(i);
  return -1;
}

// The pointer goes into the animations vector, so it holds only while that vector is neither
// changed nor destroyed.
const Animation* SkeletonData::findAnimation(std::string_view n) const {
  for (const Animation& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}

// Skins are tried in their stored order, in which the Reader puts the default skin first; another
// skin's attachment of the same name is found only when the earlier ones lack it.
int SkeletonData::findAttachment(int slot, std::string_view n) const {
  for (const Skin& s : skins) {
    const int found = s.find(slot, n);
    if (found >= 0) return found;
  }
  return -1;
}

// Must run again whenever a page gets its texture, since the coordinates are fractions of the page
// size. It writes four corners in the order bottom-left, bottom-right, top-left, top-right, the
// same order placeCorners uses for the offsets; changing one without the other would twist the
// picture.
void SkeletonData::updateTextureCoordinates() {
  for (RegionAttachment& att : attachments) {
    if (att.region < 0) continue;
    const AtlasRegion& r = atlas.regions[static_cast<std::size_t>(att.region)];
    const AtlasPage& page = atlas.pages[static_cast<std::size_t>(r.page)];
    float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
    // The texture's own size replaces the one written in the atlas once there is a texture.
    if (page.texture) {
      pw = static_cast<float>(page.texture->width());
      ph = static_cast<float>(page.texture->height());
    }
    // A page without a usable size divides by 1 instead of 0.
    if (pw <= 0 || ph <= 0) pw = ph = 1;
    // Width and height describe the unturned picture, so a turned one swaps them: 30 by 10 takes
    // up 10 across and 30 down in the page.
    const float packedW = static_cast<float>(r.rotated ? r.height : r.width);
    const float packedH = static_cast<float>(r.rotated ? r.width : r.height);
    // At x 16 and width 32 on a page 64 wide, u runs from 0.25 to 0.75. v0 is the packed
    // rectangle's top edge and v1 its bottom.
    const float u0 = static_cast<float>(r.x) / pw, v0 = static_cast<float>(r.y) / ph;
    const float u1 = (static_cast<float>(r.x) + packedW) / pw, v1 = (static_cast<float>(r.y) + packedH) / ph;
    float* uv = att.uvs;
    if (r.rotated) {
      // Turned clockwise in the page: the picture's bottom-left is the
      // packed rectangle's top-left.
      const float k[8] = {u0, v0, u0, v1, u1, v0, u1, v1};
      std::copy(k, k + 8, uv);
    } else {
      // The picture's bottom corners take v1, as rows count downwards in the page while the
      // skeleton's y points up.
      const float k[8] = {u0, v1, u1, v1, u0, v0, u1, v0};
      std::copy(k, k + 8, uv);
    }
  }
}

namespace {

constexpr float kDegrees = 3.14159265358979323846f / 180.0f;

using core::DataNode;

// JSON objects read as tables with text keys, arrays as lists: an object is
// a table without list entries (an empty {} and [] read alike).
bool isObject(const DataNode& j) { return j.isTable() && j.length() == 0; }
bool isArray(const DataNode& j) { return j.isList(); }

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Every entry of a JSON object with its text key.
template <class F>
void forEachKey(const DataNode& obj, F&& fn) {
  obj.forEach([&](const core::Value& k, const DataNode& v) { fn(std::string(k.asText()), v); });
}

// Good for one document: run creates data_, the section methods fill it and look names up in it as
// it grows, and run moves it out at the end.
class Reader {
 public:
  explicit Reader(float scale) : scale_(scale) {}

  std::shared_ptr<SkeletonData> run(const core::Document& doc, Atlas atlas) {
    const DataNode root(doc);
    if (!isObject(root)) root.fail(std::string("a skeleton must be a JSON object, found ") + root.kindText());
    data_ = std::make_shared<SkeletonData>();
    data_->name = doc.file;
    data_->atlas = std::move(atlas);
    // The order matters: slots name bones, skins name slots, and animations name bones, slots,
    // attachments and events. The slot list is visited twice because a slot's attachment can be
    // resolved only once the skins are read.
    bones(root["bones"]);
    slots(root["slots"]);
    skins(root["skins"]);
    setupAttachments(root["slots"]);
    events(root["events"]);
    animations(root["animations"]);
    // No page has a texture yet, so this uses the sizes from the atlas text.
    data_->updateTextureCoordinates();
    return std::move(data_);
  }

 private:
  // Optional number; a present value that is not a number is an error.
  static void number(const DataNode& obj, const char* key, float& out) {
    const DataNode v = obj[key];
    // A missing key leaves out untouched, so whatever the caller put there beforehand is the
    // default. The other small readers below work the same way.
    if (v.isNil()) return;
    if (!v.isNumber()) v.fail(std::string("must be a number, found ") + v.kindText());
    // The limit also keeps the cast in integer within the range of a 32-bit int.
    if (std::fabs(v.number()) > 1e9) v.fail("is out of range");
    out = static_cast<float>(v.number());
  }
  static void integer(const DataNode& obj, const char* key, int& out) {
    float f = static_cast<float>(out);
    number(obj, key, f);
    // The cast cuts a fraction towards zero: 2.7 becomes 2 and -2.7 becomes -2.
    out = static_cast<int>(f);
  }
  static void text(const DataNode& obj, const char* key, std::string& out) {
    const DataNode v = obj[key];
    if (v.isNil()) return;
    if (!v.isText()) v.fail(std::string("must be a text, found ") + v.kindText());
    out = v.string();
  }
  static void colour(const DataNode& obj, const char* key, Colour& out) {
    std::string hex;
    text(obj, key, hex);
    // An empty text counts as no colour given and keeps the default.
    if (hex.empty()) return;
    const DataNode v = obj[key];
    if (hex.size() != 8 && hex.size() != 6) v.fail("bad colour " + quoted(hex));
    // Six digits fill only the first three entries, so alpha stays 1.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
      int n = 0;
      for (int k = 0; k < 2; ++k) {
        const char ch = hex[2 * i + static_cast<std::size_t>(k)];
        int d;
        if (ch >= '0' && ch <= '9')
          d = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
          d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
          d = ch - 'A' + 10;
        else
          v.fail("bad colour " + quoted(hex));
        // Two hex digits make one channel: "80" gives 8 * 16 + 0 = 128, which is stored as 128 /
        // 255, about 0.502.
        n = n * 16 + d;
      }
      c[i] = static_cast<float>(n) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
  }
  static void mustBeObject(const DataNode& j) {
    if (!isObject(j)) j.fail(std::string("must be an object, found ") + j.kindText());
  }

  void bones(const DataNode& list) {
    if (!isArray(list) || list.length() == 0) list.fail("no bones (a skeleton needs a non-empty list of bones)");
    for (std::size_t i = 0; i < list.length(); ++i) {
      const DataNode b = list.at(i);
      mustBeObject(b);
      BoneData bone;
      text(b, "name", bone.name);
      if (bone.name.empty()) b["name"].fail("a bone needs a name");
      if (data_->findBone(bone.name) >= 0) b["name"].fail("bone " + quoted(bone.name) + " is defined twice");
      std::string parent;
      text(b, "parent", parent);
      if (!parent.empty()) {
        // Only bones already added can be found, so a parent always has a lower index than its
        // child. That rules out loops and lets the world transforms be computed in a single pass.
        bone.parent = data_->findBone(parent);
        if (bone.parent < 0) b["parent"].fail("parent " + quoted(parent) + " is not an earlier bone");
      } else if (!data_->bones.empty()) {
        b.fail("bone " + quoted(bone.name) + " has no parent; only the first bone is a root");
      }
      number(b, "length", bone.length);
      number(b, "x", bone.x);
      number(b, "y", bone.y);
      number(b, "rotation", bone.rotation);
      number(b, "scaleX", bone.scaleX);
      number(b, "scaleY", bone.scaleY);
      number(b, "shearX", bone.shearX);
      number(b, "shearY", bone.shearY);
      // Only lengths and positions take the load scale; angles, shears and the bone's own scale
      // factors do not depend on units. At scale 0.5 a y of 32 becomes 16.
      bone.length *= scale_;
      bone.x *= scale_;
      bone.y *= scale_;
      // Stands in for a missing key; a mode outside the list below is an error and does not fall
      // back to normal.
      std::string mode = "normal";
      text(b, "transform", mode);
      if (mode == "normal")
        bone.transform = TransformMode::Normal;
      else if (mode == "onlyTranslation")
        bone.transform = TransformMode::OnlyTranslation;
      else if (mode == "noRotationOrReflection")
        bone.transform = TransformMode::NoRotationOrReflection;
      else if (mode == "noScale")
        bone.transform = TransformMode::NoScale;
      else if (mode == "noScaleOrReflection")
        bone.transform = TransformMode::NoScaleOrReflection;
      else
        b["transform"].fail("unknown transform " + quoted(mode));
      data_->bones.push_back(std::move(bone));
    }
  }

  void slots(const DataNode& list) {
    if (list.isNil()) return;
    if (!isArray(list)) list.fail(std::string("must be a list of slots, found ") + list.kindText());
    for (std::size_t i = 0; i < list.length(); ++i) {
      const DataNode s = list.at(i);
      mustBeObject(s);
      SlotData slot;
      text(s, "name", slot.name);
      if (slot.name.empty()) s["name"].fail("a slot needs a name");
      if (data_->findSlot(slot.name) >= 0) s["name"].fail("slot " + quoted(slot.name) + " is defined twice");
      std::string bone;
      text(s, "bone", bone);
      // A missing bone key ends here too: the empty name matches no bone, since every bone must
      // have a name.
      slot.bone = data_->findBone(bone);
      if (slot.bone < 0) s["bone"].fail("slot " + quoted(slot.name) + ": no bone " + quoted(bone));
      colour(s, "color", slot.colour);
      // Only the name is kept for now; setupAttachments turns it into an index.
      text(s, "attachment", slot.attachment);
      std::string blend = "normal";
      text(s, "blend", blend);
      if (blend == "normal")
        slot.blend = SlotBlend::Normal;
      else if (blend == "additive")
        slot.blend = SlotBlend::Additive;
      else if (blend == "multiply")
        slot.blend = SlotBlend::Multiply;
      else if (blend == "screen")
        slot.blend = SlotBlend::Screen;
      else
        s["blend"].fail("unknown blend " + quoted(blend));
      // The position in this list becomes the slot's index, which skins, timelines and the draw
      // order all refer to.
      data_->slots.push_back(std::move(slot));
    }
  }

  // Both shapes: {"default": {slot: {name: {...}}}} and
  // [{"name": "default", "attachments": {slot: {name: {...}}}}].
  void skins(const DataNode& all) {
    if (all.isNil()) return;
    if (isObject(all)) {
      // Skins by name; the attachment found first (below) is the one a
      // slot shows, so the map's skins go by name, not by file order.
      std::vector<std::pair<std::string, DataNode>> byName;
      forEachKey(all, [&](const std::string& name, const DataNode& s) { byName.emplace_back(name, s); });
      std::stable_sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& [name, s] : byName) skin(name, s);
    } else if (isArray(all)) {
      for (std::size_t i = 0; i < all.length(); ++i) {
        const DataNode s = all.at(i);
        mustBeObject(s);
        std::string name;
        text(s, "name", name);
        const DataNode att = s["attachments"];
        // A listed skin without attachments is left out altogether.
        if (att.isNil()) continue;
        skin(name, att);
      }
    } else {
      all.fail(std::string("must be a map or a list of skins, found ") + all.kindText());
    }
    // The default skin is looked in first.
    std::stable_partition(data_->skins.begin(), data_->skins.end(), [](const Skin& s) { return s.name == "default"; });
  }

  // Names are resolved here once, not by every pose.
  void setupAttachments(const DataNode& list) {
    // slots has added exactly one entry per list item, so list.at(i) is the JSON of slot i and the
    // error points at the right place.
    for (std::size_t i = 0; i < data_->slots.size(); ++i) {
      SlotData& slot = data_->slots[i];
      if (slot.attachment.empty()) continue;
      if (!known(static_cast<int>(i), slot.attachment))
        list.at(i)["attachment"].fail("slot " + quoted(slot.name) + ": no attachment " + quoted(slot.attachment) +
                                      " in the skins");
      // Gives -1 when the name belongs to an attachment kind that is not drawn: the file is
      // accepted and the slot starts empty.
      slot.setupAttachment = data_->findAttachment(static_cast<int>(i), slot.attachment);
    }
  }

  void skin(const std::string& name, const DataNode& slots) {
    if (!isObject(slots)) slots.fail(std::string("must be a map of slots, found ") + slots.kindText());
    Skin skin;
    skin.name = name;
    forEachKey(slots, [&](const std::string& slotName, const DataNode& atts) {
      // The skin's outer keys are slot names and its inner keys attachment names; a slot the
      // skeleton does not have is an error.
      const int slot = data_->findSlot(slotName);
      if (slot < 0) atts.fail("skin " + quoted(name) + ": no slot " + quoted(slotName));
      if (!isObject(atts)) atts.fail(std::string("must be a map of attachments, found ") + atts.kindText());
      forEachKey(atts, [&](const std::string& attName, const DataNode& v) {
        mustBeObject(v);
        std::string type = "region";
        text(v, "type", type);
        // Other kinds (meshes, boxes, paths) are not drawn here.
        if (type != "region") {
          // Remembered by slot and name so that later references to it are accepted by known.
          skipped_.emplace_back(slot, attName);
          return;
        }
        RegionAttachment att;
        att.name = attName;
        // The attachment's name doubles as its atlas path unless a path is given, which lets
        // several attachments show one region.
        att.path = att.name;
        text(v, "path", att.path);
        number(v, "x", att.x);
        number(v, "y", att.y);
        number(v, "rotation", att.rotation);
        number(v, "scaleX", att.scaleX);
        number(v, "scaleY", att.scaleY);
        number(v, "width", att.width);
        number(v, "height", att.height);
        colour(v, "color", att.colour);
        att.x *= scale_;
        att.y *= scale_;
        att.width *= scale_;
        att.height *= scale_;
        const AtlasRegion* region = data_->atlas.findRegion(att.path);
        if (!region) v.fail("attachment " + quoted(attName) + ": region " + quoted(att.path) + " is not in the atlas");
        // findRegion points into the regions vector, so the difference of the two pointers is the
        // region's index.
        att.region = static_cast<int>(region - data_->atlas.regions.data());
        att.page = region->page;
        // With no size in the JSON, the untrimmed picture's size is used, scaled like the rest: 64
        // pixels at scale 0.5 make 32. If only one of the two is zero, both stay as they are.
        if (att.width == 0 && att.height == 0) {
          att.width = static_cast<float>(region->originalWidth) * scale_;
          att.height = static_cast<float>(region->originalHeight) * scale_;
        }
        // Needs the final size and position, so it comes after the scaling and the default size.
        placeCorners(att, *region);
        // The attachment's index is the vector's size before it is added, and its name must be
        // read before the move below, so these two lines cannot be swapped.
        skin.entries.push_back({slot, att.name, static_cast<int>(data_->attachments.size())});
        data_->attachments.push_back(std::move(att));
      });
    });
    data_->skins.push_back(std::move(skin));
  }

  // Works out the four corners in the bone's space, so a pose needs just the bone's matrix to
  // place them. Each corner is scaled, then turned, then shifted; another order would let the
  // shift be scaled or turned as well.
  static void placeCorners(RegionAttachment& att, const AtlasRegion& r) {
    const float ow = r.originalWidth > 0 ? static_cast<float>(r.originalWidth) : 1.0f;
    const float oh = r.originalHeight > 0 ? static_cast<float>(r.originalHeight) : 1.0f;
    // Units per pixel of the untrimmed picture. With 64 pixels drawn 128 wide, fx is 2; an offset
    // of 8 and a packed width of 40 then give left -64 + 16 = -48 and right -48 + 80 = 32.
    const float fx = att.width / ow, fy = att.height / oh;
    // The packed part of a trimmed picture sits at its offset in the original.
    const float left = -att.width / 2 + static_cast<float>(r.offsetX) * fx;
    // offsetY counts from the bottom edge of the untrimmed picture, matching y up.
    const float bottom = -att.height / 2 + static_cast<float>(r.offsetY) * fy;
    const float right = left + static_cast<float>(r.width) * fx;
    const float top = bottom + static_cast<float>(r.height) * fy;
    const float cs = std::cos(att.rotation * kDegrees), sn = std::sin(att.rotation * kDegrees);
    const float corners[8] = {left, bottom, right, bottom, left, top, right, top};
    for (int i = 0; i < 4; ++i) {
      const float x = corners[2 * i] * att.scaleX, y = corners[2 * i + 1] * att.scaleY;
      att.offsets[2 * i] = cs * x - sn * y + att.x;
      att.offsets[2 * i + 1] = sn * x + cs * y + att.y;
    }
  }

  // In file order: an event's index only links its keys to it.
  void events(const DataNode& all) {
    if (all.isNil()) return;
    if (!isObject(all)) all.fail(std::string("must be a map of events, found ") + all.kindText());
    forEachKey(all, [&](const std::string& name, const DataNode& e) {
      mustBeObject(e);
      EventData ev;
      ev.name = name;
      // These are the event's default values; a key in an animation may replace each of them.
      integer(e, "int", ev.intValue);
      number(e, "float", ev.floatValue);
      text(e, "string", ev.stringValue);
      data_->events.push_back(std::move(ev));
    });
  }

  int findEvent(std::string_view name) const {
    for (std::size_t i = 0; i < data_->events.size(); ++i)
      if (data_->events[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // In file order: animations are found by name (a placeholder, which plays
  // its first for any name, has one).
  void animations(const DataNode& all) {
    if (all.isNil()) return;
    if (!isObject(all)) all.fail(std::string("must be a map of animations, found ") + all.kindText());
    forEachKey(all, [&](const std::string& name, const DataNode& a) {
      Animation anim;
      anim.name = name;
      animation(anim, a);
      data_->animations.push_back(std::move(anim));
    });
  }

  // Key time, shared by every timeline; keys must not go back in time.
  static float keyTime(const DataNode& key, float previous) {
    mustBeObject(key);
    float time = 0;
    number(key, "time", time);
    // Equal times are allowed. A key without a time counts as 0, so it passes only while the keys
    // before it are at 0 as well.
    if (time < 0 || time < previous) key["time"].fail("keys out of time order");
    return time;
  }

  static void curve(const DataNode& key, Curve& out) {
    const DataNode v = key["curve"];
    // Without a curve, or with "linear", out keeps the kind it came with.
    if (v.isNil()) return;
    if (v.isText()) {
      if (v.text() == "stepped")
        out.kind = Curve::Stepped;
      else if (v.text() != "linear")
        v.fail("unknown curve " + quoted(v.text()));
      return;
    }
    // With these handles x and y are equal at every t, so values left out of the number form below
    // lean towards a straight line.
    float c[4] = {0, 0, 1, 1};
    if (isArray(v)) {
      if (v.length() != 4) v.fail("a curve needs four numbers");
      for (std::size_t i = 0; i < 4; ++i) {
        if (!v.at(i).isNumber()) v.at(i).fail("a curve needs four numbers");
        c[i] = static_cast<float>(v.at(i).number());
      }
    } else if (v.isNumber()) {
      // The second way to write the same thing: curve holds the first number, and c2, c3 and c4
      // sit beside it in the key, each optional.
      c[0] = static_cast<float>(v.number());
      number(key, "c2", c[1]);
      number(key, "c3", c[2]);
      number(key, "c4", c[3]);
    } else {
      v.fail(std::string("bad curve: ") + v.kindText());
    }
    // Stops a number too large for a float, which the cast turns into infinity, from reaching the
    // sample table.
    for (float x : c)
      if (!std::isfinite(x)) v.fail("bad curve");
    out.setBezier(c[0], c[1], c[2], c[3]);
  }

  static void keyList(const DataNode& list) {
    if (!isArray(list)) list.fail(std::string("must be a list of keys, found ") + list.kindText());
  }

  // A timeline's keys, each from `blank` and no earlier than the one before;
  // a timeline with keys joins `into` and stretches the animation.
  template <class Timeline, class Fill>
  void readKeys(const DataNode& list, Timeline tl, const typename Timeline::Key& blank, float& duration,
                std::vector<Timeline>& into, Fill fill) {
    for (std::size_t i = 0; i < list.length(); ++i) {
      const DataNode k = list.at(i);
      typename Timeline::Key key = blank;
      // The first key is compared with 0, each later one with the key before it in the same
      // timeline.
      key.time = keyTime(k, tl.keys.empty() ? 0 : tl.keys.back().time);
      fill(k, key);
      tl.keys.push_back(std::move(key));
    }
    // An empty list adds nothing, so every timeline stored in an animation has at least one key.
    if (tl.keys.empty()) return;
    // Keys are in time order, so the last one is the latest.
    duration = std::max(duration, tl.keys.back().time);
    into.push_back(std::move(tl));
  }

  // Reads the timelines of each group and sets the duration to the latest key time found in any of
  // them, events and draw order included.
  void animation(Animation& anim, const DataNode& a) {
    mustBeObject(a);
    float duration = 0;
    if (const DataNode bones = a["bones"]; !bones.isNil()) {
      if (!isObject(bones)) bones.fail(std::string("must be a map of bones, found ") + bones.kindText());
      forEachKey(bones, [&](const std::string& boneName, const DataNode& timelines) {
        const int bone = data_->findBone(boneName);
        if (bone < 0) timelines.fail("animation " + quoted(anim.name) + ": no bone " + quoted(boneName));
        if (!isObject(timelines))
          timelines.fail(std::string("must be a map of timelines, found ") + timelines.kindText());
        forEachKey(timelines, [&](const std::string& kind, const DataNode& keys) {
          BoneTimeline tl;
          tl.bone = bone;
          // What a key without x or y counts as: 0 for movement, angles and shear, but 1 for
          // scale, since 0 would shrink the bone to nothing.
          float da = 0, db = 0, scale = 1;
          if (kind == "rotate") {
            tl.type = BoneTimeline::Rotate;
          } else if (kind == "translate") {
            tl.type = BoneTimeline::Translate;
            // Translation is the only bone timeline measured in lengths, so it alone takes the
            // load scale: at 0.5 a key with y 4 stores 2.
            scale = scale_;
          } else if (kind == "scale") {
            tl.type = BoneTimeline::Scale;
            da = db = 1;
          } else if (kind == "shear") {
            tl.type = BoneTimeline::Shear;
          } else {
            keys.fail("unknown timeline " + quoted(kind));
          }
          keyList(keys);
          // Noted before the timeline is moved into readKeys, because the lambda runs after that.
          const bool rotate = tl.type == BoneTimeline::Rotate;
          readKeys(keys, std::move(tl), BoneTimeline::Key{0, da, db, {}}, duration, anim.bones,
                   [&](const DataNode& k, BoneTimeline::Key& key) {
                     if (rotate) {
                       // Older files call the angle "angle", newer ones "value".
                       number(k, "angle", key.a);
                       // Read second, so it wins when a key has both.
                       number(k, "value", key.a);
                     } else {
                       number(k, "x", key.a);
                       number(k, "y", key.b);
                     }
                     key.a *= scale;
                     key.b *= scale;
                     curve(k, key.curve);
                   });
        });
      });
    }
    if (const DataNode slots = a["slots"]; !slots.isNil()) {
      if (!isObject(slots)) slots.fail(std::string("must be a map of slots, found ") + slots.kindText());
      forEachKey(slots, [&](const std::string& slotName, const DataNode& timelines) {
        const int slot = data_->findSlot(slotName);
        if (slot < 0) timelines.fail("animation " + quoted(anim.name) + ": no slot " + quoted(slotName));
        if (!isObject(timelines))
          timelines.fail(std::string("must be a map of timelines, found ") + timelines.kindText());
        forEachKey(timelines, [&](const std::string& kind, const DataNode& keys) {
          // "color" and "rgba" are read alike, both from the key's "color" text.
          if (kind != "color" && kind != "rgba" && kind != "attachment") keys.fail("unknown timeline " + quoted(kind));
          keyList(keys);
          if (kind == "attachment") {
            AttachmentTimeline tl;
            tl.slot = slot;
            readKeys(keys, std::move(tl), AttachmentTimeline::Key{0, {}, -1}, duration, anim.attachments,
                     [&](const DataNode& k, AttachmentTimeline::Key& key) {
                       text(k, "name", key.name);
                       // A key without a name keeps the attachment at -1, which empties the slot
                       // from then on.
                       if (key.name.empty()) return;
                       if (!known(slot, key.name))
                         k["name"].fail("no attachment " + quoted(key.name) + " in slot " + quoted(slotName));
                       // Also -1 for a kind that is not drawn, so such a key hides the slot
                       // instead of failing the load.
                       key.attachment = data_->findAttachment(slot, key.name);
                     });
            return;
          }
          ColourTimeline tl;
          tl.slot = slot;
          readKeys(keys, std::move(tl), ColourTimeline::Key{0, {}, {}}, duration, anim.colours,
                   [&](const DataNode& k, ColourTimeline::Key& key) {
                     colour(k, "color", key.colour);
                     curve(k, key.curve);
                   });
        });
      });
    }
    if (const DataNode evs = a["events"]; !evs.isNil()) {
      keyList(evs);
      for (std::size_t i = 0; i < evs.length(); ++i) {
        const DataNode k = evs.at(i);
        EventKey key;
        // Events form one list for the whole animation, so the time order is checked across all of
        // them, whatever event each key names.
        key.time = keyTime(k, anim.events.empty() ? 0 : anim.events.back().time);
        std::string name;
        text(k, "name", name);
        key.event = findEvent(name);
        if (key.event < 0) k["name"].fail("no event " + quoted(name));
        const EventData& ev = data_->events[static_cast<std::size_t>(key.event)];
        // The key starts with the event's own values, and the three reads below overwrite just
        // those the key gives. Later code can therefore use the key alone.
        key.intValue = ev.intValue;
        key.floatValue = ev.floatValue;
        key.stringValue = ev.stringValue;
        integer(k, "int", key.intValue);
        number(k, "float", key.floatValue);
        text(k, "string", key.stringValue);
        duration = std::max(duration, key.time);
        anim.events.push_back(std::move(key));
      }
    }
    DataNode order = a["drawOrder"];
    // Both spellings are accepted; the second is looked at only when the first is absent.
    if (order.isNil()) order = a["draworder"];
    if (!order.isNil()) {
      keyList(order);
      for (std::size_t i = 0; i < order.length(); ++i) {
        const DataNode k = order.at(i);
        DrawOrderKey key;
        key.time = keyTime(k, anim.drawOrder.empty() ? 0 : anim.drawOrder.back().time);
        // Without offsets the key's order stays empty, which is distinct from a full list of
        // slots.
        if (const DataNode offsets = k["offsets"]; !offsets.isNil()) drawOrder(offsets, key.order);
        duration = std::max(duration, key.time);
        anim.drawOrder.push_back(std::move(key));
      }
    }
    anim.duration = duration;
  }

  // Slots named in offsets move by their offset; the others keep their order
  // in the places left.
  void drawOrder(const DataNode& offsets, std::vector<int>& order) {
    // Builds the whole order, where order[place] is a slot index. With four slots and slot 0 moved
    // by 2, place 2 gets slot 0, the unchanged slots 1, 2 and 3 fill places 0, 1 and 3, and the
    // result is 1, 2, 0, 3.
    if (!isArray(offsets)) offsets.fail(std::string("must be a list of offsets, found ") + offsets.kindText());
    const int count = static_cast<int>(data_->slots.size());
    // -1 marks a place that is still free.
    order.assign(static_cast<std::size_t>(count), -1);
    std::vector<int> unchanged;
    std::vector<bool> moved(static_cast<std::size_t>(count), false);
    int original = 0;
    for (std::size_t i = 0; i < offsets.length(); ++i) {
      const DataNode o = offsets.at(i);
      mustBeObject(o);
      std::string name;
      int offset = 0;
      text(o, "slot", name);
      integer(o, "offset", offset);
      const int slot = data_->findSlot(name);
      if (slot < 0) o["slot"].fail("no slot " + quoted(name));
      // Offsets must come in rising slot order, each slot once: original already stands past the
      // last slot handled, so a repeated or earlier slot is below it.
      if (slot < original || moved[static_cast<std::size_t>(slot)]) o["slot"].fail("offsets out of slot order");
      // Slots passed over on the way to this one have no offset and are saved for the free places.
      for (; original < slot; ++original) unchanged.push_back(original);
      const long target = static_cast<long>(slot) + offset;
      // The place must exist and must not have been taken by an earlier offset.
      if (target < 0 || target >= count || order[static_cast<std::size_t>(target)] != -1)
        o["offset"].fail("slot " + quoted(name) + " moves outside the order");
      order[static_cast<std::size_t>(target)] = slot;
      moved[static_cast<std::size_t>(slot)] = true;
      ++original;
    }
    // The slots after the last one moved are unchanged too.
    for (; original < count; ++original) unchanged.push_back(original);
    std::size_t next = 0;
    // Each moved slot took one place, so the free places and the unchanged slots are equal in
    // number and pair up in order.
    for (int& o : order)
      if (o == -1) {
        if (next >= unchanged.size()) offsets.fail("bad offsets");
        o = unchanged[next++];
      }
  }

  // Attachments we do not draw still count as named.
  bool known(int slot, const std::string& name) const {
    // Used for error checks only; the index comes from findAttachment, which does not know the
    // skipped names.
    if (data_->findAttachment(slot, name) >= 0) return true;
    for (const auto& [s, n] : skipped_)
      if (s == slot && n == name) return true;
    return false;
  }

  // Slot index and name of each attachment whose type is not "region".
  std::vector<std::pair<int, std::string>> skipped_;
  float scale_;
  std::shared_ptr<SkeletonData> data_;
};

}  // namespace

core::Decoded<std::shared_ptr<SkeletonData>> parseSkeletonJson(std::string_view json, Atlas atlas,
                                                               const std::string& fileName, float scale) {
  // Lengths are multiplied by the scale all through the Reader, so NaN, infinity, zero and
  // negative values are turned away before any reading.
  if (!std::isfinite(scale) || scale <= 0) return core::DataError{fileName, 0, "", "bad scale"};
  core::Decoded<core::Document> doc = core::readJson(json, fileName);
  if (!doc) return doc.error();
  try {
    // The Reader is a temporary; the data it built is handed over to the result.
    return Reader(scale).run(*doc, std::move(atlas));
  } catch (const core::DataFailure& f) {
    return f.error();
  }
}

core::Decoded<std::shared_ptr<SkeletonData>> parseSkeleton(std::string_view json, const std::string& jsonName,
                                                           std::string_view atlasText, const std::string& atlasName,
                                                           float scale) {
  // The atlas is needed first because each region attachment is matched to its atlas region while
  // the JSON is read. When both texts are bad, the atlas error is therefore the one returned.
  core::Decoded<Atlas> atlas = parseAtlas(atlasText, atlasName);
  if (!atlas) return atlas.error();
  return parseSkeletonJson(json, std::move(*atlas), jsonName, scale);
}

}  // namespace engine::skeleton
