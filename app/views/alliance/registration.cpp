#include "app/views/alliance/registration.hpp"

#include "app/views/alliance/hintmember.hpp"
#include "app/views/alliance/uialliancemain.hpp"
#include "app/views/alliance/uialliancereward.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/alliance/uiflagedit.hpp"
#include "app/views/alliance/uimainmember.hpp"

namespace alliance {

void registerAllianceViews() {
  registerUIFlag();
  registerUIFlagEdit();
  registerUIAllianceMain();
  registerUIMainMember();
  registerHintMember();
  registerUIAllianceReward();
}

}  // namespace alliance
