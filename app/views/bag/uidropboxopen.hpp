#pragma once
// The chest ("bag.uidropboxopen", layout "ui/barrack/barrack_draw_baoxiang"):
// each tap reveals the next reward with a flight out of the chest and its
// quality animation; several reveals may run together. Once every reward
// is taken, a tap while reveals still play does nothing, and the next tap
// closes the chest and then calls the completion callback, once. A reveal
// whose quality animation cannot play (no skeleton, or no end reported
// within kRevealGuard) counts as ended, so the chest can always close.
//
// Creation arguments: path of the chest animation layout; rewards
// ({type, param, amount}); completion callback (optional).

#include <cstddef>
#include <random>
#include <vector>

#include "app/models/drop/droplist.hpp"
#include "core/callable.hpp"
#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace bag {

class UIDropBoxOpen final : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "bag.uidropboxopen";
  static constexpr const char* kEntryLayout = "ui/barrack/barrack_draw_baoxiang_node_w";
  static constexpr const char* kSkeleton = "skeleton/ui/dropopen";
  static constexpr float kRevealDelay = 12.0f / 60;
  static constexpr float kFlyTime = 0.2f;
  static constexpr float kFadeTime = 1.5f;
  // The longest a quality animation may take before its reveal counts as
  // ended without it.
  static constexpr float kRevealGuard = 3.0f;
  static inline const app::ViewClass<UIDropBoxOpen> kViewClass{
      {.RESOURCE_FILENAME = "ui/barrack/barrack_draw_baoxiang"}};

  enum class State { Revealing, Draining, Closing };

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "UIDropBoxOpen"; }

  // One tap anywhere.
  void onTap();
  State state() const;
  std::size_t inFlight() const { return inFlight_; }
  engine::Node* chest() const { return chest_.get(); }

 protected:
  void onCreate(core::Args args) override;

 private:
  void reveal(const drop::Drop& reward);
  void revealEnded(engine::Node& entry);

  std::vector<drop::Drop> rewards_;
  std::size_t next_ = 0;
  std::size_t inFlight_ = 0;
  bool closed_ = false;
  core::Ref<core::Callable> done_;
  core::Ref<engine::Node> chest_;
  std::minstd_rand random_{20261227u};
};

void registerUIDropBoxOpen();

}  // namespace bag
