/*
 * Turns a property-list sprite sheet into SheetData. parseSheet loads the XML, takes the format
 * from the metadata and passes each entry of "frames" to readFrame, which picks the keys for that
 * format and checks the numbers. The helpers report trouble by throwing Failure, which parseSheet
 * turns into an error text, so a caller gets either a whole sheet or an error. Dict values are
 * handles into the XML document and are usable only while parseSheet keeps it alive.
 */
#include "engine/assets/sheet_reader.hpp"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

namespace engine::assets {

namespace {

// Frames beyond this size are no texture a phone could hold.
constexpr float kMaxExtent = 16384;

// Thrown by the helpers with the place and the reason; parseSheet catches it and puts the sheet's
// label in front.
struct Failure {
  std::string why;
};

using Dict = std::map<std::string, pugi::xml_node>;

// A property-list dict is a flat run of key, value, key, value, so each key is paired with the
// next element after it.
Dict readDict(const pugi::xml_node& dict, const std::string& where) {
  Dict out;
  for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
    // Text and comments between the elements are passed over.
    if (n.type() != pugi::node_element) continue;
    if (std::strcmp(n.name(), "key") != 0)
      throw Failure{where + ": expected a key, found <" + std::string(n.name()) + ">"};
    pugi::xml_node value = n.next_sibling();
    while (value && value.type() != pugi::node_element) value = value.next_sibling();
    if (!value) throw Failure{where + ": key \"" + std::string(n.child_value()) + "\" has no value"};
    // A repeated key keeps its last value.
    out[n.child_value()] = value;
    // Steps onto the value, so the loop's next_sibling() moves on to the following key.
    n = value;
  }
  return out;
}

// std::from_chars accepts neither leading white space nor a plus sign, so both are cut off first.
std::optional<float> parseNumber(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up, so "12px" fails; from_chars can also read "inf" and "nan",
  // which are refused here.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The fallback covers only a key that is absent; one that is present but malformed still throws.
float number(const Dict& d, const char* key, const std::string& where, std::optional<float> fallback = {}) {
  auto it = d.find(key);
  if (it == d.end()) {
    if (fallback) return *fallback;
    throw Failure{where + ": no \"" + key + "\""};
  }
  const std::string tag = it->second.name();
  if (tag != "integer" && tag != "real" && tag != "string") throw Failure{where + ": \"" + key + "\" is not a number"};
  auto v = parseNumber(it->second.child_value());
  if (!v) throw Failure{where + ": \"" + key + "\" is not a number"};
  return *v;
}

// The value is the tag itself, <true/> or <false/>, and an absent key counts as false.
bool boolean(const Dict& d, const char* key, const std::string& where) {
  auto it = d.find(key);
  if (it == d.end()) return false;
  const std::string tag = it->second.name();
  if (tag == "true") return true;
  if (tag == "false") return false;
  throw Failure{where + ": \"" + key + "\" is not true or false"};
}

// "{{x,y},{w,h}}" or "{x,y}": count numbers between the braces and commas.
std::vector<float> numbers(const Dict& d, const char* key, std::size_t count, const std::string& where,
                           bool optional = false) {
  auto it = d.find(key);
  if (it == d.end()) {
    // Otherwise exactly count numbers come back, so an empty result tells the caller that the key
    // was absent.
    if (optional) return {};
    throw Failure{where + ": no \"" + key + "\""};
  }
  if (std::strcmp(it->second.name(), "string") != 0) throw Failure{where + ": \"" + key + "\" is not a text"};
  std::string_view s = it->second.child_value();
  std::vector<float> out;
  std::size_t i = 0;
  // Braces only separate and their nesting isn't checked: "{{2,3},{10,20}}" and "2,3,10,20" both
  // give 2, 3, 10, 20.
  while (i < s.size()) {
    const char c = s[i];
    if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    // A number runs up to the next brace or comma, not to a space: "1 ,2" works because
    // parseNumber trims, while "1 2" is one piece and fails.
    std::size_t j = i;
    while (j < s.size() && s[j] != '{' && s[j] != '}' && s[j] != ',') ++j;
    auto v = parseNumber(s.substr(i, j - i));
    if (!v || out.size() >= count) throw Failure{where + ": \"" + key + "\" is not of the form expected"};
    out.push_back(*v);
    i = j;
  }
  if (out.size() != count) throw Failure{where + ": \"" + key + "\" is not of the form expected"};
  return out;
}

// Expects the rectangle with the upright picture's width and height. An empty rectangle is
// refused, offsets may be negative, and an edge at exactly kMaxExtent still passes.
void checkFrame(const SheetFrameData& f, const std::string& where) {
  const render::Rect& r = f.rect;
  if (!(r.width > 0 && r.height > 0) || r.x < 0 || r.y < 0 || r.x + r.width > kMaxExtent || r.y + r.height > kMaxExtent)
    throw Failure{where + ": bad rectangle"};
  if (std::fabs(f.offset.x) > kMaxExtent || std::fabs(f.offset.y) > kMaxExtent) throw Failure{where + ": bad offset"};
  if (!(f.originalSize.width >= 0 && f.originalSize.height >= 0) || f.originalSize.width > kMaxExtent ||
      f.originalSize.height > kMaxExtent)
    throw Failure{where + ": bad source size"};
}

// Format 0 has one key per number, formats 1 and 2 pack the numbers into texts, and format 3 does
// so under other key names. Rotation is read for formats 2 and 3 only.
SheetFrameData readFrame(const std::string& name, const pugi::xml_node& node, int format, const std::string& where) {
  if (std::strcmp(node.name(), "dict") != 0) throw Failure{where + ": not a dict"};
  const Dict d = readDict(node, where);
  SheetFrameData f;
  f.name = name;
  if (format == 0) {
    f.rect = {number(d, "x", where), number(d, "y", where), number(d, "width", where), number(d, "height", where)};
    f.offset = {number(d, "offsetX", where, 0.0f), number(d, "offsetY", where, 0.0f)};
    // The sign of the original size is dropped, so -64 counts as 64.
    f.originalSize = {std::fabs(number(d, "originalWidth", where, 0.0f)),
                      std::fabs(number(d, "originalHeight", where, 0.0f))};
  } else if (format == 1 || format == 2) {
    auto r = numbers(d, "frame", 4, where);
    f.rect = {r[0], r[1], r[2], r[3]};
    auto o = numbers(d, "offset", 2, where, true);
    if (!o.empty()) f.offset = {o[0], o[1]};
    auto s = numbers(d, "sourceSize", 2, where, true);
    if (!s.empty()) f.originalSize = {s[0], s[1]};
    if (format == 2) f.rotated = boolean(d, "rotated", where);
  } else {
    auto r = numbers(d, "textureRect", 4, where);
    f.rect = {r[0], r[1], r[2], r[3]};
    auto o = numbers(d, "spriteOffset", 2, where, true);
    if (!o.empty()) f.offset = {o[0], o[1]};
    auto s = numbers(d, "spriteSourceSize", 2, where, true);
    if (!s.empty()) f.originalSize = {s[0], s[1]};
    f.rotated = boolean(d, "textureRotated", where);
  }
  // Untrimmed frames may leave the source size out.
  if (f.originalSize.width < f.rect.width || f.originalSize.height < f.rect.height)
    f.originalSize = {std::max(f.originalSize.width, f.rect.width), std::max(f.originalSize.height, f.rect.height)};
  // Must come before the sides are swapped: a rotated picture of 10x20 is checked as 10x20 and
  // then stored as 20x10, the area it covers in the texture.
  checkFrame(f, where);
  // The rectangle stored is the one the frame covers in the texture.
  if (f.rotated) std::swap(f.rect.width, f.rect.height);
  return f;
}

}  // namespace

SheetParse parseSheet(std::string_view xml, const std::string& label) {
  SheetParse out;
  pugi::xml_document doc;
  // pugixml parses a copy of its own, so the caller's buffer isn't changed.
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    out.error = "sprite sheet " + label + ": bad XML at byte " + std::to_string(parsed.offset) + " (" +
                parsed.description() + ")";
    return out;
  }
  try {
    pugi::xml_node plist = doc.child("plist");
    pugi::xml_node root = plist ? plist.child("dict") : pugi::xml_node();
    if (!root) throw Failure{"no <plist><dict>"};
    const Dict top = readDict(root, "top dict");
    int format = 0;
    auto meta = top.find("metadata");
    if (meta != top.end()) {
      if (std::strcmp(meta->second.name(), "dict") != 0) throw Failure{"metadata is not a dict"};
      const Dict m = readDict(meta->second, "metadata");
      const float f = number(m, "format", "metadata", 0.0f);
      // Tested as a float because casting an out-of-range float to int is undefined. 1.5 and 4 are
      // refused, and a missing format has become 0.
      if (f != std::floor(f) || f < 0 || f > 3) throw Failure{"metadata: unsupported format " + std::to_string(f)};
      format = static_cast<int>(f);
      auto tf = m.find("textureFileName");
      // The second key is looked at only when the first is absent.
      if (tf == m.end()) tf = m.find("realTextureFileName");
      if (tf != m.end()) {
        if (std::strcmp(tf->second.name(), "string") != 0) throw Failure{"metadata: textureFileName is not a text"};
        out.sheet.textureFileName = tf->second.child_value();
      }
    }
    out.sheet.format = format;
    auto frames = top.find("frames");
    if (frames == top.end()) throw Failure{"no \"frames\""};
    if (std::strcmp(frames->second.name(), "dict") != 0) throw Failure{"\"frames\" is not a dict"};
    // Walked by hand because readDict's map would sort the names and merge repeats; this way
    // frames keep the file's order and a repeated name stays as two entries.
    for (pugi::xml_node n = frames->second.first_child(); n; n = n.next_sibling()) {
      if (n.type() != pugi::node_element) continue;
      if (std::strcmp(n.name(), "key") != 0) throw Failure{"frames: expected a key"};
      pugi::xml_node value = n.next_sibling();
      while (value && value.type() != pugi::node_element) value = value.next_sibling();
      // Taken before the value is checked, so the error can name the frame.
      const std::string name = n.child_value();
      if (!value) throw Failure{"frame \"" + name + "\": no value"};
      if (name.empty()) throw Failure{"a frame without a name"};
      out.sheet.frames.push_back(readFrame(name, value, format, "frame \"" + name + "\""));
      n = value;
    }
  } catch (const Failure& f) {
    // Drops the frames read before the failure, so no half-filled sheet gets out.
    out.sheet = {};
    out.error = "sprite sheet " + label + ": " + f.why;
  }
  return out;
}

}  // namespace engine::assets
