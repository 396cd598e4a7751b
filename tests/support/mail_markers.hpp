#pragma once
// The new-mail markers of the mail tests: one "playermail" record per
// category given, unread (its two ids differ) or read.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/models/playerdata/playerdatamgr.hpp"
#include "tests/support/playerdata_rows.hpp"

namespace testsupport {

inline void pushMailMarkers(playerdata::PlayerDataMgr& data, const std::map<int, bool>& unread) {
  std::vector<std::pair<double, std::map<std::string, core::Value>>> rows;
  for (auto [category, isUnread] : unread)
    rows.push_back({static_cast<double>(category),
                    {{"type", core::Value(category)},
                     {"curMailId", core::Value(isUnread ? 9 : 5)},
                     {"lastMailId", core::Value(5)}}});
  syncRecords(data, "playermail", rows);
}

}  // namespace testsupport
