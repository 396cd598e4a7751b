#pragma once
// Stored battle logs: one entry per gathered line, entries separated by a
// line holding only the record separator (a dump is one entry over several
// text lines).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/models/combat/battlelog.hpp"

namespace combat::fieldtest {

inline std::vector<std::string> readStoredLog(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  std::string entry, line;
  while (std::getline(in, line)) {
    if (line == "\x1e") {
      lines.push_back(entry);
      entry.clear();
      continue;
    }
    if (!entry.empty()) entry += '\n';
    entry += line;
  }
  return lines;
}

// With the environment variable set to a file name, writes lines there in
// the stored form, for review before they replace the stored ones.
inline void keepLogWhenAsked(const char* variable, const std::vector<std::string>& lines) {
  const char* path = std::getenv(variable);
  if (!path) return;
  std::ofstream out(path);
  for (const auto& l : lines) out << l << "\n\x1e\n";
  std::printf("battle log kept at %s\n", path);
}

inline void expectSameLog(const std::vector<std::string>& ours, const std::vector<std::string>& theirs,
                          const char* what = "stored") {
  const auto at = firstDifference(ours, theirs, LocationMode::Compare);
  if (!at) return;
  ADD_FAILURE() << "first difference at line " << *at + 1
                << ":\n ours:   " << (*at < ours.size() ? ours[*at] : "(none)") << "\n " << what << ": "
                << (*at < theirs.size() ? theirs[*at] : "(none)");
}

}  // namespace combat::fieldtest
