#include "engine/layout/layout_desc.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/layout/node_types.hpp"

namespace engine::layout {

using nlohmann::json;

namespace {

struct Failure {
  std::string message;
};

[[noreturn]] void fail(std::string message) { throw Failure{std::move(message)}; }

const char* jsonKind(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::string: return "a string";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    default: return "an unknown value";
  }
}

// Nesting of brackets outside strings. nlohmann would read any depth, but
// our own walk recurses, so the text is measured first.
bool nestingWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        inString = false;
      continue;
    }
    if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > limit) return false;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return true;
}

bool wholeNumber(const json& j, long long lo, long long hi, long long& out) {
  if (j.is_number_integer()) {
    const long long v = j.get<long long>();
    if (v < lo || v > hi) return false;
    out = v;
    return true;
  }
  if (j.is_number_unsigned()) {
    const auto v = j.get<unsigned long long>();
    if (v > static_cast<unsigned long long>(hi)) return false;
    out = static_cast<long long>(v);
    return out >= lo;
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi))
      return false;
    out = static_cast<long long>(d);
    return true;
  }
  return false;
}

// Within float range: layouts are drawn in design units.
bool finiteNumber(const json& j, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return std::isfinite(out) && std::fabs(out) <= 1e9;
}

bool vec2Of(const json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2) return false;
  double x, y;
  if (!finiteNumber(j[0], x) || !finiteNumber(j[1], y)) return false;
  out = Vec2(static_cast<float>(x), static_cast<float>(y));
  return true;
}

// A relative path under the search paths: no absolute names, no "..".
std::string pathProblem(std::string_view s) {
  if (s.empty()) return "is empty";
  if (s.front() == '/' || s.front() == '\\') return "must be a relative path";
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t end = s.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = s.size();
    if (s.substr(start, end - start) == "..") return "must not contain \"..\"";
    start = end + 1;
  }
  if (s.find('\0') != std::string_view::npos) return "contains a NUL byte";
  return "";
}

class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}

  std::shared_ptr<const LayoutDesc> read(std::string_view text) {
    auto desc = std::make_shared<LayoutDesc>();
    desc->file = file_;
    if (text.size() > kMaxFileBytes)
      fail(file_ + ": file too large (" + std::to_string(text.size()) + " bytes, at most " +
           std::to_string(kMaxFileBytes) + ")");
    if (!nestingWithin(text, 2 * kMaxDepth + 16))
      fail(file_ + ": nesting deeper than " + std::to_string(kMaxDepth) + " nodes");
    json doc;
    try {
      doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
      fail(file_ + ": malformed JSON at byte " + std::to_string(e.byte) + ": " + trimmed(e.what()));
    } catch (const json::exception& e) {
      fail(file_ + ": malformed JSON: " + trimmed(e.what()));
    }
    if (!doc.is_object()) fail(file_ + ": the layout must be a JSON object, found " + jsonKind(doc));
    for (const auto& [key, value] : doc.items()) {
      (void)value;
      if (key != "version" && key != "size" && key != "textures" && key != "root" && key != "timeline")
        fail(file_ + ": unknown key \"" + key + "\"");
    }
    long long version = 0;
    if (!doc.contains("version")) fail(file_ + ": missing \"version\"");
    if (!wholeNumber(doc["version"], 0, 1 << 30, version)) fail(file_ + ": \"version\" must be a whole number");
    if (version != 1) fail(file_ + ": unsupported version " + std::to_string(version) + " (this reader knows 1)");
    desc->version = 1;
    if (doc.contains("size")) {
      Vec2 v;
      if (!vec2Of(doc["size"], v) || v.x < 0 || v.y < 0)
        fail(file_ + ": \"size\" must be [width, height] with numbers of at least 0");
      desc->size = Size(v.x, v.y);
    }
    if (doc.contains("textures")) {
      const json& list = doc["textures"];
      if (!list.is_array()) fail(file_ + ": \"textures\" must be an array of file names");
      for (std::size_t i = 0; i < list.size(); ++i) {
        const json& t = list[i];
        const std::string where = file_ + ": textures[" + std::to_string(i) + "]";
        if (!t.is_string()) fail(where + " must be a string, found " + jsonKind(t));
        const std::string name = t.get<std::string>();
        if (auto p = pathProblem(name); !p.empty()) fail(where + " \"" + name + "\" " + p);
        if (!name.ends_with(".plist") && !name.ends_with(".png") && !name.ends_with(".jpg"))
          fail(where + " \"" + name + "\" must be a .plist, .png or .jpg file");
        if (name.ends_with(".plist") && std::find(desc->sheets.begin(), desc->sheets.end(), name) == desc->sheets.end())
          desc->sheets.push_back(name);
        addTexture(*desc, name);
      }
    }
    if (!doc.contains("root")) fail(file_ + ": missing \"root\"");
    readNode(doc["root"], desc->root, nodePathSegment(stringField(doc["root"], "name"), 0), 0, *desc, nullptr);
    if (doc.contains("timeline")) desc->timeline = readTimeline(doc["timeline"], *desc);
    return desc;
  }

 private:
  static std::string trimmed(std::string s) {
    // nlohmann prefixes "[json.exception.parse_error.101] "; the rest reads well.
    if (auto p = s.find("] "); p != std::string::npos && s.rfind("[json.exception", 0) == 0) s.erase(0, p + 2);
    return s;
  }

  void addTexture(LayoutDesc& desc, const std::string& name) {
    if (seen_.insert(name).second) desc.textures.push_back(name);
  }

  std::string nodeWhere(const std::string& path) const { return file_ + ": node " + path; }

  static std::string stringField(const json& j, const char* key) {
    if (j.is_object() && j.contains(key) && j[key].is_string()) return j[key].get<std::string>();
    return "";
  }

  void readNode(const json& j, NodeDesc& out, const std::string& path, int depth, LayoutDesc& desc,
                const TypeSpec* parent) {
    const std::string where = nodeWhere(path);
    if (depth >= kMaxDepth) fail(where + ": nodes nested deeper than " + std::to_string(kMaxDepth));
    if (++nodeCount_ > kMaxNodes) fail(where + ": more than " + std::to_string(kMaxNodes) + " nodes");
    if (!j.is_object()) fail(where + ": a node must be an object, found " + jsonKind(j));
    if (!j.contains("type")) fail(where + ": missing \"type\"");
    if (!j["type"].is_string()) fail(where + ": \"type\" must be a string, found " + jsonKind(j["type"]));
    const std::string type = j["type"].get<std::string>();
    const TypeSpec* spec = findType(type);
    if (!spec) fail(where + ": unknown widget type \"" + type + "\" (known: " + typeNames() + ")");
    out.type = spec->name;
    if (parent && parent->childrenMustBeWidgets && !spec->isWidget)
      fail(where + ": a " + parent->name + " holds widgets only, not a " + spec->name);
    if (!j.contains("name")) fail(where + ": missing \"name\" (every node has one; it may be empty)");
    if (!j["name"].is_string()) fail(where + ": \"name\" must be a string, found " + jsonKind(j["name"]));
    out.name = j["name"].get<std::string>();
    const auto& common = commonProps();
    for (const auto& [key, value] : j.items()) {
      if (key == "type" || key == "name" || key == "children") continue;
      int slot = -1;
      const PropSpec* prop = nullptr;
      for (std::size_t i = 0; i < spec->props.size(); ++i)
        if (spec->props[i].key == key) {
          slot = static_cast<int>(i);
          prop = &spec->props[i];
        }
      if (!prop)
        for (std::size_t i = 0; i < common.size(); ++i)
          if (common[i].key == key) {
            slot = static_cast<int>(spec->props.size() + i);
            prop = &common[i];
          }
      if (!prop) fail(where + ": unknown property \"" + key + "\" for " + spec->name);
      PropValue v = readValue(value, *prop, where + ": property \"" + key + "\"");
      if (v.kind == PropKind::Image && !v.s.empty() && v.s[0] != '#') addTexture(desc, v.s);
      out.props.emplace_back(slot, std::move(v));
    }
    std::sort(out.props.begin(), out.props.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (j.contains("children")) {
      const json& kids = j["children"];
      if (!kids.is_array()) fail(where + ": \"children\" must be an array, found " + jsonKind(kids));
      out.children.resize(kids.size());
      for (std::size_t i = 0; i < kids.size(); ++i) {
        const std::string childPath = path + "/" + nodePathSegment(stringField(kids[i], "name"), i);
        readNode(kids[i], out.children[i], childPath, depth + 1, desc, spec);
      }
    }
  }

  PropValue readValue(const json& j, const PropSpec& prop, const std::string& where) {
    PropValue v;
    v.kind = prop.kind;
    long long whole = 0;
    switch (prop.kind) {
      case PropKind::Bool:
        if (!j.is_boolean()) fail(where + " must be true or false, found " + jsonKind(j));
        v.b = j.get<bool>();
        break;
      case PropKind::Int:
        if (!wholeNumber(j, -2147483647LL - 1, 2147483647LL, whole))
          fail(where + " must be a whole number, found " + jsonKind(j));
        v.n = static_cast<double>(whole);
        break;
      case PropKind::Byte:
        if (!wholeNumber(j, 0, 255, whole)) fail(where + " must be a whole number from 0 to 255");
        v.n = static_cast<double>(whole);
        break;
      case PropKind::Number:
        if (!finiteNumber(j, v.n)) fail(where + " must be a number, found " + jsonKind(j));
        break;
      case PropKind::Percent:
        if (!finiteNumber(j, v.n) || v.n < 0 || v.n > 100) fail(where + " must be a number from 0 to 100");
        break;
      case PropKind::String:
      case PropKind::Text:
        if (!j.is_string()) fail(where + " must be a string, found " + jsonKind(j));
        v.s = j.get<std::string>();
        break;
      case PropKind::Image: {
        if (!j.is_string()) fail(where + " must be a string (an image file or \"#frame\"), found " + jsonKind(j));
        v.s = j.get<std::string>();
        if (v.s.empty()) break;  // no image
        if (v.s[0] == '#') {
          if (v.s.size() == 1) fail(where + " names an empty frame");
          break;
        }
        if (auto p = pathProblem(v.s); !p.empty()) fail(where + " \"" + v.s + "\" " + p);
        if (!v.s.ends_with(".png") && !v.s.ends_with(".jpg"))
          fail(where + " \"" + v.s + "\" must be a .png or .jpg file or \"#\" and a frame name");
        break;
      }
      case PropKind::Vec2:
        if (!vec2Of(j, v.v)) fail(where + " must be [x, y] of two numbers");
        break;
      case PropKind::Scale:
        if (j.is_number()) {
          if (!finiteNumber(j, v.n)) fail(where + " must be a number or [x, y]");
          v.v = Vec2(static_cast<float>(v.n), static_cast<float>(v.n));
        } else if (!vec2Of(j, v.v)) {
          fail(where + " must be a number or [x, y] of two numbers");
        }
        break;
      case PropKind::Colour: {
        if (!j.is_array() || j.size() != 3) fail(where + " must be [r, g, b] with whole numbers from 0 to 255");
        long long rgb[3];
        for (int i = 0; i < 3; ++i)
          if (!wholeNumber(j[static_cast<std::size_t>(i)], 0, 255, rgb[i]))
            fail(where + " must be [r, g, b] with whole numbers from 0 to 255");
        v.c = Color3B{static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                      static_cast<std::uint8_t>(rgb[2])};
        break;
      }
      case PropKind::Quad: {
        if (!j.is_array() || j.size() != 4) fail(where + " must be an array of four numbers");
        for (std::size_t i = 0; i < 4; ++i) {
          double d = 0;
          if (!finiteNumber(j[i], d)) fail(where + " must be an array of four numbers");
          v.q[i] = static_cast<float>(d);
        }
        break;
      }
      case PropKind::Enum: {
        if (!j.is_string()) fail(where + " must be a string, found " + jsonKind(j));
        v.s = j.get<std::string>();
        if (std::find(prop.choices.begin(), prop.choices.end(), v.s) == prop.choices.end()) {
          std::string all;
          for (const auto& c : prop.choices) all += (all.empty() ? "" : ", ") + c;
          fail(where + " \"" + v.s + "\" is not one of " + all);
        }
        break;
      }
    }
    return v;
  }

  // The one node a track path names, or a failure.
  const NodeDesc& resolve(const NodeDesc& root, const std::string& path, const std::string& where) {
    const NodeDesc* at = &root;
    if (path.empty()) return *at;
    std::size_t start = 0;
    while (true) {
      std::size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      const std::string seg = path.substr(start, end - start);
      const NodeDesc* found = nullptr;
      for (const auto& c : at->children)
        if (c.name == seg) {
          if (found) fail(where + ": node path \"" + path + "\" is ambiguous (two nodes named \"" + seg + "\")");
          found = &c;
        }
      if (!found) fail(where + ": node path \"" + path + "\" names no node (no \"" + seg + "\")");
      at = found;
      if (end == path.size()) return *at;
      start = end + 1;
    }
  }

  int frameOf(const json& j, int duration, const std::string& where) {
    long long f = 0;
    if (!wholeNumber(j, 0, duration, f))
      fail(where + " must be a whole frame number from 0 to " + std::to_string(duration));
    return static_cast<int>(f);
  }

  static void onlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& where) {
    for (const auto& [key, value] : j.items()) {
      (void)value;
      bool ok = false;
      for (const char* k : keys) ok = ok || key == k;
      if (!ok) fail(where + ": unknown key \"" + key + "\"");
    }
  }

  std::shared_ptr<const TimelineDesc> readTimeline(const json& j, LayoutDesc& desc) {
    const std::string where = file_ + ": timeline";
    auto t = std::make_shared<TimelineDesc>();
    if (!j.is_object()) fail(where + " must be an object, found " + jsonKind(j));
    onlyKeys(j, {"frameRate", "duration", "animations", "tracks", "events"}, where);
    if (j.contains("frameRate")) {
      if (!finiteNumber(j["frameRate"], t->frameRate) || t->frameRate <= 0 || t->frameRate > 240)
        fail(where + ": \"frameRate\" must be a number above 0 and at most 240");
    }
    if (!j.contains("duration")) fail(where + ": missing \"duration\"");
    long long duration = 0;
    if (!wholeNumber(j["duration"], 0, kMaxFrames, duration))
      fail(where + ": \"duration\" must be a whole number from 0 to " + std::to_string(kMaxFrames));
    t->duration = static_cast<int>(duration);

    if (j.contains("animations")) {
      const json& list = j["animations"];
      if (!list.is_array()) fail(where + ": \"animations\" must be an array");
      if (list.size() > static_cast<std::size_t>(kMaxAnimations))
        fail(where + ": more than " + std::to_string(kMaxAnimations) + " animations");
      for (std::size_t i = 0; i < list.size(); ++i) {
        const json& a = list[i];
        const std::string w = where + ": animations[" + std::to_string(i) + "]";
        if (!a.is_object()) fail(w + " must be an object");
        onlyKeys(a, {"name", "start", "end"}, w);
        AnimationInfo info;
        if (!a.contains("name") || !a["name"].is_string() || a["name"].get<std::string>().empty())
          fail(w + ": \"name\" must be a non-empty string");
        info.name = a["name"].get<std::string>();
        if (!a.contains("start") || !a.contains("end")) fail(w + " (\"" + info.name + "\"): needs \"start\" and \"end\"");
        info.startIndex = frameOf(a["start"], t->duration, w + ": \"start\"");
        info.endIndex = frameOf(a["end"], t->duration, w + ": \"end\"");
        if (info.startIndex > info.endIndex) fail(w + " (\"" + info.name + "\"): \"start\" is after \"end\"");
        for (const auto& other : t->animations)
          if (other.name == info.name) fail(w + ": animation name \"" + info.name + "\" is used twice");
        t->animations.push_back(std::move(info));
      }
    }

    if (j.contains("tracks")) {
      const json& list = j["tracks"];
      if (!list.is_array()) fail(where + ": \"tracks\" must be an array");
      int keyCount = 0;
      for (std::size_t i = 0; i < list.size(); ++i) {
        const json& tj = list[i];
        std::string w = where + ": tracks[" + std::to_string(i) + "]";
        if (!tj.is_object()) fail(w + " must be an object");
        onlyKeys(tj, {"node", "property", "keys"}, w);
        Track track;
        if (!tj.contains("node") || !tj["node"].is_string())
          fail(w + ": \"node\" must be a string (a node path, \"\" for the root)");
        track.node = tj["node"].get<std::string>();
        w += " (node \"" + track.node + "\")";
        const NodeDesc& target = resolve(desc.root, track.node, w);
        if (!tj.contains("property") || !tj["property"].is_string()) fail(w + ": \"property\" must be a string");
        const std::string prop = tj["property"].get<std::string>();
        bool known = false;
        for (auto p : {TrackProperty::Position, TrackProperty::Scale, TrackProperty::Rotation, TrackProperty::Opacity,
                       TrackProperty::Visible, TrackProperty::Colour, TrackProperty::SpriteFrame})
          if (prop == trackPropertyName(p)) {
            track.property = p;
            known = true;
          }
        if (!known)
          fail(w + ": unknown property \"" + prop +
               "\" (known: position, scale, rotation, opacity, visible, colour, spriteFrame)");
        if (track.property == TrackProperty::SpriteFrame && !findType(target.type)->showsImage)
          fail(w + ": a " + target.type + " shows no sprite frame");
        if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
          fail(w + ": \"keys\" must be a non-empty array");
        const json& keys = tj["keys"];
        keyCount += static_cast<int>(keys.size());
        if (keyCount > kMaxKeyframes) fail(w + ": more than " + std::to_string(kMaxKeyframes) + " keyframes");
        for (std::size_t k = 0; k < keys.size(); ++k) {
          const json& kj = keys[k];
          const std::string kw = w + ": keys[" + std::to_string(k) + "]";
          if (!kj.is_object()) fail(kw + " must be an object");
          onlyKeys(kj, {"frame", "value", "ease"}, kw);
          Keyframe key;
          if (!kj.contains("frame")) fail(kw + ": missing \"frame\"");
          key.frame = frameOf(kj["frame"], t->duration, kw + ": \"frame\"");
          if (!track.keys.empty() && key.frame <= track.keys.back().frame)
            fail(kw + ": frame " + std::to_string(key.frame) + " does not come after frame " +
                 std::to_string(track.keys.back().frame));
          if (!kj.contains("value")) fail(kw + ": missing \"value\"");
          PropSpec spec{"value", PropKind::Vec2, {}, nullptr};
          switch (track.property) {
            case TrackProperty::Position: spec.kind = PropKind::Vec2; break;
            case TrackProperty::Scale: spec.kind = PropKind::Scale; break;
            case TrackProperty::Rotation: spec.kind = PropKind::Number; break;
            case TrackProperty::Opacity: spec.kind = PropKind::Byte; break;
            case TrackProperty::Visible: spec.kind = PropKind::Bool; break;
            case TrackProperty::Colour: spec.kind = PropKind::Colour; break;
            case TrackProperty::SpriteFrame: spec.kind = PropKind::Image; break;
          }
          key.value = readValue(kj["value"], spec, kw + ": \"value\"");
          if (spec.kind == PropKind::Image && key.value.s.empty()) fail(kw + ": \"value\" names no image");
          if (kj.contains("ease")) {
            bool ok = false;
            if (kj["ease"].is_string()) key.ease = easeByName(kj["ease"].get<std::string>(), ok);
            if (!ok) fail(kw + ": \"ease\" must be linear, quadIn, quadOut, quadInOut, cubic..., quart..., quint... or sine...");
          }
          track.keys.push_back(std::move(key));
        }
        t->tracks.push_back(std::move(track));
      }
      // Timeline frames come after every node image in first-use order.
      for (const auto& track : t->tracks)
        for (const auto& key : track.keys)
          if (track.property == TrackProperty::SpriteFrame && key.value.s[0] != '#') addTexture(desc, key.value.s);
    }

    if (j.contains("events")) {
      const json& list = j["events"];
      if (!list.is_array()) fail(where + ": \"events\" must be an array");
      if (list.size() > static_cast<std::size_t>(kMaxEvents))
        fail(where + ": more than " + std::to_string(kMaxEvents) + " events");
      for (std::size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        const std::string w = where + ": events[" + std::to_string(i) + "]";
        if (!e.is_object()) fail(w + " must be an object");
        onlyKeys(e, {"frame", "name"}, w);
        FrameEvent ev;
        if (!e.contains("frame")) fail(w + ": missing \"frame\"");
        ev.frame = frameOf(e["frame"], t->duration, w + ": \"frame\"");
        if (!e.contains("name") || !e["name"].is_string()) fail(w + ": \"name\" must be a string");
        ev.name = e["name"].get<std::string>();
        t->events.push_back(std::move(ev));
      }
      std::stable_sort(t->events.begin(), t->events.end(),
                       [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
    }
    return t;
  }

  const std::string& file_;
  std::set<std::string> seen_;
  int nodeCount_ = 0;
};

}  // namespace

const PropValue* NodeDesc::find(std::string_view key) const {
  const TypeSpec* spec = findType(type);
  if (!spec) return nullptr;
  const auto& common = commonProps();
  for (const auto& [slot, value] : props) {
    const std::size_t s = static_cast<std::size_t>(slot);
    const std::string& k = s < spec->props.size() ? spec->props[s].key : common[s - spec->props.size()].key;
    if (k == key) return &value;
  }
  return nullptr;
}

std::string nodePathSegment(const std::string& name, std::size_t index) {
  return name.empty() ? "[" + std::to_string(index) + "]" : name;
}

ParseResult parseLayout(std::string_view text, const std::string& file) {
  ParseResult r;
  try {
    r.desc = Reader(file).read(text);
  } catch (const Failure& f) {
    r.error = f.message;
  } catch (const std::exception& e) {
    // Anything the JSON library throws that the checks above did not foresee.
    r.error = file + ": " + e.what();
  }
  return r;
}

Ease easeByName(std::string_view name, bool& ok) {
  static const std::pair<const char*, Ease> names[] = {
      {"linear", Ease::Linear},       {"quadIn", Ease::QuadIn},       {"quadOut", Ease::QuadOut},
      {"quadInOut", Ease::QuadInOut}, {"cubicIn", Ease::CubicIn},     {"cubicOut", Ease::CubicOut},
      {"cubicInOut", Ease::CubicInOut}, {"quartIn", Ease::QuartIn},   {"quartOut", Ease::QuartOut},
      {"quartInOut", Ease::QuartInOut}, {"quintIn", Ease::QuintIn},   {"quintOut", Ease::QuintOut},
      {"quintInOut", Ease::QuintInOut}, {"sineIn", Ease::SineIn},     {"sineOut", Ease::SineOut},
      {"sineInOut", Ease::SineInOut},
  };
  for (const auto& [n, e] : names)
    if (name == n) {
      ok = true;
      return e;
    }
  ok = false;
  return Ease::Linear;
}

const char* trackPropertyName(TrackProperty p) {
  switch (p) {
    case TrackProperty::Position: return "position";
    case TrackProperty::Scale: return "scale";
    case TrackProperty::Rotation: return "rotation";
    case TrackProperty::Opacity: return "opacity";
    case TrackProperty::Visible: return "visible";
    case TrackProperty::Colour: return "colour";
    case TrackProperty::SpriteFrame: return "spriteFrame";
  }
  return "?";
}

}  // namespace engine::layout
