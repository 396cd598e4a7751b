/*
 * Checks resource configs and keeps the registry of items and groups built from them. Decoding
 * reads the JSON and validates its whole shape, and parsing validates again before it changes
 * anything, so a malformed document adds nothing. Items are registered before groups, because
 * groups are resolved against the item map at that moment and hold the items themselves, not their
 * names.
 */
#include "packages/resource/resconfig.hpp"

#include "core/json.hpp"
#include "core/log.hpp"

namespace app {
namespace {

using core::DataNode;

// Returns the error, or nothing when the member is acceptable. An empty text passes, as the kind
// is checked and not the content.
std::optional<core::DataError> checkText(const DataNode& node, const char* member, bool required) {
  const DataNode m = node[member];
  if (m.isNil()) return required ? std::optional(m.error("missing (required)")) : std::nullopt;
  if (!m.isText()) return m.error(std::string("expected a text, found ") + m.kindText());
  return std::nullopt;
}

// Splits at commas without trimming: "a,b" gives "a" and "b", "a, b" gives "a" and " b", and an
// empty text gives one empty piece.
std::vector<std::string> splitKeys(const std::string& keys) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = keys.find(',', start);
    if (comma == std::string::npos) {
      out.push_back(keys.substr(start));
      return out;
    }
    out.push_back(keys.substr(start, comma - start));
    start = comma + 1;
  }
}

// A member left out or of another kind reads as an empty text, which is how optional textures and
// atlas reach the item.
std::string textOf(const DataNode& node, const char* member) {
  const DataNode m = node[member];
  return m.isText() ? m.string() : std::string();
}

// A list of objects each with the text members given (the optional ones
// may be left out).
std::optional<core::DataError> checkList(const DataNode& list, std::initializer_list<const char*> required,
                                         std::initializer_list<const char*> optional) {
  // A list may be left out, so a config can hold resources alone or groups alone.
  if (list.isNil()) return std::nullopt;
  if (!list.isArray()) return list.error(std::string("expected a list, found ") + list.kindText());
  for (std::size_t i = 0; i < list.length(); ++i) {
    const DataNode e = list.at(i);
    if (!e.isObject()) return e.error(std::string("expected an object, found ") + e.kindText());
    for (const char* m : required)
      if (auto error = checkText(e, m, true)) return error;
    for (const char* m : optional)
      if (auto error = checkText(e, m, false)) return error;
  }
  return std::nullopt;
}

}  // namespace

// Stops at the first error found, with resources checked before groups. It checks shape only: an
// unknown type or a key that names no resource passes.
std::optional<core::DataError> checkResConfig(const core::Document& config) {
  const DataNode root(config);
  if (!root.isObject()) return root.error(std::string("expected an object, found ") + root.kindText());
  if (auto error = checkList(root["resources"], {"name", "type", "url"}, {"textures", "atlas"})) return error;
  return checkList(root["groups"], {"name", "keys"}, {});
}

core::Decoded<core::Document> decodeResConfig(std::string_view text, const std::string& file) {
  auto doc = core::readJson(text, file);
  if (!doc) return doc;
  if (auto error = checkResConfig(*doc)) return *error;
  return doc;
}

// The pointer is into the map and is good until the group is removed.
const ResGroup* ResConfig::getGroupByName(const std::string& name) const {
  auto it = m_tGroupMap.find(name);
  return it == m_tGroupMap.end() ? nullptr : &it->second;
}

void ResConfig::removeGroup(const std::string& name) { m_tGroupMap.erase(name); }

// Keys may name groups or items, and a group wins over an item of the same name. Returns false for
// an empty key list, or for a taken name without override; unknown keys are reported and skipped,
// and the result is still true.
bool ResConfig::createGroup(const std::string& name, const std::vector<std::string>& keys, bool override) {
  if ((m_tGroupMap.count(name) && !override) || keys.empty()) return false;
  // Built aside and stored at the end, so a group may take in its own former content: name "a"
  // with keys "a" and "b" and override set extends "a" by "b".
  ResGroup group;
  for (const std::string& key : keys) {
    if (auto g = m_tGroupMap.find(key); g != m_tGroupMap.end()) {
      // Copies the other group's items as they are now; later changes to that group do not follow.
      // An item already taken is kept, so duplicates collapse into one entry.
      for (const auto& [itemName, item] : g->second) group.emplace(itemName, item);
    } else if (auto it = m_tResMap.find(key); it != m_tResMap.end()) {
      group.emplace(it->second->name, it->second);
    } else {
      core::printError("add item failed!");
    }
  }
  m_tGroupMap[name] = std::move(group);
  return true;
}

void ResConfig::parseConfig(const core::Document& config) {
  if (auto error = checkResConfig(config)) {
    core::printError("%s", error->text().c_str());
    return;
  }
  const DataNode root(config);
  const DataNode resources = root["resources"];
  for (std::size_t i = 0; i < resources.length(); ++i) {
    const DataNode e = resources.at(i);
    const std::string name = textOf(e, "name");
    // The first definition of a resource name stays, also across several configs. Groups differ: a
    // later one replaces an earlier one of the same name.
    if (m_tResMap.count(name)) continue;
    auto item = makeResItem(name, textOf(e, "type"), textOf(e, "url"), textOf(e, "textures"), textOf(e, "atlas"));
    m_tResMap[name] = item;
    core::printInfo("parse resource %s url %s", name.c_str(), item->url.c_str());
  }
  const DataNode groups = root["groups"];
  for (std::size_t i = 0; i < groups.length(); ++i) {
    const DataNode e = groups.at(i);
    const std::string name = textOf(e, "name");
    core::printInfo("parse group %s", name.c_str());
    ResGroup group;
    for (const std::string& piece : splitKeys(textOf(e, "keys"))) {
      // Keys are matched against items alone, so unlike in createGroup a config's group cannot
      // include another group. Unknown and repeated keys are skipped without a report.
      auto item = m_tResMap.find(piece);
      if (item == m_tResMap.end() || group.count(item->second->name)) continue;
      group.emplace(item->second->name, item->second);
      core::printInfo("group %s contains item: %s", name.c_str(), item->second->name.c_str());
    }
    m_tGroupMap[name] = std::move(group);
  }
}

ResItem ResConfig::getResItemInfo(const std::string& key) const {
  auto it = m_tResMap.find(key);
  return it == m_tResMap.end() ? nullptr : it->second;
}

// Replaces an item already registered under the name, where parseConfig would keep it. Groups
// formed earlier go on holding the item they took.
ResItem ResConfig::createCustomItem(const std::string& name, const std::string& type, const std::string& url,
                                    const std::string& textures, const std::string& atlas) {
  auto item = makeResItem(name, type, url, textures, atlas);
  m_tResMap[name] = item;
  return item;
}

}  // namespace app
