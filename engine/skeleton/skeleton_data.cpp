#include "engine/skeleton/skeleton_data.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine::skeleton {

using nlohmann::json;

int Skin::find(int slot, std::string_view name) const {
  for (const Entry& e : entries)
    if (e.slot == slot && e.name == name) return e.attachment;
  return -1;
}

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

float Curve::apply(float percent) const {
  switch (kind) {
    case Linear: return percent;
    case Stepped: return 0;
    case Bezier: break;
  }
  float px = 0, py = 0;
  for (int i = 0; i < kSamples; ++i) {
    const float x = samples[2 * i], y = samples[2 * i + 1];
    if (x >= percent) {
      if (x <= px) return y;
      return py + (y - py) * (percent - px) / (x - px);
    }
    px = x;
    py = y;
  }
  return py;
}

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

const Animation* SkeletonData::findAnimation(std::string_view n) const {
  for (const Animation& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}

int SkeletonData::findAttachment(int slot, std::string_view n) const {
  for (const Skin& s : skins) {
    const int found = s.find(slot, n);
    if (found >= 0) return found;
  }
  return -1;
}

void SkeletonData::updateTextureCoordinates() {
  for (RegionAttachment& att : attachments) {
    if (att.region < 0) continue;
    const AtlasRegion& r = atlas.regions[static_cast<std::size_t>(att.region)];
    const AtlasPage& page = atlas.pages[static_cast<std::size_t>(r.page)];
    float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
    if (page.texture) {
      pw = static_cast<float>(page.texture->width());
      ph = static_cast<float>(page.texture->height());
    }
    if (pw <= 0 || ph <= 0) pw = ph = 1;
    const float packedW = static_cast<float>(r.rotated ? r.height : r.width);
    const float packedH = static_cast<float>(r.rotated ? r.width : r.height);
    const float u0 = static_cast<float>(r.x) / pw, v0 = static_cast<float>(r.y) / ph;
    const float u1 = (static_cast<float>(r.x) + packedW) / pw, v1 = (static_cast<float>(r.y) + packedH) / ph;
    float* uv = att.uvs;
    if (r.rotated) {
      // Turned clockwise in the page: the picture's bottom-left is the
      // packed rectangle's top-left.
      const float k[8] = {u0, v0, u0, v1, u1, v0, u1, v1};
      std::copy(k, k + 8, uv);
    } else {
      const float k[8] = {u0, v1, u1, v1, u0, v0, u1, v0};
      std::copy(k, k + 8, uv);
    }
  }
}

namespace {

constexpr float kDegrees = 3.14159265358979323846f / 180.0f;

class Reader {
 public:
  Reader(const std::string& file, float scale, std::string& error) : file_(file), scale_(scale), error_(error) {}

  std::shared_ptr<SkeletonData> run(std::string_view text, Atlas atlas) {
    json root;
    try {
      root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
      fail(std::string("bad JSON: ") + e.what());
      return nullptr;
    }
    if (!root.is_object()) return fail("not a JSON object"), nullptr;
    data_ = std::make_shared<SkeletonData>();
    data_->name = file_;
    data_->atlas = std::move(atlas);
    if (!bones(root) || !slots(root) || !skins(root) || !setupAttachments() || !events(root) || !animations(root)) return nullptr;
    data_->updateTextureCoordinates();
    return std::move(data_);
  }

 private:
  bool fail(const std::string& what) {
    error_ = file_ + ": " + what;
    return false;
  }

  // Optional number; a present value that is not a number is an error.
  bool number(const json& obj, const char* key, float& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_number()) return fail(where + ": \"" + key + "\" is not a number");
    const double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return fail(where + ": \"" + key + "\" is out of range");
    out = static_cast<float>(v);
    return true;
  }
  bool integer(const json& obj, const char* key, int& out, const std::string& where) {
    float f = static_cast<float>(out);
    if (!number(obj, key, f, where)) return false;
    out = static_cast<int>(f);
    return true;
  }
  bool text(const json& obj, const char* key, std::string& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_string()) return fail(where + ": \"" + key + "\" is not a text");
    out = it->get<std::string>();
    return true;
  }
  bool colour(const json& obj, const char* key, Colour& out, const std::string& where) {
    std::string hex;
    if (!text(obj, key, hex, where)) return false;
    if (hex.empty()) return true;
    if (hex.size() != 8 && hex.size() != 6) return fail(where + ": bad colour \"" + hex + "\"");
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
      int v = 0;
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
          return fail(where + ": bad colour \"" + hex + "\"");
        v = v * 16 + d;
      }
      c[i] = static_cast<float>(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }

  bool bones(const json& root) {
    auto it = root.find("bones");
    if (it == root.end() || !it->is_array() || it->empty()) return fail("no bones");
    for (const json& b : *it) {
      const std::string where = "bone " + std::to_string(data_->bones.size());
      if (!b.is_object()) return fail(where + " is not an object");
      BoneData bone;
      if (!text(b, "name", bone.name, where)) return false;
      if (bone.name.empty()) return fail(where + " has no name");
      const std::string at = "bone \"" + bone.name + "\"";
      if (data_->findBone(bone.name) >= 0) return fail(at + " is defined twice");
      std::string parent;
      if (!text(b, "parent", parent, at)) return false;
      if (!parent.empty()) {
        bone.parent = data_->findBone(parent);
        if (bone.parent < 0) return fail(at + ": parent \"" + parent + "\" is not an earlier bone");
      } else if (!data_->bones.empty()) {
        return fail(at + " has no parent; only the first bone is a root");
      }
      if (!number(b, "length", bone.length, at) || !number(b, "x", bone.x, at) || !number(b, "y", bone.y, at) ||
          !number(b, "rotation", bone.rotation, at) || !number(b, "scaleX", bone.scaleX, at) ||
          !number(b, "scaleY", bone.scaleY, at) || !number(b, "shearX", bone.shearX, at) ||
          !number(b, "shearY", bone.shearY, at))
        return false;
      bone.length *= scale_;
      bone.x *= scale_;
      bone.y *= scale_;
      std::string mode = "normal";
      if (!text(b, "transform", mode, at)) return false;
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
        return fail(at + ": unknown transform \"" + mode + "\"");
      data_->bones.push_back(std::move(bone));
    }
    return true;
  }

  bool slots(const json& root) {
    auto it = root.find("slots");
    if (it == root.end() || it->is_null()) return true;
    if (!it->is_array()) return fail("\"slots\" is not a list");
    for (const json& s : *it) {
      const std::string where = "slot " + std::to_string(data_->slots.size());
      if (!s.is_object()) return fail(where + " is not an object");
      SlotData slot;
      if (!text(s, "name", slot.name, where)) return false;
      if (slot.name.empty()) return fail(where + " has no name");
      const std::string at = "slot \"" + slot.name + "\"";
      if (data_->findSlot(slot.name) >= 0) return fail(at + " is defined twice");
      std::string bone;
      if (!text(s, "bone", bone, at)) return false;
      slot.bone = data_->findBone(bone);
      if (slot.bone < 0) return fail(at + ": no bone \"" + bone + "\"");
      if (!colour(s, "color", slot.colour, at) || !text(s, "attachment", slot.attachment, at)) return false;
      std::string blend = "normal";
      if (!text(s, "blend", blend, at)) return false;
      if (blend == "normal")
        slot.blend = SlotBlend::Normal;
      else if (blend == "additive")
        slot.blend = SlotBlend::Additive;
      else if (blend == "multiply")
        slot.blend = SlotBlend::Multiply;
      else if (blend == "screen")
        slot.blend = SlotBlend::Screen;
      else
        return fail(at + ": unknown blend \"" + blend + "\"");
      data_->slots.push_back(std::move(slot));
    }
    return true;
  }

  // Both shapes: {"default": {slot: {name: {...}}}} and
  // [{"name": "default", "attachments": {slot: {name: {...}}}}].
  bool skins(const json& root) {
    auto it = root.find("skins");
    if (it == root.end() || it->is_null()) return true;
    if (it->is_object()) {
      for (auto s = it->begin(); s != it->end(); ++s)
        if (!skin(s.key(), s.value())) return false;
    } else if (it->is_array()) {
      for (const json& s : *it) {
        if (!s.is_object()) return fail("a skin is not an object");
        std::string name;
        if (!text(s, "name", name, "skin")) return false;
        auto att = s.find("attachments");
        if (att == s.end()) continue;
        if (!skin(name, *att)) return false;
      }
    } else {
      return fail("\"skins\" is neither a map nor a list");
    }
    // The default skin is looked in first.
    std::stable_partition(data_->skins.begin(), data_->skins.end(), [](const Skin& s) { return s.name == "default"; });
    return true;
  }

  // Names are resolved here once, not by every pose.
  bool setupAttachments() {
    for (std::size_t i = 0; i < data_->slots.size(); ++i) {
      SlotData& slot = data_->slots[i];
      if (slot.attachment.empty()) continue;
      if (!known(static_cast<int>(i), slot.attachment))
        return fail("slot \"" + slot.name + "\": no attachment \"" + slot.attachment + "\" in the skins");
      slot.setupAttachment = data_->findAttachment(static_cast<int>(i), slot.attachment);
    }
    return true;
  }

  bool skin(const std::string& name, const json& slots) {
    const std::string where = "skin \"" + name + "\"";
    if (!slots.is_object()) return fail(where + " is not a map of slots");
    Skin skin;
    skin.name = name;
    for (auto s = slots.begin(); s != slots.end(); ++s) {
      const int slot = data_->findSlot(s.key());
      if (slot < 0) return fail(where + ": no slot \"" + s.key() + "\"");
      if (!s.value().is_object()) return fail(where + ", slot \"" + s.key() + "\" is not a map");
      for (auto a = s.value().begin(); a != s.value().end(); ++a) {
        const std::string at = where + ", attachment \"" + a.key() + "\"";
        const json& v = a.value();
        if (!v.is_object()) return fail(at + " is not an object");
        std::string type = "region";
        if (!text(v, "type", type, at)) return false;
        // Other kinds (meshes, boxes, paths) are not drawn here.
        if (type != "region") {
          skipped_.emplace_back(slot, a.key());
          continue;
        }
        RegionAttachment att;
        att.name = a.key();
        att.path = att.name;
        if (!text(v, "path", att.path, at) || !number(v, "x", att.x, at) || !number(v, "y", att.y, at) ||
            !number(v, "rotation", att.rotation, at) || !number(v, "scaleX", att.scaleX, at) ||
            !number(v, "scaleY", att.scaleY, at) || !number(v, "width", att.width, at) ||
            !number(v, "height", att.height, at) || !colour(v, "color", att.colour, at))
          return false;
        att.x *= scale_;
        att.y *= scale_;
        att.width *= scale_;
        att.height *= scale_;
        const AtlasRegion* region = data_->atlas.findRegion(att.path);
        if (!region) return fail(at + ": region \"" + att.path + "\" is not in the atlas");
        att.region = static_cast<int>(region - data_->atlas.regions.data());
        att.page = region->page;
        if (att.width == 0 && att.height == 0) {
          att.width = static_cast<float>(region->originalWidth) * scale_;
          att.height = static_cast<float>(region->originalHeight) * scale_;
        }
        placeCorners(att, *region);
        skin.entries.push_back({slot, att.name, static_cast<int>(data_->attachments.size())});
        data_->attachments.push_back(std::move(att));
      }
    }
    data_->skins.push_back(std::move(skin));
    return true;
  }

  static void placeCorners(RegionAttachment& att, const AtlasRegion& r) {
    const float ow = r.originalWidth > 0 ? static_cast<float>(r.originalWidth) : 1.0f;
    const float oh = r.originalHeight > 0 ? static_cast<float>(r.originalHeight) : 1.0f;
    const float fx = att.width / ow, fy = att.height / oh;
    // The packed part of a trimmed picture sits at its offset in the original.
    const float left = -att.width / 2 + static_cast<float>(r.offsetX) * fx;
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

  bool events(const json& root) {
    auto it = root.find("events");
    if (it == root.end() || it->is_null()) return true;
    if (!it->is_object()) return fail("\"events\" is not a map");
    for (auto e = it->begin(); e != it->end(); ++e) {
      const std::string at = "event \"" + e.key() + "\"";
      if (!e.value().is_object()) return fail(at + " is not an object");
      EventData ev;
      ev.name = e.key();
      if (!integer(e.value(), "int", ev.intValue, at) || !number(e.value(), "float", ev.floatValue, at) ||
          !text(e.value(), "string", ev.stringValue, at))
        return false;
      data_->events.push_back(std::move(ev));
    }
    return true;
  }

  int findEvent(std::string_view name) const {
    for (std::size_t i = 0; i < data_->events.size(); ++i)
      if (data_->events[i].name == name) return static_cast<int>(i);
    return -1;
  }

  bool animations(const json& root) {
    auto it = root.find("animations");
    if (it == root.end() || it->is_null()) return true;
    if (!it->is_object()) return fail("\"animations\" is not a map");
    for (auto a = it->begin(); a != it->end(); ++a) {
      Animation anim;
      anim.name = a.key();
      if (!animation(anim, a.value())) return false;
      data_->animations.push_back(std::move(anim));
    }
    return true;
  }

  // Key time and easing, shared by every timeline; keys must not go back in time.
  bool keyTime(const json& key, float& time, float previous, const std::string& at) {
    if (!key.is_object()) return fail(at + ": a key is not an object");
    time = 0;
    if (!number(key, "time", time, at)) return false;
    if (time < 0 || time < previous) return fail(at + ": keys out of time order");
    return true;
  }

  bool curve(const json& key, Curve& out, const std::string& at) {
    auto it = key.find("curve");
    if (it == key.end() || it->is_null()) return true;
    if (it->is_string()) {
      const std::string s = it->get<std::string>();
      if (s == "stepped")
        out.kind = Curve::Stepped;
      else if (s != "linear")
        return fail(at + ": unknown curve \"" + s + "\"");
      return true;
    }
    float c[4] = {0, 0, 1, 1};
    if (it->is_array()) {
      if (it->size() != 4) return fail(at + ": a curve needs four numbers");
      for (std::size_t i = 0; i < 4; ++i) {
        const json& v = (*it)[i];
        if (!v.is_number()) return fail(at + ": a curve needs four numbers");
        c[i] = static_cast<float>(v.get<double>());
      }
    } else if (it->is_number()) {
      c[0] = static_cast<float>(it->get<double>());
      if (!number(key, "c2", c[1], at) || !number(key, "c3", c[2], at) || !number(key, "c4", c[3], at)) return false;
    } else {
      return fail(at + ": bad curve");
    }
    for (float v : c)
      if (!std::isfinite(v)) return fail(at + ": bad curve");
    out.setBezier(c[0], c[1], c[2], c[3]);
    return true;
  }

  bool keyList(const json& list, const std::string& at) {
    if (!list.is_array()) return fail(at + " is not a list of keys");
    return true;
  }

  bool animation(Animation& anim, const json& a) {
    const std::string where = "animation \"" + anim.name + "\"";
    if (!a.is_object()) return fail(where + " is not an object");
    float duration = 0;
    if (auto bones = a.find("bones"); bones != a.end()) {
      if (!bones->is_object()) return fail(where + ": \"bones\" is not a map");
      for (auto b = bones->begin(); b != bones->end(); ++b) {
        const int bone = data_->findBone(b.key());
        if (bone < 0) return fail(where + ": no bone \"" + b.key() + "\"");
        if (!b.value().is_object()) return fail(where + ", bone \"" + b.key() + "\" is not a map");
        for (auto t = b.value().begin(); t != b.value().end(); ++t) {
          const std::string at = where + ", bone \"" + b.key() + "\", " + t.key();
          BoneTimeline tl;
          tl.bone = bone;
          float da = 0, db = 0, scale = 1;
          if (t.key() == "rotate") {
            tl.type = BoneTimeline::Rotate;
          } else if (t.key() == "translate") {
            tl.type = BoneTimeline::Translate;
            scale = scale_;
          } else if (t.key() == "scale") {
            tl.type = BoneTimeline::Scale;
            da = db = 1;
          } else if (t.key() == "shear") {
            tl.type = BoneTimeline::Shear;
          } else {
            return fail(at + ": unknown timeline");
          }
          if (!keyList(t.value(), at)) return false;
          for (const json& k : t.value()) {
            BoneTimeline::Key key{0, da, db, {}};
            if (!keyTime(k, key.time, tl.keys.empty() ? 0 : tl.keys.back().time, at)) return false;
            if (tl.type == BoneTimeline::Rotate) {
              // Older files call the angle "angle", newer ones "value".
              if (!number(k, "angle", key.a, at) || !number(k, "value", key.a, at)) return false;
            } else if (!number(k, "x", key.a, at) || !number(k, "y", key.b, at)) {
              return false;
            }
            key.a *= scale;
            key.b *= scale;
            if (!curve(k, key.curve, at)) return false;
            tl.keys.push_back(key);
          }
          if (tl.keys.empty()) continue;
          duration = std::max(duration, tl.keys.back().time);
          anim.bones.push_back(std::move(tl));
        }
      }
    }
    if (auto slots = a.find("slots"); slots != a.end()) {
      if (!slots->is_object()) return fail(where + ": \"slots\" is not a map");
      for (auto s = slots->begin(); s != slots->end(); ++s) {
        const int slot = data_->findSlot(s.key());
        if (slot < 0) return fail(where + ": no slot \"" + s.key() + "\"");
        if (!s.value().is_object()) return fail(where + ", slot \"" + s.key() + "\" is not a map");
        for (auto t = s.value().begin(); t != s.value().end(); ++t) {
          const std::string at = where + ", slot \"" + s.key() + "\", " + t.key();
          if (!keyList(t.value(), at)) return false;
          if (t.key() == "color" || t.key() == "rgba") {
            ColourTimeline tl;
            tl.slot = slot;
            for (const json& k : t.value()) {
              ColourTimeline::Key key{0, {}, {}};
              if (!keyTime(k, key.time, tl.keys.empty() ? 0 : tl.keys.back().time, at) ||
                  !colour(k, "color", key.colour, at) || !curve(k, key.curve, at))
                return false;
              tl.keys.push_back(key);
            }
            if (tl.keys.empty()) continue;
            duration = std::max(duration, tl.keys.back().time);
            anim.colours.push_back(std::move(tl));
          } else if (t.key() == "attachment") {
            AttachmentTimeline tl;
            tl.slot = slot;
            for (const json& k : t.value()) {
              AttachmentTimeline::Key key{0, {}, -1};
              if (!keyTime(k, key.time, tl.keys.empty() ? 0 : tl.keys.back().time, at) ||
                  !text(k, "name", key.name, at))
                return false;
              if (!key.name.empty()) {
                if (!known(slot, key.name)) return fail(at + ": no attachment \"" + key.name + "\"");
                key.attachment = data_->findAttachment(slot, key.name);
              }
              tl.keys.push_back(std::move(key));
            }
            if (tl.keys.empty()) continue;
            duration = std::max(duration, tl.keys.back().time);
            anim.attachments.push_back(std::move(tl));
          } else {
            return fail(at + ": unknown timeline");
          }
        }
      }
    }
    if (auto evs = a.find("events"); evs != a.end()) {
      const std::string at = where + ", events";
      if (!keyList(*evs, at)) return false;
      for (const json& k : *evs) {
        EventKey key;
        if (!keyTime(k, key.time, anim.events.empty() ? 0 : anim.events.back().time, at)) return false;
        std::string name;
        if (!text(k, "name", name, at)) return false;
        key.event = findEvent(name);
        if (key.event < 0) return fail(at + ": no event \"" + name + "\"");
        const EventData& ev = data_->events[static_cast<std::size_t>(key.event)];
        key.intValue = ev.intValue;
        key.floatValue = ev.floatValue;
        key.stringValue = ev.stringValue;
        if (!integer(k, "int", key.intValue, at) || !number(k, "float", key.floatValue, at) ||
            !text(k, "string", key.stringValue, at))
          return false;
        duration = std::max(duration, key.time);
        anim.events.push_back(std::move(key));
      }
    }
    auto order = a.find("drawOrder");
    if (order == a.end()) order = a.find("draworder");
    if (order != a.end()) {
      const std::string at = where + ", drawOrder";
      if (!keyList(*order, at)) return false;
      for (const json& k : *order) {
        DrawOrderKey key;
        if (!keyTime(k, key.time, anim.drawOrder.empty() ? 0 : anim.drawOrder.back().time, at)) return false;
        if (auto offsets = k.find("offsets"); offsets != k.end() && !offsets->is_null()) {
          if (!drawOrder(*offsets, key.order, at)) return false;
        }
        duration = std::max(duration, key.time);
        anim.drawOrder.push_back(std::move(key));
      }
    }
    anim.duration = duration;
    return true;
  }

  // Slots named in offsets move by their offset; the others keep their order
  // in the places left.
  bool drawOrder(const json& offsets, std::vector<int>& order, const std::string& at) {
    if (!offsets.is_array()) return fail(at + ": \"offsets\" is not a list");
    const int count = static_cast<int>(data_->slots.size());
    order.assign(static_cast<std::size_t>(count), -1);
    std::vector<int> unchanged;
    std::vector<bool> moved(static_cast<std::size_t>(count), false);
    int original = 0;
    for (const json& o : offsets) {
      if (!o.is_object()) return fail(at + ": an offset is not an object");
      std::string name;
      int offset = 0;
      if (!text(o, "slot", name, at) || !integer(o, "offset", offset, at)) return false;
      const int slot = data_->findSlot(name);
      if (slot < 0) return fail(at + ": no slot \"" + name + "\"");
      if (slot < original || moved[static_cast<std::size_t>(slot)]) return fail(at + ": offsets out of slot order");
      for (; original < slot; ++original) unchanged.push_back(original);
      const long target = static_cast<long>(slot) + offset;
      if (target < 0 || target >= count || order[static_cast<std::size_t>(target)] != -1)
        return fail(at + ": slot \"" + name + "\" moves outside the order");
      order[static_cast<std::size_t>(target)] = slot;
      moved[static_cast<std::size_t>(slot)] = true;
      ++original;
    }
    for (; original < count; ++original) unchanged.push_back(original);
    std::size_t next = 0;
    for (int& o : order)
      if (o == -1) {
        if (next >= unchanged.size()) return fail(at + ": bad offsets");
        o = unchanged[next++];
      }
    return true;
  }

  // Attachments we do not draw still count as named.
  bool known(int slot, const std::string& name) const {
    if (data_->findAttachment(slot, name) >= 0) return true;
    for (const auto& [s, n] : skipped_)
      if (s == slot && n == name) return true;
    return false;
  }

  const std::string& file_;
  std::vector<std::pair<int, std::string>> skipped_;
  float scale_;
  std::string& error_;
  std::shared_ptr<SkeletonData> data_;
};

}  // namespace

std::shared_ptr<SkeletonData> parseSkeletonJson(std::string_view json, Atlas atlas, const std::string& fileName,
                                                float scale, std::string& error) {
  if (!std::isfinite(scale) || scale <= 0) {
    error = fileName + ": bad scale";
    return nullptr;
  }
  Reader reader(fileName, scale, error);
  return reader.run(json, std::move(atlas));
}

std::shared_ptr<SkeletonData> parseSkeleton(std::string_view json, const std::string& jsonName,
                                            std::string_view atlasText, const std::string& atlasName, float scale,
                                            std::string& error) {
  Atlas atlas;
  if (!parseAtlas(atlasText, atlasName, atlas, error)) return nullptr;
  return parseSkeletonJson(json, std::move(atlas), jsonName, scale, error);
}

}  // namespace engine::skeleton
