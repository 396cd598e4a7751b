// The catalog lists what it holds: the manager paths apart from the view
// paths, each sorted, a path registered twice once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/support/app_reset.hpp"

namespace {

struct Plain : app::ManagerBase {
  using ManagerBase::ManagerBase;
};

class ModuleCatalogPaths : public ::testing::Test {
 protected:
  // The catalog is shared by the whole process, so paths registered by another test would turn up
  // in the lists.
  void SetUp() override { testsupport::resetAppSingletons(); }
  void TearDown() override { testsupport::resetAppSingletons(); }
};

TEST_F(ModuleCatalogPaths, ManagersAndViewsAreListedApartSortedAndOnce) {
  auto& catalog = app::ModuleCatalog::instance();
  EXPECT_TRUE(catalog.managerPaths().empty());
  // Registered out of order and with a repeat; the list comes back sorted, with alpha.first once.
  // A manager's name gets "app.models." in front, while a view added straight to the catalog gives
  // its full path.
  app::registerManager<Plain>("zeta.last");
  app::registerManager<Plain>("alpha.first");
  app::registerManager<Plain>("alpha.first");
  catalog.addView("app.views.beta.view",
                  [](app::MyApp&, const std::string&, core::Args) { return core::Ref<app::ViewBase>(); });
  EXPECT_EQ(catalog.managerPaths(), (std::vector<std::string>{"app.models.alpha.first", "app.models.zeta.last"}));
  EXPECT_EQ(catalog.viewPaths(), (std::vector<std::string>{"app.views.beta.view"}));
  // Empties the catalog in place, so the same reference then lists nothing.
  catalog.clear();
  EXPECT_TRUE(catalog.managerPaths().empty());
}

}  // namespace
