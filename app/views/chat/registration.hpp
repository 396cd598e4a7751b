#pragma once

namespace chat {

// The chat window, its pages and the line cells.
void registerChatViews();

}  // namespace chat
