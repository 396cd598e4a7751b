// fuzz-libs: core_script core
// Table-file reader and writer: any input must read or fail cleanly (no
// exception, no crash), and whatever reads must write and read back to the
// same data.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/callable.hpp"
#include "core/log.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"

namespace {

// deepEqual gives up below this depth; deeper data is only compared as text.
constexpr int kComparableDepth = 190;

struct Shape {
  bool function = false;   // a callable or host object somewhere
  bool nonFinite = false;  // the writer's form for these is left open
  bool inexact = false;    // a number that %.14g does not give back exactly
  int depth = 0;
};

void noteNumber(double n, Shape& s) {
  if (!std::isfinite(n)) {
    s.nonFinite = true;
    return;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14g", n);
  if (std::strtod(buf, nullptr) != n) s.inexact = true;
}

// Iterative, so a deep input that the reader accepted cannot overflow the
// harness's own stack.
Shape survey(const core::Value& root) {
  Shape s;
  std::vector<std::pair<core::Value, int>> todo{{root, 0}};
  while (!todo.empty()) {
    const core::Value v = std::move(todo.back().first);
    const int depth = todo.back().second;
    todo.pop_back();
    if (depth > s.depth) s.depth = depth;
    if (v.isCallable() || v.isHost()) s.function = true;
    if (v.isNumber()) noteNumber(v.asNumber(), s);
    if (!v.isTable()) continue;
    v.asTable().forEach([&](const core::Value& k, const core::Value& x) {
      if (k.isNumber()) noteNumber(k.asNumber(), s);
      if (k.isCallable() || k.isHost() || k.isTable()) s.function = true;  // not data keys
      todo.emplace_back(x, depth + 1);
    });
  }
  return s;
}

[[noreturn]] void fail(const char* what, std::string_view input, const std::string& detail) {
  std::fprintf(stderr, "\n*** %s\n--- input (%zu bytes):\n%.*s\n--- detail:\n%s\n", what, input.size(),
               static_cast<int>(input.size()), input.data(), detail.c_str());
  std::abort();
}

void roundTrip(const core::Value& v, std::string_view input) {
  const Shape s = survey(v);
  if (s.nonFinite) return;

  std::string w1;
  bool wrote = false;
  try {
    wrote = script::writeValue(v, 1, w1);
  } catch (const core::ScriptError& e) {
    if (!s.function) fail("writer raised on plain data", input, e.what());
    return;
  }
  if (s.function) fail("writer accepted a function without raising", input, w1);
  if (!wrote) {
    if (!v.isNil()) fail("writer gave no text for a value", input, v.kindName());
    return;
  }
  if (v.isNil()) fail("writer gave text for nothing", input, w1);

  script::ReadResult r2 = script::readDocument(w1, false);
  if (!r2.ok()) fail("writer output does not read back", input, w1 + "\n--- error: " + r2.errorText());

  const bool exact = !s.inexact;
  if (exact && s.depth <= kComparableDepth && !core::deepEqual(v, r2.value()))
    fail("re-read value differs from the value written", input, w1);

  std::string w2;
  try {
    script::writeValue(r2.value(), 1, w2);
  } catch (const core::ScriptError& e) {
    fail("writer raised on its own re-read output", input, w1 + "\n--- error: " + e.what());
  }
  if (exact) {
    if (w2 != w1) fail("writing the re-read value gives another text", input, w1 + "\n--- then:\n" + w2);
    return;
  }
  // Numbers rounded to 14 digits (and keys that rounding merged) change the
  // first text; after that the text must be a fixed point.
  script::ReadResult r3 = script::readDocument(w2, false);
  if (!r3.ok()) fail("second writer output does not read back", input, w2 + "\n--- error: " + r3.errorText());
  std::string w3;
  script::writeValue(r3.value(), 1, w3);
  if (w3 != w2) fail("writer output is not a fixed point", input, w2 + "\n--- then:\n" + w3);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  core::setConsoleLogging(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Exceptions are not caught here: the reader reports failure in its result.
  script::ReadResult bare = script::readDocument(input, false);
  script::ReadResult withReturn = script::readDocument(input, true);
  if (bare.ok()) roundTrip(bare.value(), input);
  if (withReturn.ok()) roundTrip(withReturn.value(), input);

  // "return" is only optional: a document without it reads the same either way.
  if (bare.ok()) {
    if (!withReturn.ok()) fail("reads without return allowed but not with it", input, withReturn.errorText());
    const Shape s = survey(bare.value());
    if (!s.function && s.depth <= kComparableDepth && !core::deepEqual(bare.value(), withReturn.value()))
      fail("allowing return changes the value read", input, "");
  }
  // Keeping lines reads the same data and every entry has a line.
  core::Decoded<core::Document> lined = script::readDocumentLines(input, true, "fuzz");
  if (lined.ok() != withReturn.ok()) fail("keeping lines changes whether the text reads", input, lined.errorText());
  if (lined.ok() && lined->root.isTable()) {
    const core::DataNode root(*lined);
    root.forEach([&](const core::Value&, const core::DataNode& n) {
      if (n.line() < 1) fail("an entry without a line", input, n.path().text());
    });
  }
  return 0;
}
