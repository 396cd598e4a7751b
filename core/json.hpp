#pragma once
// The one JSON reader: strict JSON (RFC 8259, UTF-8, no comments, no
// trailing commas) into a Document of core::Value. Objects become tables
// with text keys in file order (a key given twice is an error), arrays
// become lists with keys 1..n; null inside an object leaves the key out and
// is refused inside an array (a list has no holes). Numbers are doubles;
// one too large for a double is an error. Every table and entry keeps its
// line. Input over the limits is refused before any deep work. writeJson is
// the way back.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/data_error.hpp"
#include "core/document.hpp"
#include "core/table.hpp"
#include "core/value.hpp"

namespace core {

struct JsonLimits {
  std::size_t maxBytes = 64u << 20;
  int maxDepth = 128;  // nested arrays and objects
  // Keep each number's text as written (DataNode::numberText), for readers
  // that tell 1 from 1.0 or need whole numbers beyond a double's 2^53.
  bool numberTexts = false;
};

Decoded<Document> readJson(std::string_view text, std::string file, JsonLimits limits = {});

struct JsonWriteLimits {
  // Nested tables written; a table deeper down is written null, so a table
  // that holds itself ends there.
  int maxDepth = 128;
};

// The value as compact JSON. A table whose keys are exactly 1..n (n > 0) is
// an array, any other an object with its keys' display texts as names, in
// the table's walk order. Numbers as formatNumber writes them; nothing, an
// infinity, NaN, functions and host objects are null. Texts are written as
// they are, with '"', '\\' and control bytes escaped.
std::string writeJson(const Value& value, JsonWriteLimits limits = {});
// The table as one object whatever its keys.
std::string writeJsonObject(const Table& table, JsonWriteLimits limits = {});

}  // namespace core
