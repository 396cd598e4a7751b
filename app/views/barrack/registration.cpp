/*
 * Gathers the academy's view registrations in one call; a view takes part only if its own register
 * function is called here, so a new one needs both its include and its call.
 */
#include "app/views/barrack/registration.hpp"

#include "app/views/barrack/barrackdecompose.hpp"
#include "app/views/barrack/barrackdrawresult.hpp"
#include "app/views/barrack/barracklist.hpp"
#include "app/views/barrack/barrackscene.hpp"
#include "app/views/barrack/uibarrackdecompose.hpp"
#include "app/views/barrack/uibarrackdrawshop.hpp"
#include "app/views/barrack/uibarrackshop.hpp"

namespace barrack {

void registerBarrackViews() {
  registerBarrackScene();
  registerBarrackDecompose();
  registerBarrackDrawResult();
  registerBarrackList();
  registerUIBarrackDrawShop();
  registerUIBarrackDecompose();
  registerUIBarrackShop();
}

}  // namespace barrack
