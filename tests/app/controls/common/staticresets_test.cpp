// The shared reset list: each owner of static state is on it once, and a
// walk calls every reset listed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls/common/staticresets.hpp"

namespace {

int resets = 0;
void countReset() { ++resets; }

TEST(StaticResetsTest, AResetIsListedOnceAndWalkedEachTime) {
  resets = 0;
  EXPECT_TRUE(app::addStaticReset("counting", &countReset));
  EXPECT_TRUE(app::addStaticReset("counting again", &countReset));
  const std::vector<std::string> owners = app::staticResetOwners();
  EXPECT_EQ(std::count(owners.begin(), owners.end(), "counting"), 1);
  EXPECT_EQ(std::count(owners.begin(), owners.end(), "counting again"), 0);
  app::resetStatics();
  app::resetStatics();
  EXPECT_EQ(resets, 2);
}

TEST(StaticResetsTest, TheSharedLayersOwnersListThemselves) {
  const std::vector<std::string> owners = app::staticResetOwners();
  for (const char* owner : {"EventHandler", "LocalConfig", "Localization", "NotifyDispatch", "ViewStack"}) {
    SCOPED_TRACE(owner);
    EXPECT_EQ(std::count(owners.begin(), owners.end(), owner), 1);
  }
}

}  // namespace
