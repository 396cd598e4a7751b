/*
 * Forwards the feature's model registration to the chat manager's own function.
 */
#include "app/models/chat/registration.hpp"

#include "app/models/chat/chatmgr.hpp"

namespace chat {

void registerChatModels() { registerChatMgr(); }

}  // namespace chat
