#pragma once
// The two pool tables, read once when the action-point manager is made:
// "config/actpoint/actpointrecover" (how a currency refills) and
// "config/actpoint/actpointbuy" (the daily purchase tiers). Each file is a
// list of rows read from row 1 up to the first missing number; a later row
// of the same key replaces an earlier one.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/controls/common/recordfamily.hpp"
#include "core/value.hpp"

namespace actpoint {

inline constexpr const char* kRecoverFile = "config/actpoint/actpointrecover";
inline constexpr const char* kBuyFile = "config/actpoint/actpointbuy";

struct RecoverTmpl {
  int currencyType = 0;
  double recoverTime = 0;   // seconds of one period
  double recoverPoint = 0;  // points per whole period
  double maxPoint = 0;      // recovery fills up to here; 0 or less: never
  core::Value row;          // the row as read, for data
};

struct BuyTmpl {
  int currencyType = 0;
  int buyAmt = 0;  // purchases already made today for which the tier applies
  double costType = 0, costParam = 0, costValue = 0;
  double point = 0;  // added to the pool by one purchase
  bool vip = false;  // needs an active month card
  core::Value row;
};

struct PoolTables {
  std::map<int, RecoverTmpl> recover;          // by currencyType
  std::map<std::pair<int, int>, BuyTmpl> buy;  // by (currencyType, buyAmt)
  // For the error log: a missing or unreadable file, a row that is not a
  // table or lacks a key field (left out).
  std::vector<std::string> errors;
};

PoolTables readPoolTables(const app::FileReader& reader);

}  // namespace actpoint
