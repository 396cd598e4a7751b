// Saved value maps as a small XML property list:
//   <plist version="1.0"><dict><key>k</key><string>v</string>...</dict></plist>
// Numbers are <real> with 17 significant digits so they read back exactly.

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/format.hpp"
#include "engine/file_utils.hpp"

namespace engine {
namespace {

// The outermost dict counts as depth 0, so the reader accepts 64 dicts nested below it and refuses
// the next.
constexpr int kMaxDepth = 64;

void writeValue(pugi::xml_node parent, const core::Value& v, int depth);

void writeDict(pugi::xml_node dict, const core::Table& t, int depth) {
  t.forEach([&](const core::Value& k, const core::Value& v) {
    if (!k.isText()) return;  // value maps have text keys only
    // Tested before the key is written, so a value of another kind leaves out its key as well;
    // readDict relies on strict key and value pairs.
    if (!(v.isText() || v.isNumber() || v.isBool() || v.isTable())) return;
    dict.append_child("key").text().set(std::string(k.asText()).c_str());
    writeValue(dict, v, depth + 1);
  });
}

void writeValue(pugi::xml_node parent, const core::Value& v, int depth) {
  switch (v.kind()) {
    case core::Kind::Text: parent.append_child("string").text().set(std::string(v.asText()).c_str()); break;
    case core::Kind::Number: {
      char buf[40];
      // For example, 0.1 is written as 0.10000000000000001, which strtod turns back into the same
      // double. The longest such text is well under 40 characters.
      std::snprintf(buf, sizeof buf, "%.17g", v.asNumber());
      parent.append_child("real").text().set(buf);
      break;
    }
    // A boolean is an element without text: its name is the value.
    case core::Kind::Boolean: parent.append_child(v.asBool() ? "true" : "false"); break;
    case core::Kind::Table:
      if (depth < kMaxDepth) writeDict(parent.append_child("dict"), v.asTable(), depth);
      break;
    default: break;
  }
}

bool readValue(pugi::xml_node node, core::Value& out, int depth, std::string& error);

bool readDict(pugi::xml_node dict, core::Table& t, int depth, std::string& error) {
  if (depth > kMaxDepth) {
    error = "value map nested too deeply";
    return false;
  }
  // Walks the children in pairs. The body ends by moving key onto the value just read, and the
  // loop's own step then goes to the next key. Stray text between elements has an empty name and
  // is refused as not being a <key>.
  for (pugi::xml_node key = dict.first_child(); key; key = key.next_sibling()) {
    if (std::string_view(key.name()) != "key") {
      error = std::string("expected <key>, found <") + key.name() + ">";
      return false;
    }
    pugi::xml_node val = key.next_sibling();
    if (!val) {
      error = std::string("key \"") + key.text().get() + "\" has no value";
      return false;
    }
    core::Value v;
    if (!readValue(val, v, depth + 1, error)) return false;
    t.set(core::Value(key.text().get()), std::move(v));
    key = val;
  }
  return true;
}

bool readValue(pugi::xml_node node, core::Value& out, int depth, std::string& error) {
  std::string_view name = node.name();
  if (name == "string") {
    out = core::Value(node.text().get());
  } else if (name == "real" || name == "integer") {
    const char* s = node.text().get();
    char* end = nullptr;
    double d = std::strtod(s, &end);
    // The first test refuses an empty text, the second anything left after the number, as in
    // "12abc".
    if (end == s || *end != '\0') {
      error = std::string("bad number \"") + s + "\"";
      return false;
    }
    out = core::Value(d);
  } else if (name == "true" || name == "false") {
    out = core::Value(name == "true");
  } else if (name == "dict") {
    auto t = core::Table::make();
    // The caller already added one to depth, so it is passed on as it is.
    if (!readDict(node, *t, depth, error)) return false;
    out = core::Value(t);
  } else {
    error = std::string("unknown value element <") + node.name() + ">";
    return false;
  }
  return true;
}

}  // namespace

std::string encodeValueMap(const core::Table& map) {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  auto plist = doc.append_child("plist");
  plist.append_attribute("version") = "1.0";
  writeDict(plist.append_child("dict"), map, 0);
  std::ostringstream ss;
  doc.save(ss, "  ", pugi::format_default, pugi::encoding_utf8);
  return std::move(ss).str();
}

// On failure the result is empty and error says why; on success error is left as it was.
core::Ref<core::Table> decodeValueMap(std::string_view text, std::string& error) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    error = std::string("malformed value map: ") + parsed.description() + " at offset " + std::to_string(parsed.offset);
    return {};
  }
  // A missing <plist> gives a null node whose child is null too, so the one test below covers both
  // elements.
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) {
    error = "value map has no <plist><dict>";
    return {};
  }
  auto t = core::Table::make();
  // A fault anywhere in the tree drops the whole table; a half-read map is not handed out.
  if (!readDict(dict, *t, 0, error)) return {};
  return t;
}

}  // namespace engine
