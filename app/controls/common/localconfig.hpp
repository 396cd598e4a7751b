#pragma once
// A few settings of this device kept between runs in "savedConfig.xml" of
// the writable folder: read once on first use, written whole after every
// change. Values are texts, numbers or booleans and read back as such.

#include <string_view>

#include "core/value.hpp"

namespace app {

class LocalConfig {
 public:
  // The saved value, or nothing.
  static core::Value GetConfig(std::string_view key);
  // Stores the value (nothing removes the key) and rewrites the file.
  static void SetConfig(std::string_view key, const core::Value& value);

  // Forgets the map read into memory; the next use reads the file (tests).
  static void Reset();
};

}  // namespace app
