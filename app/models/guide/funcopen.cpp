#include "app/models/guide/funcopen.hpp"

#include <string>

#include "core/format.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"

namespace guide {
namespace {

const core::LogDomain kLog("guide");

}  // namespace

std::optional<std::uint32_t> wordBits(const core::Value& word) {
  const std::optional<std::int64_t> n = core::wholeIn<std::int64_t>(word, {INT32_MIN, UINT32_MAX});
  if (!n) return std::nullopt;
  return static_cast<std::uint32_t>(*n);
}

std::vector<std::uint32_t> openIdsOf(core::HostObject& record) {
  std::vector<std::uint32_t> ids;
  // Ids stay below 2^32: blocks up to 2^24.
  const std::optional<std::int64_t> block = core::wholeIn<std::int64_t>(record.member("index"), {0, (1 << 24) - 1});
  // Words that name no block or no bits are the server's, not a fault here:
  // information, and the other words still count.
  if (!block) {
    kLog.info("openfunc record with index %s skipped", core::toDisplayText(record.member("index")).c_str());
    return ids;
  }
  for (int i = 0; i < 4; ++i) {
    const std::string field = "value" + std::to_string(i);
    const core::Value word = record.member(field);
    const std::optional<std::uint32_t> bits = wordBits(word);
    if (!bits) {
      kLog.info("openfunc %s of block %lld is no 32-bit word: %s", field.c_str(), static_cast<long long>(*block),
                core::toDisplayText(word).c_str());
      continue;
    }
    for (std::uint32_t j = 0; j < 32; ++j)
      if (*bits & (std::uint32_t{1} << j)) ids.push_back(static_cast<std::uint32_t>(*block * 128 + i * 32 + j + 1));
  }
  return ids;
}

}  // namespace guide
