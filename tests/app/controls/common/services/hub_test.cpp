/*
 * Exercises the hub's service slots, which hold one implementation per service type. Using an
 * empty slot raises an error that names the service, and a filled slot is not overwritten by a
 * later install. The fixture empties the slots around each test, since they are shared by the
 * whole process.
 */
#include "app/controls/common/services/hub.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/error.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

class ServicesHubTest : public ::testing::Test {
 protected:
  void SetUp() override { app::resetServices(); }
  void TearDown() override { app::resetServices(); }
};

TEST_F(ServicesHubTest, AMissingServiceIsAScriptErrorThatNamesIt) {
  struct Case {
    const char* name;
    std::function<void()> use;
  };
  const Case cases[] = {
      {"alerts", [] { app::alerts().alert("x"); }},
      {"toasts", [] { app::toasts().show("x"); }},
      {"wait spinner", [] { app::waitSpinner().start("x"); }},
      {"scene entry", [] { app::sceneEntry().enterScene("city.uicity"); }},
      {"music", [] { app::music().playEffect("x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.use();
      // Reached only when the call returned normally; an exception of another type is not caught
      // here and fails the test too.
      ADD_FAILURE() << "no error";
    } catch (const core::ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("no ") + c.name + " service is installed"), std::string::npos)
          << e.what();
    }
  }
}

TEST_F(ServicesHubTest, AStandInWinsOverALaterImplementationAndLeavesWithItsOwner) {
  testsupport::RecordingToasts standIn, real;
  {
    // The inner scope ends the life of this object, which releases the slot so that the real
    // service can be installed afterwards.
    testsupport::StandIns standIns;
    standIns.service<app::Toasts>(standIn);
    EXPECT_FALSE(app::installService<app::Toasts>(real)) << "the stand-in keeps the slot";
    app::toasts().show("占位", false);
    EXPECT_EQ(standIn.shown, (std::vector<std::pair<std::string, bool>>{{"占位", false}}));
    EXPECT_TRUE(real.shown.empty());
  }
  EXPECT_FALSE(app::hasService<app::Toasts>()) << "gone with the StandIns object";
  EXPECT_TRUE(app::installService<app::Toasts>(real));
  app::uninstallService<app::Toasts>(standIn);
  EXPECT_TRUE(app::hasService<app::Toasts>()) << "only the installed one uninstalls itself";
  app::uninstallService<app::Toasts>(real);
  EXPECT_FALSE(app::hasService<app::Toasts>());
}

}  // namespace
