#pragma once
// The chat model ("chat.chatmgr"): the queue of chat lines that arrived
// while the chat window was closed, from which the main bar's ticker takes
// one line at a time. Lines are the mirror's "talk" records; the queue
// holds the records themselves, not copies.
//
// maxTalkTime starts at the server time of the manager's creation and only
// grows: a line not newer than every line seen so far never enters the
// queue, and a line seen while the window was open is never queued later.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/bound.hpp"
#include "core/host.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace chat {

using Record = core::Ref<core::HostObject>;

class ChatMgr final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "chat.chatmgr";
  static constexpr const char* kChatWindow = "chat.uichatmain";
  static constexpr int FACE_TOTAL = 41;
  static constexpr std::size_t kQueueMax = 20;

  ChatMgr(app::MyApp& app, std::string key);
  std::string_view typeName() const override { return "ChatMgr"; }

  void init() override;

  // The oldest queued line, taken off the queue; null when it is empty.
  Record PopNewChat();
  // Pops until the queue is empty.
  void drain();

  double maxTalkTime() const { return maxTalkTime_; }
  const std::vector<Record>& queue() const { return newTalkAry_; }

  // By name: chatmgr_binding.cpp.
  CORE_BOUND_MEMBERS(ChatMgr, ManagerBase)

 private:
  void update();

  double maxTalkTime_ = 0;
  std::vector<Record> newTalkAry_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void registerChatMgr();

}  // namespace chat
