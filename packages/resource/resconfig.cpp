#include "packages/resource/resconfig.hpp"

#include "core/log.hpp"

namespace app {
namespace {

using nlohmann::json;

std::string checkText(const json& node, const char* member, bool required, const std::string& where) {
  auto it = node.find(member);
  if (it == node.end()) return required ? where + ": member \"" + member + "\" is missing" : "";
  if (!it->is_string()) return where + ": member \"" + member + "\" is not a string";
  return "";
}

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

std::string textOf(const json& node, const char* member) {
  auto it = node.find(member);
  return it == node.end() ? std::string() : it->get<std::string>();
}

}  // namespace

std::string checkResConfig(const json& config, const std::string& label) {
  if (!config.is_object()) return label + ": the top level is not an object";
  if (auto it = config.find("resources"); it != config.end()) {
    if (!it->is_array()) return label + ": \"resources\" is not an array";
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& e = (*it)[i];
      const std::string where = label + ": resources[" + std::to_string(i) + "]";
      if (!e.is_object()) return where + " is not an object";
      for (const char* m : {"name", "type", "url"})
        if (auto error = checkText(e, m, true, where); !error.empty()) return error;
      for (const char* m : {"textures", "atlas"})
        if (auto error = checkText(e, m, false, where); !error.empty()) return error;
    }
  }
  if (auto it = config.find("groups"); it != config.end()) {
    if (!it->is_array()) return label + ": \"groups\" is not an array";
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& e = (*it)[i];
      const std::string where = label + ": groups[" + std::to_string(i) + "]";
      if (!e.is_object()) return where + " is not an object";
      for (const char* m : {"name", "keys"})
        if (auto error = checkText(e, m, true, where); !error.empty()) return error;
    }
  }
  return "";
}

ResConfigText decodeResConfig(std::string_view text, const std::string& file) {
  ResConfigText out;
  try {
    out.config = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    out.config = json();
    out.error = file + ": not valid JSON: " + e.what();
    return out;
  }
  out.error = checkResConfig(out.config, file);
  if (!out.error.empty()) out.config = json();
  return out;
}

const ResGroup* ResConfig::getGroupByName(const std::string& name) const {
  auto it = m_tGroupMap.find(name);
  return it == m_tGroupMap.end() ? nullptr : &it->second;
}

void ResConfig::removeGroup(const std::string& name) { m_tGroupMap.erase(name); }

bool ResConfig::createGroup(const std::string& name, const std::vector<std::string>& keys, bool override) {
  if ((m_tGroupMap.count(name) && !override) || keys.empty()) return false;
  ResGroup group;
  for (const std::string& key : keys) {
    if (auto g = m_tGroupMap.find(key); g != m_tGroupMap.end()) {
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

void ResConfig::parseConfig(const json& config) {
  if (const std::string error = checkResConfig(config, "resource config"); !error.empty()) {
    core::printError("%s", error.c_str());
    return;
  }
  if (auto it = config.find("resources"); it != config.end()) {
    for (const json& e : *it) {
      const std::string name = textOf(e, "name");
      if (m_tResMap.count(name)) continue;
      auto item = makeResItem(name, textOf(e, "type"), textOf(e, "url"), textOf(e, "textures"), textOf(e, "atlas"));
      m_tResMap[name] = item;
      core::printInfo("parse resource %s url %s", name.c_str(), item->url.c_str());
    }
  }
  if (auto it = config.find("groups"); it != config.end()) {
    for (const json& e : *it) {
      const std::string name = textOf(e, "name");
      core::printInfo("parse group %s", name.c_str());
      ResGroup group;
      for (const std::string& piece : splitKeys(textOf(e, "keys"))) {
        auto item = m_tResMap.find(piece);
        if (item == m_tResMap.end() || group.count(item->second->name)) continue;
        group.emplace(item->second->name, item->second);
        core::printInfo("group %s contains item: %s", name.c_str(), item->second->name.c_str());
      }
      m_tGroupMap[name] = std::move(group);
    }
  }
}

ResItem ResConfig::getResItemInfo(const std::string& key) const {
  auto it = m_tResMap.find(key);
  return it == m_tResMap.end() ? nullptr : it->second;
}

ResItem ResConfig::createCustomItem(const std::string& name, const std::string& type, const std::string& url,
                                    const std::string& textures, const std::string& atlas) {
  auto item = makeResItem(name, type, url, textures, atlas);
  m_tResMap[name] = item;
  return item;
}

}  // namespace app
