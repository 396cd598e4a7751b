#include "app/views/combat/prepare/prepareutil.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "core/table.hpp"

namespace {

TEST(PrepareUtil, OnlyAWholeIntStatusWithAnEmptyLowByteIsIdle) {
  struct Case {
    double status;
    bool idle;
  } cases[] = {
      {0, true},
      {0x100, true},  // a mask bit over an idle root
      {2, false},
      {2147483648.0, false},  // beyond int: no known state (it once read as INT_MIN, idle)
      {-2147483649.0, false},
      {1e300, false},
      {std::numeric_limits<double>::quiet_NaN(), false},
      {std::numeric_limits<double>::infinity(), false},
      {0.5, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(combatprepare::isIdle(core::Value(core::Table::map({{"status", c.status}}))), c.idle) << c.status;
}

}  // namespace
