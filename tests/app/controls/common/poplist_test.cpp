/*
 * Checks that PopList keeps a separate first-in, first-out list for each valid type, ignores other
 * types and is emptied by Init.
 */
#include <gtest/gtest.h>

#include "app/controls/common/poplist.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using app::PopList;
using core::Value;

TEST(PopList, KeepsOneFirstInFirstOutListPerValidType) {
  PopList list;
  list.Init();
  EXPECT_TRUE(testsupport::loggedInfo("PopList Init"));
  list.Push(PopList::ERROR, "e1");
  list.Push(PopList::BUG, "b1");
  list.Push(PopList::ERROR, "e2");
  EXPECT_TRUE(testsupport::loggedInfo("PopList:Push"));
  EXPECT_EQ(list.Pop(PopList::ERROR), Value("e1"));
  EXPECT_EQ(list.Pop(PopList::ERROR), Value("e2"));
  // Popping an exhausted list gives nil, and the BUG entry pushed in between is untouched.
  EXPECT_TRUE(list.Pop(PopList::ERROR).isNil());
  EXPECT_EQ(list.Pop(PopList::BUG), Value("b1"));
}

TEST(PopList, IgnoresTypesOutsideOneToEnd) {
  PopList list;
  list.Init();
  for (int type : {0, -1, int(PopList::END), 4}) {
    list.Push(type, "cell");
    EXPECT_TRUE(list.Pop(type).isNil()) << type;
  }
  // Neither Push nor Pop may create a list for a type that is out of range.
  EXPECT_TRUE(list.m_tList.empty());
}

TEST(PopList, InitEmptiesTheLists) {
  PopList list;
  // Init returns the list itself, which allows the chained Push.
  list.Init().Push(PopList::BUG, "old");
  list.Init();
  EXPECT_TRUE(list.Pop(PopList::BUG).isNil());
}

}  // namespace
