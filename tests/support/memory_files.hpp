#pragma once
// Table files in memory for a FileReader, counting every read.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/controls/common/recordfamily.hpp"

namespace testsupport {

struct MemoryFiles {
  std::map<std::string, std::string> texts;
  std::map<std::string, int> reads;
  app::FileReader reader() {
    return [this](std::string_view name) -> std::optional<std::string> {
      ++reads[std::string(name)];
      auto it = texts.find(std::string(name));
      if (it == texts.end()) return std::nullopt;
      return it->second;
    };
  }
};

}  // namespace testsupport
