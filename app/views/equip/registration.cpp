#include "app/views/equip/registration.hpp"

namespace equip {

void registerEquipViews() {}

}  // namespace equip
