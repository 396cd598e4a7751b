#include "app/views/barrack/registration.hpp"

#include "app/views/barrack/barrackscene.hpp"
#include "app/views/barrack/uibarrackdrawshop.hpp"

namespace barrack {

void registerBarrackViews() {
  registerBarrackScene();
  registerUIBarrackDrawShop();
}

}  // namespace barrack
