// The scenario's "heroSpells" text read as spell ids, and a book that
// casts nothing before its first round or for a spell it lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/table.hpp"
#include "tools/localserver/battles/herospells.hpp"

namespace {

TEST(HeroSpells, TheIdsOfATextAreItsWholeNumbersInOrder) {
  const struct {
    const char* text;
    std::vector<int> ids;
  } cases[] = {
      {"9001,9002", {9001, 9002}},
      {" 9001 , 9002 ", {9001, 9002}},
      {"9002,9001,9002", {9002, 9001, 9002}},
      {"9001", {9001}},
      {"", {}},
      {",,", {}},
      {"9001,x,1.5,,-3,0", {9001}},
      {"99999999999,7", {7}},
  };
  for (const auto& c : cases) EXPECT_EQ(localserver::spellIds(c.text), c.ids) << c.text;
}

TEST(HeroSpells, NothingIsCastBeforeTheFirstRoundOrForASpellTheBookLacks) {
  localserver::HeroSpells book({core::Table::map({{core::Value("id"), core::Value(9001)}})});
  EXPECT_EQ(book.size(), 1u);
  for (int index : {0, 1, 2, -1}) EXPECT_FALSE(book.cast(index, static_cast<combat::CombatSoldier*>(nullptr))) << index;
}

}  // namespace
