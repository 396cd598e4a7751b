// The shared test reset: the static state of the shared layers, registries
// and queues a test leaves behind, is gone after it alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls/common/localconfig.hpp"
#include "app/controls/common/staticresets.hpp"
#include "app/controls/common/viewstack.hpp"
#include "core/callable.hpp"
#include "engine/file_utils.hpp"
#include "tests/support/app_reset.hpp"
#include "tests/support/log_capture.hpp"

namespace {

TEST(AppResetTest, TheFramesOwnersListThemselves) {
  const std::vector<std::string> owners = app::staticResetOwners();
  for (const char* owner : {"SceneStack", "TransitionUtil", "ViewResLoader", "ViewStack", "LocalConfig"}) {
    SCOPED_TRACE(owner);
    EXPECT_EQ(std::count(owners.begin(), owners.end(), owner), 1);
  }
}

// State left by one test, gone after the shared reset alone.
TEST(AppResetTest, TheTestResetLeavesNoStateBehind) {
  const std::string dir = testsupport::tempDir();
  engine::FileUtils::instance().setWritablePath(dir);
  struct Case {
    const char* name;
    void (*dirty)();
    bool (*fresh)();
  } cases[] = {
      {"a view on the back stack", [] { app::ViewStack::pushView(core::function([](core::Args) {})); },
       [] { return app::ViewStack::size() == 0; }},
      {"a saved setting read back from its cache",
       [] {
         app::LocalConfig::SetConfig("staticresets", core::Value("kept"));
         engine::FileUtils::instance().removeFile(engine::FileUtils::instance().writablePath() + "savedConfig.xml");
       },
       [] { return app::LocalConfig::GetConfig("staticresets").isNil(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.dirty();
    EXPECT_FALSE(c.fresh());
    testsupport::resetAppSingletons();
    EXPECT_TRUE(c.fresh());
  }
}

}  // namespace
