#pragma once
// "savedLogin.xml" of the writable folder: the last login (account, ip,
// port) and the client version the hot update records. Two writers share
// it, so each reads the whole map and writes the whole map back: keys the
// other one wrote survive.

#include <string>

#include "core/table.hpp"

namespace app {

class SavedLogin {
 public:
  static constexpr const char* kFileName = "savedLogin.xml";

  static std::string path();
  // The whole map; empty when the file is missing. A damaged file is
  // logged and read as empty.
  static core::Ref<core::Table> load();
  // Writes the whole map (atomically); false when it could not be written.
  static bool save(const core::Table& map);
};

}  // namespace app
