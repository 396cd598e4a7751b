#include "app/views/activity/registration.hpp"

#include "app/views/activity/uiactivityget.hpp"
#include "app/views/activity/uipurchase.hpp"

namespace activity {

void registerActivityViews() {
  registerUIPurchase();
  registerUIActivityGet();
}

}  // namespace activity
