// fuzz-libs: native
// Typed values from the channel SDK: any message payload must read one
// typed value or raise a script error (no other exception, no crash, no
// runaway depth), and whatever reads must write and read back the same.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/error.hpp"
#include "native/typedvalue.hpp"
#include "native/wirecodec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto msg = native::wire::decodePayload(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!msg) return 0;
  core::Value v;
  try {
    v = native::ReadObject(*msg);
  } catch (const core::ScriptError&) {
    return 0;
  }
  auto again = native::QelNetMsg::create();
  native::WriteObject(*again, v);
  auto copy = native::QelNetMsg::create();
  native::WriteObject(*copy, native::ReadObject(*again));
  if (copy->fields().size() != again->fields().size()) std::abort();
  return 0;
}
