#pragma once
// The smithy's and the equipment's views, registered in one call.

namespace equip {

void registerEquipViews();

}  // namespace equip
