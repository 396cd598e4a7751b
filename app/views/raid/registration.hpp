#pragma once

namespace raidview {

// The raid views: the spy report.
void registerRaidViews();

}  // namespace raidview
