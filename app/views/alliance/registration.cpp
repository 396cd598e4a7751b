/*
 * Registers the alliance views in one call by running each module's own register function in turn.
 */
#include "app/views/alliance/registration.hpp"

#include "app/views/alliance/hintmember.hpp"
#include "app/views/alliance/uiallianceinfo.hpp"
#include "app/views/alliance/uialliancelist.hpp"
#include "app/views/alliance/uialliancemain.hpp"
#include "app/views/alliance/uialliancereward.hpp"
#include "app/views/alliance/uidescedit.hpp"
#include "app/views/alliance/uifeedcells.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/alliance/uiflagedit.hpp"
#include "app/views/alliance/uiguestbook.hpp"
#include "app/views/alliance/uihelp.hpp"
#include "app/views/alliance/uilistcreate.hpp"
#include "app/views/alliance/uimaincommunicate.hpp"
#include "app/views/alliance/uimainmanage.hpp"
#include "app/views/alliance/uimainmember.hpp"
#include "app/views/alliance/uip2p.hpp"
#include "app/views/alliance/uiverify.hpp"

namespace alliance {

// Views are created by their registered names, as the info scene does with UIFlag::kViewName, so
// this has to run before the first alliance view is made. One line may cover several classes:
// registerUIAllianceInfo registers four of them under six names. A new module needs its include
// and its call here.
void registerAllianceViews() {
  registerUIFlag();
  registerUIFlagEdit();
  registerUIAllianceMain();
  registerUIMainMember();
  registerHintMember();
  registerUIAllianceReward();
  registerUIAllianceList();
  registerUIListCreate();
  registerUIAllianceInfo();
  registerUIGuestbook();
  registerUIMainManage();
  registerUIDescEdit();
  registerUIVerify();
  registerUIHelp();
  registerUIMainCommunicate();
  registerFeedCells();
  registerUIP2P();
}

}  // namespace alliance
