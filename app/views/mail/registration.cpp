#include "app/views/mail/registration.hpp"

#include "app/views/mail/uimaildetail.hpp"
#include "app/views/mail/uimailinboxbattlelognode.hpp"
#include "app/views/mail/uimailnodetempmail.hpp"
#include "packages/mvc/modulecatalog.hpp"

namespace mail {

void registerMailViews() {
  app::registerView<UIMailinboxBattlelogNode>(UIMailinboxBattlelogNode::kViewName);
  app::registerView<UIMailNodeTempMail>(UIMailNodeTempMail::kViewName);
  app::registerView<UIMailDetail>(UIMailDetail::kViewName);
}

}  // namespace mail
