// fuzz-libs: models_drop
// Remote_DropInfo pushes: any fields, of any kinds. Decoding must never
// crash, and a push it takes must hold exactly its count of entries, every
// field a finite number; sorting and merging what it took must hold up too.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/models/drop/droplist.hpp"
#include "tests/fuzz/fuzz_bytes.hpp"

namespace {

using fuzzing::Bytes;

// Field stream: a selector byte, then its value; small counts and types
// are favoured so that whole pushes line up often.
core::Ref<native::QelNetMsg> build(Bytes in) {
  auto m = native::QelNetMsg::create();
  std::uint8_t b = 0;
  while (in.take(b) && m->fields().size() < 4096) {
    std::uint8_t v = 0;
    switch (b % 6) {
      case 0:
        if (in.take(v)) m->WriteNumber(v % 8);
        break;
      case 1:
        if (in.take(v)) m->WriteLLong(static_cast<std::int8_t>(v));
        break;
      case 2: m->WriteString("x"); break;
      case 3: m->WriteNumber(in.takeDouble()); break;
      case 4:
        if (in.take(v)) m->WriteNumber((v % 4) * 65536.0 + (v % 30));
        break;
      default:
        if (in.take(v)) m->WriteNumber(static_cast<std::int8_t>(v) / 4.0);
        break;
    }
  }
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto msg = build({data, size});
  auto push = drop::decodeRemoteDropInfo(*msg);
  if (!push) return 0;
  if (msg->fields().size() != 2 + 3 * push->drops.size()) std::abort();
  for (const drop::Drop& d : push->drops)
    if (!std::isfinite(d.type) || !std::isfinite(d.param) || !std::isfinite(d.amount)) std::abort();
  std::vector<drop::Drop> sorted = push->drops;
  drop::SortDropList(sorted);
  for (std::size_t i = 1; i < sorted.size(); ++i)
    if (drop::dropComesFirst(sorted[i], sorted[i - 1])) std::abort();
  if (drop::MergeDropAry({push->drops}).size() > push->drops.size()) std::abort();
  return 0;
}
