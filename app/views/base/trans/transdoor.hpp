#pragma once
// The doors of a scene change ("base.trans.transdoor"): two doors close
// over the outgoing scene in 0.5 s and report closed 0.1 s later; once the
// next scene's resources are loaded the scenes swap behind them, and about
// 0.1 s after the swap they open again in 0.5 s and the transition
// finishes. Nothing below can be touched while the doors exist.

#include <functional>
#include <string>
#include <vector>

#include "core/bound.hpp"
#include "packages/mvc/transitionutil.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {

class TransDoor final : public ViewBase {
 public:
  static inline const ViewClass<TransDoor> kViewClass{{
      .RESOURCE_FILENAME = "ui/base/trans/transdoor",
      .RESOURCE_BINDING =
          std::map<std::string, ViewBinding>{
              {"bg", {.varname = "m_pBg", .events = {}}},
              {"leftDoor", {.varname = "m_pLeftDoor", .events = {}}},
              {"rightDoor", {.varname = "m_pRightDoor", .events = {}}},
          },
  }};

  // One-shot: the next swap takes it, clears it and runs it. The login
  // manager swaps the fresh player data in this way.
  static inline std::function<void()>& transCallBack = TransitionUtil::doorCallBack;

  // The door image covers this many design units, half the screen each.
  static constexpr float kDoorWidth = 568;
  static constexpr float kDoorHeight = 640;
  static constexpr float kCloseTime = 0.5f;
  static constexpr float kClosedWait = 0.1f;
  static constexpr float kOpenDelay = 0.1f;
  static constexpr float kOpenTime = 0.5f;

  TransDoor(MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {}
  std::string_view typeName() const override { return "TransDoor"; }

  enum Status { kClosingOrIdle = 0, kClosed = 1, kSwapped = 2 };
  int status() const { return status_; }
  bool resPrepared() const { return resPrepared_; }
  double timeCount() const { return timeCount_; }
  const std::string& nextScene() const { return nextScene_; }
  engine::Node* leftDoor() const { return boundNode("m_pLeftDoor"); }
  engine::Node* rightDoor() const { return boundNode("m_pRightDoor"); }
  engine::Node* background() const { return boundNode("m_pBg"); }

  CORE_BOUND_MEMBERS(TransDoor, ViewBase)

 protected:
  // args: the next scene's name, then its arguments.
  void onCreate(core::Args args) override;

 private:
  void update(float dt);
  void swap();
  void open();

  int status_ = kClosingOrIdle;
  bool resPrepared_ = false;
  double timeCount_ = 0;
  std::string nextScene_;
  std::vector<core::Value> nextArgs_;
};

// Registers the view under "base.trans.transdoor".
void registerTransDoor();

}  // namespace app
