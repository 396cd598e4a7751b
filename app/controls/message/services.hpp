#pragma once

namespace app {

// Provides "message"/"MSG_TAG", "message"/"MsgDelegate" and
// "common"/"SyncTimer" for the app object to load in its fixed order.
void registerMessageServices();

}  // namespace app
