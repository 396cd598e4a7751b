#pragma once
// The one connection to the game server. A network thread reads and writes
// the socket; complete messages wait in a queue until the main thread's
// frame takes them (poll), so every handler runs on the main thread, one
// call per message.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "native/qelnetmsg.hpp"

namespace native {

class NetWork {
 public:
  using Handler = std::function<void(const core::Ref<QelNetMsg>&)>;
  // Catches every message number that has no registration of its own.
  static constexpr int kAnyNumber = -1;

  static NetWork& instance();

  // Starts connecting; the result arrives as a MsgTpSessionConnect message
  // (or MsgTpSocketDisConnect on failure) through poll().
  // Messages of the connection it replaces that are still queued are
  // dropped: they belong to a session the caller has left.
  void Connect(const std::string& host, std::uint16_t port);
  void SendMsg(const core::Ref<QelNetMsg>& msg);
  // Whether SendMsg would take a message now: a connection is open or being
  // made (or a send hook is set). False once the connection is lost.
  bool canSend() const;
  // A later registration of the same number replaces the earlier one.
  void RegService(int number, Handler handler);
  void UnRegService(int number);
  void Close();
  bool isConnected() const;

  // Main thread, once per frame: hands every queued message to its handler.
  void poll();

  // Tests: route sent messages to a hook instead of a socket, and queue a
  // message as if the server had sent it on the current connection.
  void setSendHook(std::function<void(const core::Ref<QelNetMsg>&)> hook);
  void injectReceived(const core::Ref<QelNetMsg>& msg);
  // Tests: frames handed to a connection to send, and frames read from one
  // that poll() has delivered, since the last reset (main thread).
  std::size_t sentFrames() const;
  std::size_t deliveredFrames() const;
  // Back to a fresh state: closed, no handlers, empty queue, no hook.
  void reset();

  ~NetWork();

 private:
  NetWork();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace native
