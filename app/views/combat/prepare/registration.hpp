#pragma once

namespace combatprepare {

// The preparation dialogs, the team picker and the cost cell.
void registerPrepareViews();

}  // namespace combatprepare
