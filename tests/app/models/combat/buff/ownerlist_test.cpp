#include "app/models/combat/buff/ownerlist.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace combat {
namespace {

// Lists below, at and past the inline count keep every unit in order, also
// when copied; the addresses stand in for units and are never followed.
TEST(OwnerList, KeepsEveryUnitInOrderAtAnyCount) {
  std::vector<int> slots(40);
  for (const std::size_t count : {0u, 1u, 15u, 16u, 17u, 40u}) {
    SCOPED_TRACE(count);
    std::vector<BuffOwner*> want;
    OwnerList building;
    for (std::size_t i = 0; i < count; ++i) {
      auto* unit = reinterpret_cast<BuffOwner*>(&slots[i]);
      want.push_back(unit);
      building.push_back(unit);
    }
    const OwnerList& list = building;
    const OwnerList copy = building;
    const OwnerList fromVector = want;
    for (const OwnerList* l : {&list, &copy, &fromVector}) {
      ASSERT_EQ(l->size(), count);
      EXPECT_EQ(l->empty(), count == 0);
      EXPECT_EQ(std::vector<BuffOwner*>(l->begin(), l->end()), want);
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ((*l)[i], want[i]);
    }
  }
}

}  // namespace
}  // namespace combat
