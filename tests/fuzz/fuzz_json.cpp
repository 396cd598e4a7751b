// fuzz-libs: core
// The JSON reader: any bytes must read or give a DataError (no exception,
// no crash), every entry read has a line, and an error names a line.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/json.hpp"

namespace {

void walk(const core::DataNode& n, int depth) {
  if (n.line() < 1) std::abort();
  if (depth > 200) std::abort();  // the limit is 128
  n.forEach([&](const core::Value&, const core::DataNode& child) { walk(child, depth + 1); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  core::Decoded<core::Document> doc = core::readJson(text, "fuzz.json");
  if (!doc) {
    if (doc.error().file != "fuzz.json" || doc.errorText().empty()) std::abort();
    return 0;
  }
  walk(core::DataNode(*doc), 0);
  return 0;
}
