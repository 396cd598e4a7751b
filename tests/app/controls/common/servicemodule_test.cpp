/*
 * Fills the shared service catalog and loads members back through their registered loaders.
 * Extending a module adds to what is already there, whatever the order, while a member that is no
 * module stays untouched. The catalog is a single shared instance, so tests clear it around their
 * work.
 */
#include <gtest/gtest.h>

#include "app/controls/common/servicemodule.hpp"

using app::ServiceCatalog;
using app::ServiceModule;

namespace {

// An unknown member gives nil instead of a call through a null loader.
core::Value load(const char* registry, const char* member) {
  const ServiceCatalog::Loader* loader = ServiceCatalog::instance().find(registry, member);
  return loader ? (*loader)() : core::Value();
}

}  // namespace

// Libraries fill one module from their own start-up lines, in any order.
TEST(ServiceCatalog, ExtendedModulesKeepWhatEachLibraryAdded) {
  for (bool fieldFirst : {true, false}) {
    // Without this the second pass would still find the fields added by the first.
    ServiceCatalog::instance().clear();
    auto addA = [](ServiceModule& m) { m.field("a", core::Value(1.0)); };
    auto addB = [](ServiceModule& m) { m.field("b", core::Value(2.0)); };
    ServiceCatalog::instance().extendModule("component", "util", fieldFirst ? addA : addB);
    ServiceCatalog::instance().extendModule("component", "util", fieldFirst ? addB : addA);
    core::Value v = load("component", "util");
    ASSERT_TRUE(v.isHost());
    EXPECT_EQ(v.asHost().member("a"), core::Value(1.0));
    EXPECT_EQ(v.asHost().member("b"), core::Value(2.0));
    EXPECT_EQ(v.asHost().typeName(), "util");
  }
  ServiceCatalog::instance().clear();
}

TEST(ServiceCatalog, AMemberThatIsNoModuleIsLeftAsItIs) {
  ServiceCatalog::instance().clear();
  ServiceCatalog::instance().provide("common", "tag", [] { return core::Value("plain"); });
  bool called = false;
  ServiceCatalog::instance().extendModule("common", "tag", [&](ServiceModule&) { called = true; });
  EXPECT_EQ(load("common", "tag"), core::Value("plain"));
  // Checked after the load, so a callback run at either registration or loading would show.
  EXPECT_FALSE(called);
  ServiceCatalog::instance().clear();
}
