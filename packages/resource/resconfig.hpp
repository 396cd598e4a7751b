#pragma once
// The registry of the resource package: named resource items and named
// groups of them, built in code or read from a configuration file.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.hpp"
#include "packages/resource/resitem.hpp"

namespace app {

class ResConfig {
 public:
  using RES_TYPE = app::RES_TYPE;

  // Null when no group has the name.
  const ResGroup* getGroupByName(const std::string& name) const;
  // Forgets the group; its items stay registered.
  void removeGroup(const std::string& name);
  // False (nothing changes) when the name is taken and override is not set,
  // or when keys is empty. Keys name groups (looked up first) or items.
  bool createGroup(const std::string& name, const std::vector<std::string>& keys, bool override = false);
  // Registers the items and groups of a decoded configuration. One that is
  // not shaped as a configuration is reported and registers nothing.
  void parseConfig(const core::Document& config);

  // Null when nothing is registered under the key.
  ResItem getResItemInfo(const std::string& key) const;
  // Registers a new record under name, replacing any item of that name.
  ResItem createCustomItem(const std::string& name, const std::string& type, const std::string& url,
                           const std::string& textures = {}, const std::string& atlas = {});

  const std::map<std::string, ResItem>& items() const { return m_tResMap; }
  const std::map<std::string, ResGroup>& groups() const { return m_tGroupMap; }

 private:
  std::map<std::string, ResItem> m_tResMap;
  std::map<std::string, ResGroup> m_tGroupMap;
};

// Why a decoded configuration is not one (nothing when it is), with the
// file, line and key path at fault.
std::optional<core::DataError> checkResConfig(const core::Document& config);

// Reads the text of a configuration file and checks its shape.
core::Decoded<core::Document> decodeResConfig(std::string_view text, const std::string& file);

}  // namespace app
