/*
 * Registers the chat views through the main window's and the world page's own functions.
 */
#include "app/views/chat/registration.hpp"

#include "app/views/chat/uichatmain.hpp"
#include "app/views/chat/uichatworld.hpp"

namespace chat {

void registerChatViews() {
  registerUIChatMain();
  registerUIChatWorld();
}

}  // namespace chat
