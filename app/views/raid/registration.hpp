#pragma once

namespace raidview {

// The raid views: the spy report, the team picker, the dispatch and the
// wall protection dialogs.
void registerRaidViews();

}  // namespace raidview
