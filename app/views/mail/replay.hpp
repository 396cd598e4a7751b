#pragma once
// What the report views share: the replay of a battle from its ex item, the
// soldier templates a loss needs, the entries drawn into a panel.

#include <vector>

#include "app/models/drop/droplist.hpp"
#include "app/models/mail/mailrecords.hpp"
#include "core/table.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
}

namespace mail {

inline constexpr const char* kNoReplay = "无回放";

// The battle replayed, and the root scene again when it ends. An ex item
// without source is no replay: a toast, nothing played.
void startReplay(app::MyApp& app, const core::Ref<core::Table>& exItem);

// Whether the soldier template exists (a build without soldiers knows none).
SoldierKnown soldierKnown(app::MyApp& app);

// Entries flowed into node (hidden leftovers of a longer list) with the
// report's width rule and gaps.
void flowEntries(app::MyApp& app, const std::vector<drop::Drop>& entries, engine::Node* content, engine::Node* node);

}  // namespace mail
