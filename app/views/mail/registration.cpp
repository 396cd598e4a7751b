/*
 * Registers the mail views with the view catalog, each under its own kViewName, so that they can
 * be created by name.
 */
#include "app/views/mail/registration.hpp"

#include "app/views/mail/uimail.hpp"
#include "app/views/mail/uimaildetail.hpp"
#include "app/views/mail/uimailinboxbattlelognode.hpp"
#include "app/views/mail/uimailmain.hpp"
#include "app/views/mail/uimailnode.hpp"
#include "app/views/mail/uimailnodetempmail.hpp"
#include "app/views/mail/uimailwrite.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace mail {

// Covers the mail windows, their rows, the detail and the write view, beyond the battle reports.
void registerMailViews() {
  app::registerView<UIMailinboxBattlelogNode>(UIMailinboxBattlelogNode::kViewName);
  app::registerView<UIMailNodeTempMail>(UIMailNodeTempMail::kViewName);
  app::registerView<UIMailDetail>(UIMailDetail::kViewName);
  app::registerView<UIMail>(UIMail::kViewName);
  app::registerView<UIMailMain>(UIMailMain::kViewName);
  app::registerView<UIMailNode>(UIMailNode::kViewName);
  app::registerView<UIMailWrite>(UIMailWrite::kViewName);
  // This type and UIMailContractNode have no include of their own; the headers above bring them
  // in.
  app::registerView<UIMailContract>(UIMailContract::kViewName);
  app::registerView<UIMailContractNode>(UIMailContractNode::kViewName);
}

}  // namespace mail
