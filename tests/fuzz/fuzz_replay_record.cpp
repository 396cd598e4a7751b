// fuzz-libs: models_combat_control models_combat native core_script core
// Replay records from outside: any pieces and dotted items must merge or be
// skipped cleanly, never raise or crash; a record that reads holds no
// function. The input: pieces and items separated by NUL bytes; a part
// starting with '#' is a dotted item "path<TAB>kind<TAB>value".

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/models/combat/control/replayrecord.hpp"
#include "core/log.hpp"
#include "core/table.hpp"

namespace {

bool holdsFunction(const core::Value& v, int depth) {
  if (v.isCallable()) return true;
  if (!v.isTable() || depth > 64) return false;
  bool found = false;
  v.asTable().forEach([&](const core::Value& k, const core::Value& e) {
    if (holdsFunction(k, depth + 1) || holdsFunction(e, depth + 1)) found = true;
  });
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  core::setConsoleLogging(false);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces;
  std::vector<combat::DottedItem> items;
  std::size_t from = 0;
  while (from <= input.size()) {
    const std::size_t end = std::min(input.find('\0', from), input.size());
    const std::string part(input.substr(from, end - from));
    if (!part.empty() && part[0] == '#') {
      combat::DottedItem item;
      const std::size_t a = part.find('\t'), b = a == std::string::npos ? a : part.find('\t', a + 1);
      item.path = part.substr(1, a == std::string::npos ? std::string::npos : a - 1);
      if (a != std::string::npos) item.kind = std::atof(part.substr(a + 1, b - a - 1).c_str());
      if (b != std::string::npos) item.value = part.substr(b + 1);
      items.push_back(std::move(item));
    } else {
      pieces.push_back(part);
    }
    from = end + 1;
  }
  core::Ref<core::Table> record = combat::mergePieces(pieces);
  if (!record) record = core::Table::make();
  combat::applyDottedItems(*record, items);
  if (holdsFunction(core::Value(record), 0)) std::abort();
  return 0;
}
