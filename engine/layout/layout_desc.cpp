/*
 * Checks layout JSON and turns it into a LayoutDesc, or into one error for the first fault met.
 * parseLayout makes a Reader for each call; its methods walk the JSON and leave by an exception at
 * the first problem, which parseLayout turns into the returned error. The order is fixed: listed
 * textures, then the node tree, then the timeline, because textures keep first-use order and
 * tracks name nodes that must already be read. Node properties and keyframe values pass through
 * the same readValue. Properties are stored under slot numbers, which NodeDesc::find decodes
 * again.
 */
#include "engine/layout/layout_desc.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/json.hpp"
#include "engine/layout/node_types.hpp"

namespace engine::layout {

using core::DataNode;

namespace {

// JSON objects read as tables with text keys, arrays as lists: an object is
// a table without list entries (an empty {} and [] read alike).
bool isObject(const DataNode& j) { return j.isTable() && j.length() == 0; }
bool isArray(const DataNode& j) { return j.isList(); }

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Accepts 3 and 3.0 but not 3.5. The range is compared as a double before the cast, so the cast
// cannot overflow; NaN fails the floor test and infinity the range test. out is written on success
// alone.
bool wholeNumber(const DataNode& j, long long lo, long long hi, long long& out) {
  if (!j.isNumber()) return false;
  const double d = j.number();
  if (d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi)) return false;
  out = static_cast<long long>(d);
  return true;
}

// Within float range: layouts are drawn in design units.
bool finiteNumber(const DataNode& j, double& out) {
  if (!j.isNumber()) return false;
  out = j.number();
  // NaN fails too, since a comparison with it is false. Unlike wholeNumber, this has already
  // written out when it refuses a number.
  return std::fabs(out) <= 1e9;
}

// out changes only when both coordinates pass.
bool vec2Of(const DataNode& j, Vec2& out) {
  if (!isArray(j) || j.length() != 2) return false;
  double x, y;
  if (!finiteNumber(j.at(0), x) || !finiteNumber(j.at(1), y)) return false;
  out = Vec2(static_cast<float>(x), static_cast<float>(y));
  return true;
}

// A relative path under the search paths: no absolute names, no "..".
std::string pathProblem(std::string_view s) {
  if (s.empty()) return "is empty";
  if (s.front() == '/' || s.front() == '\\') return "must be a relative path";
  std::size_t start = 0;
  // Compares whole segments, with either slash as separator: "a/../b" and "a\.." are refused,
  // "a..b" passes. The <= lets the last segment be looked at even when it is empty; start then
  // becomes size + 1 and ends the loop.
  while (start <= s.size()) {
    std::size_t end = s.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = s.size();
    if (s.substr(start, end - start) == "..") return "must not contain \"..\"";
    start = end + 1;
  }
  // C file functions end a name at the first NUL, so the name opened would differ from the one
  // checked here.
  if (s.find('\0') != std::string_view::npos) return "contains a NUL byte";
  return "";
}

// Serves one text: the seen textures and the node count add up over the whole read and are not
// reset. It holds the file name by reference, so that string must outlive the Reader.
class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}

  std::shared_ptr<const LayoutDesc> read(std::string_view text) {
    auto desc = std::make_shared<LayoutDesc>();
    desc->file = file_;
    // Two levels of JSON per node (the node and its children), and a few
    // for the document and the timeline.
    core::Decoded<core::Document> doc = core::readJson(text, file_, {kMaxFileBytes, 2 * kMaxDepth + 16});
    if (!doc) core::failData(doc.error());
    const DataNode root(*doc);
    if (!isObject(root)) root.fail(std::string("the layout must be a JSON object, found ") + root.kindText());
    // The closed list of keys makes a misspelt optional key, such as "timeLine", an error instead
    // of a silently missing part.
    root.onlyKeys({"version", "size", "textures", "root", "timeline"});
    long long version = 0;
    const DataNode v = root["version"];
    if (v.isNil()) v.fail("missing (required)");
    if (!wholeNumber(v, 0, 1 << 30, version)) v.fail(std::string("must be a whole number, found ") + v.kindText());
    // Tested before the size, textures and nodes are looked at, so a file of another version is
    // reported by its version and not by some value this reader cannot take.
    if (version != 1) v.fail("unsupported version " + std::to_string(version) + " (this reader knows 1)");
    desc->version = 1;
    if (const DataNode size = root["size"]; !size.isNil()) {
      Vec2 sz;
      // Zero is allowed for either side; negative numbers are not.
      if (!vec2Of(size, sz) || sz.x < 0 || sz.y < 0) size.fail("must be [width, height] with numbers of at least 0");
      desc->size = Size(sz.x, sz.y);
    }
    if (const DataNode list = root["textures"]; !list.isNil()) {
      if (!isArray(list)) list.fail(std::string("must be a list of file names, found ") + list.kindText());
      for (std::size_t i = 0; i < list.length(); ++i) {
        const DataNode t = list.at(i);
        if (!t.isText()) t.fail(std::string("must be a text, found ") + t.kindText());
        const std::string name = t.string();
        if (auto p = pathProblem(name); !p.empty()) t.fail(quoted(name) + " " + p);
        if (!name.ends_with(".plist") && !name.ends_with(".png") && !name.ends_with(".jpg"))
          t.fail(quoted(name) + " must be a .plist, .png or .jpg file");
        // A sheet goes into both lists: sheets, which the build loads before any node, and
        // textures. Repeats are dropped from both, so "a.plist" listed twice gives one entry in
        // each.
        if (name.ends_with(".plist") && std::find(desc->sheets.begin(), desc->sheets.end(), name) == desc->sheets.end())
          desc->sheets.push_back(name);
        addTexture(*desc, name);
      }
    }
    const DataNode top = root["root"];
    if (top.isNil()) top.fail("missing (required)");
    // The name is read leniently here, just to have a path for messages; readNode then checks it
    // strictly. A root without a name appears as "[0]".
    readNode(top, desc->root, nodePathSegment(stringField(top, "name"), 0), 0, *desc, nullptr);
    // Must follow the root: track paths are resolved against the finished tree, and frame images
    // are added after those of the nodes.
    if (const DataNode tl = root["timeline"]; !tl.isNil()) desc->timeline = readTimeline(tl, *desc);
    return desc;
  }

 private:
  void addTexture(LayoutDesc& desc, const std::string& name) {
    // insert reports true for a new name alone, which removes repeats while the vector keeps
    // first-use order.
    if (seen_.insert(name).second) desc.textures.push_back(name);
  }

  // A missing field and one of the wrong kind both give "". Use it where a strict check follows or
  // the value merely labels a message.
  static std::string stringField(const DataNode& j, const char* key) {
    const DataNode v = j[key];
    return v.isText() ? v.string() : std::string();
  }

  // Errors inside a node also name the node by its path of names.
  [[noreturn]] static void nodeFail(const DataNode& at, const std::string& path, const std::string& message) {
    at.fail(message + " (node " + path + ")");
  }

  void readNode(const DataNode& j, NodeDesc& out, const std::string& path, int depth, LayoutDesc& desc,
                const TypeSpec* parent) {
    // Tested before anything else so that the recursion is bounded. The root has depth 0, so
    // kMaxDepth levels fit.
    if (depth >= kMaxDepth) nodeFail(j, path, "nodes nested deeper than " + std::to_string(kMaxDepth));
    // Counts nodes over the whole tree, not per parent.
    if (++nodeCount_ > kMaxNodes) nodeFail(j, path, "more than " + std::to_string(kMaxNodes) + " nodes");
    if (!isObject(j)) nodeFail(j, path, std::string("a node must be an object, found ") + j.kindText());
    const DataNode typeNode = j["type"];
    if (typeNode.isNil()) nodeFail(typeNode, path, "missing (required)");
    if (!typeNode.isText()) nodeFail(typeNode, path, std::string("must be a text, found ") + typeNode.kindText());
    const std::string type = typeNode.string();
    const TypeSpec* spec = findType(type);
    if (!spec) nodeFail(typeNode, path, "unknown widget type " + quoted(type) + " (known: " + typeNames() + ")");
    out.type = spec->name;
    // Looks at the direct parent alone; the root has none and may be of any known type.
    if (parent && parent->childrenMustBeWidgets && !spec->isWidget)
      nodeFail(typeNode, path, "a " + parent->name + " holds widgets only, not a " + spec->name);
    const DataNode nameNode = j["name"];
    if (nameNode.isNil()) nodeFail(nameNode, path, "missing (every node has one; it may be empty)");
    if (!nameNode.isText()) nodeFail(nameNode, path, std::string("must be a text, found ") + nameNode.kindText());
    out.name = nameNode.string();
    const auto& common = commonProps();
    j.forEach([&](const core::Value& k, const DataNode& value) {
      const std::string_view key = k.asText();  // an object's keys are texts
      if (key == "type" || key == "name" || key == "children") return;
      int slot = -1;
      const PropSpec* prop = nullptr;
      // The type's own properties are searched first and the common ones only when none matched,
      // so an own property hides a common one with the same key.
      for (std::size_t i = 0; i < spec->props.size(); ++i)
        if (spec->props[i].key == key) {
          slot = static_cast<int>(i);
          prop = &spec->props[i];
        }
      if (!prop)
        for (std::size_t i = 0; i < common.size(); ++i)
          if (common[i].key == key) {
            // Common properties are numbered after the type's own: with 5 own ones, common[2] gets
            // slot 7. Decoding subtracts the same count, so the property lists must not change
            // between reading a description and using it.
            slot = static_cast<int>(spec->props.size() + i);
            prop = &common[i];
          }
      if (!prop) nodeFail(value, path, "unknown property " + quoted(key) + " for " + spec->name);
      PropValue pv = readValue(value, *prop, &path);
      // A "#frame" name refers to a picture inside a sheet and an empty name to no picture, so
      // neither is a file to list.
      if (pv.kind == PropKind::Image && !pv.s.empty() && pv.s[0] != '#') addTexture(desc, pv.s);
      out.props.emplace_back(slot, std::move(pv));
    });
    // Puts the properties into slot order, whatever order the JSON had. The build applies them in
    // this order, the type's own before the common ones, so the order of the property lists
    // decides which takes effect last.
    std::sort(out.props.begin(), out.props.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (const DataNode kids = j["children"]; !kids.isNil()) {
      if (!isArray(kids)) nodeFail(kids, path, std::string("must be a list of nodes, found ") + kids.kindText());
      // Sized once before the loop, because the recursion holds references into this vector, which
      // growth would invalidate.
      out.children.resize(kids.length());
      for (std::size_t i = 0; i < kids.length(); ++i) {
        const DataNode kid = kids.at(i);
        // Under "panel", a third child without a name is reported as "panel/[2]".
        const std::string childPath = path + "/" + nodePathSegment(stringField(kid, "name"), i);
        readNode(kid, out.children[i], childPath, depth + 1, desc, spec);
      }
    }
  }

  // nodePath: the node a property belongs to, for messages; null for keyframes.
  PropValue readValue(const DataNode& j, const PropSpec& prop, const std::string* nodePath) {
    // kind tells which field carries the value; the other fields keep their defaults, except that
    // a Scale given as one number also leaves it in n.
    PropValue v;
    v.kind = prop.kind;
    long long whole = 0;
    // Both branches end by throwing, so the code after a call to bad runs for good values alone.
    auto bad = [&](const std::string& message) {
      if (nodePath) nodeFail(j, *nodePath, message);
      j.fail(message);
    };
    const auto found = [&] { return std::string(", found ") + j.kindText(); };
    switch (prop.kind) {
      case PropKind::Bool:
        if (!j.isBool()) bad("must be true or false" + found());
        v.b = j.boolean();
        break;
      case PropKind::Int:
        // The full 32-bit range, -2147483648 to 2147483647; a double holds each of these exactly.
        if (!wholeNumber(j, -2147483647LL - 1, 2147483647LL, whole)) bad("must be a whole number" + found());
        v.n = static_cast<double>(whole);
        break;
      case PropKind::Byte:
        if (!wholeNumber(j, 0, 255, whole)) bad("must be a whole number from 0 to 255");
        v.n = static_cast<double>(whole);
        break;
      case PropKind::Number:
        if (!finiteNumber(j, v.n)) bad("must be a number" + found());
        break;
      case PropKind::Percent:
        if (!finiteNumber(j, v.n) || v.n < 0 || v.n > 100) bad("must be a number from 0 to 100");
        break;
      case PropKind::String:
      // String and Text are checked alike; the kind stored in v is all that tells them apart
      // later.
      case PropKind::Text:
        if (!j.isText()) bad("must be a text" + found());
        v.s = j.string();
        break;
      case PropKind::Image: {
        if (!j.isText()) bad("must be a text (an image file or \"#frame\")" + found());
        v.s = j.string();
        if (v.s.empty()) break;  // no image
        // Whether the frame exists is not checked here, just that a name follows the "#".
        if (v.s[0] == '#') {
          if (v.s.size() == 1) bad("names an empty frame");
          break;
        }
        if (auto p = pathProblem(v.s); !p.empty()) bad(quoted(v.s) + " " + p);
        if (!v.s.ends_with(".png") && !v.s.ends_with(".jpg"))
          bad(quoted(v.s) + " must be a .png or .jpg file or \"#\" and a frame name");
        break;
      }
      case PropKind::Vec2:
        if (!vec2Of(j, v.v)) bad("must be [x, y] of two numbers");
        break;
      case PropKind::Scale:
        // One number serves both axes: 2 gives the same vector as [2, 2].
        if (j.isNumber()) {
          if (!finiteNumber(j, v.n)) bad("must be a number or [x, y]");
          v.v = Vec2(static_cast<float>(v.n), static_cast<float>(v.n));
        } else if (!vec2Of(j, v.v)) {
          bad("must be a number or [x, y] of two numbers");
        }
        break;
      case PropKind::Colour: {
        if (!isArray(j) || j.length() != 3) bad("must be [r, g, b] with whole numbers from 0 to 255");
        long long rgb[3];
        for (std::size_t i = 0; i < 3; ++i)
          if (!wholeNumber(j.at(i), 0, 255, rgb[i])) bad("must be [r, g, b] with whole numbers from 0 to 255");
        // The range check above means these casts lose nothing.
        v.c = Color3B{static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                      static_cast<std::uint8_t>(rgb[2])};
        break;
      }
      case PropKind::Quad: {
        if (!isArray(j) || j.length() != 4) bad("must be a list of four numbers");
        for (std::size_t i = 0; i < 4; ++i) {
          double d = 0;
          if (!finiteNumber(j.at(i), d)) bad("must be a list of four numbers");
          v.q[i] = static_cast<float>(d);
        }
        break;
      }
      case PropKind::Enum: {
        if (!j.isText()) bad("must be a text" + found());
        v.s = j.string();
        if (std::find(prop.choices.begin(), prop.choices.end(), v.s) == prop.choices.end()) {
          std::string all;
          // Joins the choices for the message: "a" and "b" become "a, b".
          for (const auto& c : prop.choices) all += (all.empty() ? "" : ", ") + c;
          bad(quoted(v.s) + " is not one of " + all);
        }
        break;
      }
    }
    return v;
  }

  // The one node a track path names, or a failure at the path.
  static const NodeDesc& resolve(const NodeDesc& root, const DataNode& at) {
    // Follows child names down from the root, whose own name is not part of the path:
    // "panel/title" is the child title of the root's child panel, and "" is the root itself. The
    // "[2]" form used in messages is not understood as an index; segments are compared with the
    // names as written.
    const std::string path = at.string();
    const NodeDesc* node = &root;
    if (path.empty()) return *node;
    std::size_t start = 0;
    while (true) {
      std::size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      const std::string seg = path.substr(start, end - start);
      const NodeDesc* found = nullptr;
      for (const auto& c : node->children)
        if (c.name == seg) {
          // The scan goes on after a match to notice a second one. Two siblings with the same name
          // do no harm until a track path passes through that name.
          if (found) at.fail("node path " + quoted(path) + " is ambiguous (two nodes named " + quoted(seg) + ")");
          found = &c;
        }
      if (!found) at.fail("node path " + quoted(path) + " names no node (no " + quoted(seg) + ")");
      node = found;
      if (end == path.size()) return *node;
      start = end + 1;
    }
  }

  static int frameOf(const DataNode& j, int duration) {
    long long f = 0;
    if (j.isNil()) j.fail("missing (required)");
    // The last frame is included: a duration of 60 allows frames 0 to 60.
    if (!wholeNumber(j, 0, duration, f)) j.fail("must be a whole frame number from 0 to " + std::to_string(duration));
    return static_cast<int>(f);
  }

  // An object with only these keys.
  static void objectOf(const DataNode& j, std::initializer_list<std::string_view> keys) {
    if (!isObject(j)) j.fail(std::string("must be an object, found ") + j.kindText());
    j.onlyKeys(keys);
  }

  std::shared_ptr<const TimelineDesc> readTimeline(const DataNode& j, LayoutDesc& desc) {
    auto t = std::make_shared<TimelineDesc>();
    objectOf(j, {"frameRate", "duration", "animations", "tracks", "events"});
    if (const DataNode rate = j["frameRate"]; !rate.isNil()) {
      // The number lands directly in the description, but a refused one ends the read, so it is
      // not seen outside. Without the key the default of TimelineDesc stays.
      if (!finiteNumber(rate, t->frameRate) || t->frameRate <= 0 || t->frameRate > 240)
        rate.fail("must be a number above 0 and at most 240");
    }
    const DataNode dur = j["duration"];
    if (dur.isNil()) dur.fail("missing (required)");
    // Read before the animations, tracks and events, since their frame numbers are checked against
    // it.
    long long duration = 0;
    if (!wholeNumber(dur, 0, kMaxFrames, duration))
      dur.fail("must be a whole number from 0 to " + std::to_string(kMaxFrames));
    t->duration = static_cast<int>(duration);

    if (const DataNode list = j["animations"]; !list.isNil()) {
      if (!isArray(list)) list.fail(std::string("must be a list, found ") + list.kindText());
      if (list.length() > static_cast<std::size_t>(kMaxAnimations))
        list.fail("more than " + std::to_string(kMaxAnimations) + " animations");
      for (std::size_t i = 0; i < list.length(); ++i) {
        const DataNode a = list.at(i);
        objectOf(a, {"name", "start", "end"});
        AnimationInfo info;
        const DataNode name = a["name"];
        if (!name.isText() || name.text().empty()) name.fail("must be a non-empty text");
        info.name = name.string();
        info.startIndex = frameOf(a["start"], t->duration);
        info.endIndex = frameOf(a["end"], t->duration);
        // An equal start and end is accepted and gives an animation of one frame.
        if (info.startIndex > info.endIndex) a["start"].fail("\"start\" is after \"end\" in " + quoted(info.name));
        // Compares with the earlier animations one by one; the limit above bounds that work.
        for (const auto& other : t->animations)
          if (other.name == info.name) name.fail("animation name " + quoted(info.name) + " is used twice");
        t->animations.push_back(std::move(info));
      }
    }

    if (const DataNode list = j["tracks"]; !list.isNil()) {
      if (!isArray(list)) list.fail(std::string("must be a list, found ") + list.kindText());
      // Summed over all tracks, so kMaxKeyframes limits the timeline and not a single track.
      int keyCount = 0;
      for (std::size_t i = 0; i < list.length(); ++i) {
        const DataNode tj = list.at(i);
        objectOf(tj, {"node", "property", "keys"});
        Track track;
        const DataNode nodePath = tj["node"];
        if (!nodePath.isText()) nodePath.fail("must be a text (a node path, \"\" for the root)");
        track.node = nodePath.string();
        // Fails here when the path names no node or more than one, so an accepted track has
        // exactly one target in the description.
        const NodeDesc& target = resolve(desc.root, nodePath);
        const DataNode propNode = tj["property"];
        if (!propNode.isText()) propNode.fail(std::string("must be a text, found ") + propNode.kindText());
        const std::string_view prop = propNode.text();
        bool known = false;
        // Names are matched through trackPropertyName. A new TrackProperty must be added to this
        // list, to the message below and to the switch that picks the value kind, or files cannot
        // use it.
        for (auto p : {TrackProperty::Position, TrackProperty::Scale, TrackProperty::Rotation, TrackProperty::Opacity,
                       TrackProperty::Visible, TrackProperty::Colour, TrackProperty::SpriteFrame})
          if (prop == trackPropertyName(p)) {
            track.property = p;
            known = true;
          }
        if (!known)
          propNode.fail("unknown property " + quoted(prop) +
                        " (known: position, scale, rotation, opacity, visible, colour, spriteFrame)");
        // findType cannot give null here, because readNode stored the name of a type it had found.
        if (track.property == TrackProperty::SpriteFrame && !findType(target.type)->showsImage)
          propNode.fail("a " + target.type + " shows no sprite frame (node " + quoted(track.node) + ")");
        const DataNode keys = tj["keys"];
        if (!isArray(keys) || keys.length() == 0) keys.fail("must be a non-empty list");
        keyCount += static_cast<int>(keys.length());
        if (keyCount > kMaxKeyframes) keys.fail("more than " + std::to_string(kMaxKeyframes) + " keyframes");
        for (std::size_t k = 0; k < keys.length(); ++k) {
          const DataNode kj = keys.at(k);
          objectOf(kj, {"frame", "value", "ease"});
          Keyframe key;
          key.frame = frameOf(kj["frame"], t->duration);
          // Frames must strictly increase: 0, 10, 10 fails at the third key. An accepted track is
          // therefore sorted, with one key at most per frame.
          if (!track.keys.empty() && key.frame <= track.keys.back().frame)
            kj["frame"].fail("frame " + std::to_string(key.frame) + " does not come after frame " +
                             std::to_string(track.keys.back().frame));
          const DataNode value = kj["value"];
          if (value.isNil()) value.fail("missing (required)");
          // A made-up property that lets keyframe values pass the same checks as node properties.
          // Its kind is set by the switch, and its null last member is not used while reading.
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
          key.value = readValue(value, spec, nullptr);
          // A node may have an empty image, a keyframe may not. The loop over the finished tracks
          // relies on this when it looks at the first character of the name.
          if (spec.kind == PropKind::Image && key.value.s.empty()) value.fail("names no image");
          if (const DataNode ease = kj["ease"]; !ease.isNil()) {
            // Stays false for a value that is not a text, so a number gets the same message as an
            // unknown name. Without the key, the default of Keyframe stays.
            bool ok = false;
            if (ease.isText()) key.ease = easeByName(ease.text(), ok);
            if (!ok) ease.fail("must be linear, quadIn, quadOut, quadInOut, cubic..., quart..., quint... or sine...");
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

    if (const DataNode list = j["events"]; !list.isNil()) {
      if (!isArray(list)) list.fail(std::string("must be a list, found ") + list.kindText());
      if (list.length() > static_cast<std::size_t>(kMaxEvents))
        list.fail("more than " + std::to_string(kMaxEvents) + " events");
      for (std::size_t i = 0; i < list.length(); ++i) {
        const DataNode e = list.at(i);
        objectOf(e, {"frame", "name"});
        FrameEvent ev;
        ev.frame = frameOf(e["frame"], t->duration);
        const DataNode name = e["name"];
        if (!name.isText()) name.fail(std::string("must be a text, found ") + name.kindText());
        // May be empty, unlike the name of an animation.
        ev.name = name.string();
        t->events.push_back(std::move(ev));
      }
      // The file may list events in any order. The stable sort keeps events of one frame as
      // written: frames 5, 2, 5 become 2, then the first 5, then the second.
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

// Gives null when the layout did not write the property, without falling back to a default. The
// pointer leads into props, so it holds only while this description lives and props is unchanged.
const PropValue* NodeDesc::find(std::string_view key) const {
  const TypeSpec* spec = findType(type);
  if (!spec) return nullptr;
  const auto& common = commonProps();
  for (const auto& [slot, value] : props) {
    const std::size_t s = static_cast<std::size_t>(slot);
    // The same decoding as in the build: slots below the type's own count are its own, the rest
    // index the common list.
    const std::string& k = s < spec->props.size() ? spec->props[s].key : common[s - spec->props.size()].key;
    if (k == key) return &value;
  }
  return nullptr;
}

// The index counts from 0 among the siblings. Reader and build both name nodes through this, so
// their messages agree on the path.
std::string nodePathSegment(const std::string& name, std::size_t index) {
  return name.empty() ? "[" + std::to_string(index) + "]" : name;
}

core::Decoded<std::shared_ptr<const LayoutDesc>> parseLayout(std::string_view text, const std::string& file) {
  try {
    return Reader(file).read(text);
  } catch (const core::DataFailure& f) {
    // Just DataFailure becomes a returned error; other exceptions, such as a failed allocation,
    // pass on to the caller.
    return f.error();
  }
}

// Names must match exactly, including case. ok is needed because Linear is both a real answer and
// the value given for an unknown name.
Ease easeByName(std::string_view name, bool& ok) {
  static const std::pair<const char*, Ease> names[] = {
      {"linear", Ease::Linear},         {"quadIn", Ease::QuadIn},   {"quadOut", Ease::QuadOut},
      {"quadInOut", Ease::QuadInOut},   {"cubicIn", Ease::CubicIn}, {"cubicOut", Ease::CubicOut},
      {"cubicInOut", Ease::CubicInOut}, {"quartIn", Ease::QuartIn}, {"quartOut", Ease::QuartOut},
      {"quartInOut", Ease::QuartInOut}, {"quintIn", Ease::QuintIn}, {"quintOut", Ease::QuintOut},
      {"quintInOut", Ease::QuintInOut}, {"sineIn", Ease::SineIn},   {"sineOut", Ease::SineOut},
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

// These texts are also what the reader accepts for "property" in a track, so changing one changes
// the file format.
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
