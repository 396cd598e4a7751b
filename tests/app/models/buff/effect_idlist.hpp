#pragma once
// A hand-written list of buff effect ids by family
// (tests/fixtures/battledata/effect_ids.txt for its form), and the numbered
// files of a record folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/models/buff/effectkindnames.hpp"
#include "core/format.hpp"
#include "tests/support/trigger_records.hpp"

namespace buff {

struct Family {
  std::string name;
  int count = 0;
  std::vector<double> ids;
  bool waiting = false;
  double from = 0, to = 0;
};

struct IdList {
  std::vector<Family> families;
  std::set<double> old, oldTriggers;
};

inline IdList readIdList(const std::string& path) {
  IdList list;
  const std::optional<std::string> text = testsupport::readWholeFile(path);
  if (!text) return list;
  std::istringstream lines(*text);
  std::set<double>* set = nullptr;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream w(line);
    std::string head;
    w >> head;
    if (head == "family") {
      Family f;
      w >> f.name >> f.count;
      list.families.push_back(f);
      set = nullptr;
    } else if (head == "waiting") {
      Family f;
      f.waiting = true;
      w >> f.name >> f.count >> f.from >> f.to;
      list.families.push_back(f);
      set = nullptr;
    } else if (head == "old") {
      set = &list.old;
    } else if (head == "old-triggers") {
      set = &list.oldTriggers;
    } else if (set) {
      set->insert(std::stod(head));
    } else if (!list.families.empty()) {
      list.families.back().ids.push_back(std::stod(head));
    }
  }
  return list;
}

// Checks that each written family holds its count of ids, each id once,
// within first..last and not among the old ones; gives the ids and the sum
// of all families' counts.
inline int checkListedOnce(const IdList& list, double first, double last, std::set<double>& once) {
  int total = 0;
  for (const Family& f : list.families) {
    total += f.count;
    if (f.waiting) continue;
    EXPECT_EQ(static_cast<int>(f.ids.size()), f.count) << f.name;
    for (double id : f.ids) {
      EXPECT_TRUE(once.insert(id).second) << "in two lists: " << core::formatNumber(id);
      EXPECT_FALSE(list.old.contains(id)) << core::formatNumber(id);
      EXPECT_TRUE(id >= first && id <= last) << core::formatNumber(id);
    }
  }
  return total;
}

// Effect kinds by number, as the records write them.
inline std::string kindName(double kind) {
  const auto it = effectKindNames().find(kind);
  return it == effectKindNames().end() ? std::string("unknown") : std::string(it->second);
}

inline std::set<double> numberedFiles(const char* folder) {
  std::set<double> ids;
  for (const auto& e : std::filesystem::directory_iterator(std::string(GAME_SOURCE_DIR) + "/config/buff/" + folder)) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") == std::string::npos) ids.insert(std::stod(name));
  }
  return ids;
}

}  // namespace buff
