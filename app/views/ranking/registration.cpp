/*
 * Ties each ranking view's kViewName to its class, so the window and the list can create the page
 * and rows by name.
 */
#include "app/views/ranking/registration.hpp"

#include "app/views/ranking/uirankingmain.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace ranking {

void registerRankingViews() {
  app::registerView<UIRankingMain>(UIRankingMain::kViewName);
  app::registerView<UIRankingMainPersonal>(UIRankingMainPersonal::kViewName);
  app::registerView<UIRankingMainPersonalNode>(UIRankingMainPersonalNode::kViewName);
}

}  // namespace ranking
