#include "app/models/combat/control/replayrecord.hpp"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <functional>

#include "core/log.hpp"
#include "core/script/script.hpp"
#include "native/qelnetmsg.hpp"

namespace combat {

namespace {

bool holdsFunction(const core::Value& v, int depth = 0) {
  if (v.isCallable()) return true;
  if (!v.isTable() || depth > 200) return false;
  bool found = false;
  v.asTable().forEach([&](const core::Value& k, const core::Value& e) {
    if (!found && (holdsFunction(k, depth + 1) || holdsFunction(e, depth + 1))) found = true;
  });
  return found;
}

// "[3]" is the number 3, anything else the text itself.
core::Value keyOf(const std::string& part) {
  if (part.size() > 2 && part.front() == '[' && part.back() == ']') {
    const std::string inner = part.substr(1, part.size() - 2);
    char* end = nullptr;
    const double n = std::strtod(inner.c_str(), &end);
    if (end && *end == '\0' && !inner.empty()) return core::Value(n);
  }
  return core::Value(part);
}

// The number a text reads as when the whole of it is one (spaces around
// allowed); "12abc", "inf" and "" are none.
std::optional<double> wholeNumber(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double n = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(n)) return std::nullopt;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  if (*end != '\0') return std::nullopt;
  return n;
}

std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t dot = path.find('.', from);
    parts.push_back(path.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
    if (dot == std::string::npos) return parts;
    from = dot + 1;
  }
}

// Replay pieces write texts in single quotes; the table reader takes double
// ones. Single-quoted texts become double-quoted (their double quotes
// escaped); double-quoted texts and line comments pass unchanged.
std::string doubleQuoted(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      for (; i < text.size() && text[i] != '\n'; ++i) out += text[i];
      if (i < text.size()) out += text[i];
    } else if (c == '"') {  // copy a double-quoted text whole
      out += c;
      for (++i; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\\' && i + 1 < text.size())
          out += text[++i];
        else if (text[i] == '"')
          break;
      }
    } else if (c == '\'') {
      out += '"';
      for (++i; i < text.size() && text[i] != '\''; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
          if (text[i + 1] == '\'') {
            out += '\'';
          } else {
            out += text[i];
            out += text[i + 1];
          }
          ++i;
        } else if (text[i] == '"') {
          out += "\\\"";
        } else {
          out += text[i];
        }
      }
      out += '"';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void mergeRecord(core::Table& record, const core::Table& piece) {
  piece.forEach([&](const core::Value& k, const core::Value& v) {
    const core::Value mine = record.get(k);
    if (mine.isTable() && v.isTable())
      mergeRecord(mine.asTable(), v.asTable());
    else
      record.set(k, v);
  });
}

core::Ref<core::Table> readPiece(std::string_view text) {
  script::ReadResult r = script::readDocument(doubleQuoted(text), false);
  if (!r.ok() || !r.value().isTable() || holdsFunction(r.value())) return nullptr;
  return core::Ref<core::Table>(&r.value().asTable());
}

core::Ref<core::Table> mergePieces(const std::vector<std::string>& pieces) {
  core::Ref<core::Table> record;
  for (const std::string& p : pieces) {
    core::Ref<core::Table> t = readPiece(p);
    if (!t) {
      core::printInfo("replay piece skipped: it does not read as a table of data");
      continue;
    }
    if (!record)
      record = t;
    else
      mergeRecord(*record, *t);
  }
  return record;
}

std::vector<std::string> readPieceList(native::QelNetMsg& m) {
  std::vector<std::string> out;
  const double n = m.ReadNumber();
  for (double i = 0; i < n; ++i) out.push_back(m.ReadString());
  return out;
}

std::vector<DottedItem> readDottedItems(native::QelNetMsg& m) {
  std::vector<DottedItem> out;
  const double n = m.ReadNumber();
  for (double i = 0; i < n; ++i) {
    DottedItem item;
    item.path = m.ReadString();
    item.kind = m.ReadNumber();
    item.value = m.ReadString();
    out.push_back(std::move(item));
  }
  return out;
}

void applyDottedItems(core::Table& record, const std::vector<DottedItem>& items) {
  for (const DottedItem& item : items) {
    const std::vector<std::string> parts = split(item.path);
    core::Table* at = &record;
    for (std::size_t i = 0; at && i + 1 < parts.size(); ++i) {
      const core::Value key = keyOf(parts[i]);
      core::Value next = at->get(key);
      if (next.isNil()) {
        next = core::Value(core::Table::make());
        at->set(key, next);
      }
      at = next.isTable() ? &next.asTable() : nullptr;
    }
    if (!at) {
      core::printInfo("replay item %s skipped: its path runs through a value that is not a table", item.path.c_str());
      continue;
    }
    const core::Value key = keyOf(parts.back());
    if (item.kind == 1) {
      const std::optional<double> n = wholeNumber(item.value);
      at->set(key, n ? core::Value(*n) : core::Value());
    } else if (item.kind == 2) {
      at->set(key, core::Value(item.value));
    } else if (item.kind == 3) {
      at->set(key, core::Value(item.value == "true"));
    } else if (item.kind == 4) {
      core::Ref<core::Table> t = readPiece(item.value);
      if (!t) continue;
      const core::Value mine = at->get(key);
      if (mine.isTable())
        mergeRecord(mine.asTable(), *t);
      else
        at->set(key, core::Value(t));
    }
  }
}

}  // namespace combat
