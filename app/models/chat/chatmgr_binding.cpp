// What data may reach of the chat model by name: the next ticker line, the
// emoticon count and the newest time seen.

#include "app/models/chat/chatmgr.hpp"
#include "core/table.hpp"

namespace chat {
namespace {

const core::MemberTable<ChatMgr>& members() {
  static const auto table = [] {
    core::MemberTable<ChatMgr> t;
    t.method("PopNewChat",
             [](ChatMgr& m, core::Args) {
               Record line = m.PopNewChat();
               return line ? core::Value(line) : core::Value();
             })
        .field("FACE_TOTAL", [](ChatMgr&) { return core::Value(ChatMgr::FACE_TOTAL); })
        .field("maxTalkTime", [](ChatMgr& m) { return core::Value(m.maxTalkTime()); });
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<ChatMgr>& ChatMgr::memberTable() { return members(); }

}  // namespace chat
