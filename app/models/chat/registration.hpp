#pragma once

namespace chat {

// The chat model.
void registerChatModels();

}  // namespace chat
