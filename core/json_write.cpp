// JSON out: the writer beside the reader, for request bodies and replies.

#include <cmath>
#include <cstdio>

#include "core/json.hpp"

namespace core {

namespace {

void appendText(std::string& out, std::string_view s) {
  out += '"';
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

void appendValue(std::string& out, const Value& v, int depthLeft);

// depthLeft counts this table too, so items get one less. With a limit of 1, an object inside the
// root is written null.
void appendTable(std::string& out, const Table& t, bool asList, int depthLeft) {
  out += asList ? '[' : '{';
  bool first = true;
  t.forEach([&](const Value& k, const Value& item) {
    if (!first) out += ',';
    first = false;
    if (!asList) {
      appendText(out, toDisplayText(k));
      out += ':';
    }
    appendValue(out, item, depthLeft - 1);
  });
  out += asList ? ']' : '}';
}

void appendValue(std::string& out, const Value& v, int depthLeft) {
  if (v.isNumber() && std::isfinite(v.asNumber())) {
    out += toDisplayText(v);
  } else if (v.isBool()) {
    out += v.asBool() ? "true" : "false";
  } else if (v.isText()) {
    appendText(out, v.asText());
  } else if (v.isTable() && depthLeft > 0) {
    // An empty table fails the size test and is written {}, so an empty array that was read comes
    // back as an object.
    const Table& t = v.asTable();
    // A list has the keys 1..n and no others.
    appendTable(out, t, t.size() > 0 && t.length() == t.size(), depthLeft);
  } else {
    out += "null";
  }
}

}  // namespace

std::string writeJson(const Value& value, JsonWriteLimits limits) {
  std::string out;
  appendValue(out, value, limits.maxDepth);
  return out;
}

std::string writeJsonObject(const Table& table, JsonWriteLimits limits) {
  std::string out;
  // appendTable does not test the depth itself, so the case that appendValue turns into null is
  // handled here.
  if (limits.maxDepth <= 0) return "null";
  appendTable(out, table, false, limits.maxDepth);
  return out;
}

}  // namespace core
