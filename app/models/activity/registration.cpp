/*
 * Registers the events side's managers by passing on to registerActivityMgr.
 */
#include "app/models/activity/registration.hpp"

#include "app/models/activity/activitymgr.hpp"

namespace activity {

void registerActivityModels() { registerActivityMgr(); }

}  // namespace activity
