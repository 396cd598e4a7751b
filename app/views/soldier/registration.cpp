#include "app/views/soldier/registration.hpp"

#include "app/views/soldier/uisoldier.hpp"
#include "app/views/soldier/uisoldierlist.hpp"

namespace soldier {

void registerSoldierViews() {
  registerUISoldierList();
  registerUISoldier();
}

}  // namespace soldier
