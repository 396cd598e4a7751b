#include "engine/director.hpp"

#include "core/error.hpp"
#include "engine/clock.hpp"
#include "engine/resolution_policy.hpp"

namespace engine {

Director& Director::instance() {
  // Never destroyed: nodes held in static storage may outlive any other
  // order of destruction, and they reach the director when they go.
  static Director* d = new Director();
  return *d;
}

Director::Director() { installActionSlot(); }

void Director::installActionSlot() {
  // The first update slot, so actions step before node updates and timers.
  scheduler_.scheduleUpdate(&actions_, [this](float dt) { actions_.update(dt); });
}

int Director::addFrameHook(std::function<void()> hook) {
  const int id = nextFrameHook_++;
  frameHooks_[id] = std::move(hook);
  return id;
}

void Director::removeFrameHook(int id) { frameHooks_.erase(id); }

int Director::addStepEndHook(std::function<void()> hook) {
  const int id = nextFrameHook_++;
  stepEndHooks_[id] = std::make_shared<const std::function<void()>>(std::move(hook));
  return id;
}

void Director::removeStepEndHook(int id) { stepEndHooks_.erase(id); }

void Director::step(float dt) {
  if (!(dt >= 0)) dt = 0;
  // Walked by id, without copying the table each frame: hooks added by a
  // hook wait for the next step, removed ones do not run.
  const int limit = nextFrameHook_;
  for (auto it = frameHooks_.begin(); it != frameHooks_.end() && it->first < limit;) {
    const int id = it->first;
    if (it->second) {
      const std::function<void()> hook = it->second;  // it may remove itself
      hook();
    }
    it = frameHooks_.upper_bound(id);
  }
  std::vector<Request> requests;
  requests.swap(pending_);
  for (const auto& r : requests) apply(r);
  lastDelta_ = dt;
  ++frames_;
  const int endLimit = nextFrameHook_;
  scheduler_.update(dt);
  for (auto it = stepEndHooks_.begin(); it != stepEndHooks_.end() && it->first < endLimit;) {
    const int id = it->first;
    if (const std::shared_ptr<const std::function<void()>> hook = it->second; hook && *hook) core::guarded(*hook);
    it = stepEndHooks_.upper_bound(id);
  }
}

void Director::drawFrame() {
  double now = processSeconds();
  float dt = fixedDelta_;
  if (dt <= 0) dt = lastFrameTime_ < 0 || now < lastFrameTime_ ? 0 : static_cast<float>(now - lastFrameTime_);
  lastFrameTime_ = now;
  step(dt);
}

void Director::runWithScene(const core::Ref<Node>& scene) {
  pending_.clear();
  std::vector<core::Ref<Node>> old;
  old.swap(stack_);
  if (scene) stack_.push_back(scene);
  // Top first: only the top scene is running.
  for (auto it = old.rbegin(); it != old.rend(); ++it) {
    if (*it == scene) continue;  // running it again keeps it as it is
    if ((*it)->isRunning()) (*it)->onExit();
    (*it)->cleanup();
  }
  if (scene && !scene->isRunning()) scene->onEnter();
}

void Director::replaceScene(const core::Ref<Node>& scene) {
  if (scene) pending_.push_back({Op::Replace, scene});
}

void Director::pushScene(const core::Ref<Node>& scene) {
  if (scene) pending_.push_back({Op::Push, scene});
}

void Director::popScene() { pending_.push_back({Op::Pop, nullptr}); }

void Director::popToRootScene() { pending_.push_back({Op::PopToRoot, nullptr}); }

// A scene stands at one place in the stack: a request for a scene that is
// already there is ignored.
void Director::apply(const Request& r) {
  auto leave = [](const core::Ref<Node>& s) {
    if (s->isRunning()) s->onExit();
    s->cleanup();
  };
  switch (r.op) {
    case Op::Replace: {
      for (const auto& s : stack_)
        if (s == r.scene) return;
      if (!stack_.empty()) {
        core::Ref<Node> old = stack_.back();
        stack_.back() = r.scene;
        leave(old);
      } else {
        stack_.push_back(r.scene);
      }
      r.scene->onEnter();
      break;
    }
    case Op::Push:
      for (const auto& s : stack_)
        if (s == r.scene) return;
      if (!stack_.empty() && stack_.back()->isRunning()) stack_.back()->onExit();
      stack_.push_back(r.scene);
      r.scene->onEnter();
      break;
    case Op::Pop:
    case Op::PopToRoot: {
      if (stack_.size() < 2) break;
      std::size_t keep = r.op == Op::Pop ? stack_.size() - 1 : 1;
      std::vector<core::Ref<Node>> gone(stack_.begin() + static_cast<std::ptrdiff_t>(keep), stack_.end());
      stack_.resize(keep);
      for (auto it = gone.rbegin(); it != gone.rend(); ++it) leave(*it);
      stack_.back()->onEnter();
      break;
    }
  }
}

namespace {
ResolutionPolicy policy = ResolutionPolicy::FixedHeight;
}  // namespace

void setResolutionPolicy(ResolutionPolicy p) {
  policy = p;
  Director& d = Director::instance();
  d.setFrameSize(d.getFrameSize());
}

ResolutionPolicy resolutionPolicy() { return policy; }

void Director::setFrameSize(Size pixels) {
  if (!(pixels.width > 0) || !(pixels.height > 0)) return;
  frame_ = pixels;
  if (policy == ResolutionPolicy::FixedWidth)
    visible_ = {kDesignSize.width, pixels.height * kDesignSize.width / pixels.width};
  else
    visible_ = {pixels.width * kDesignSize.height / pixels.height, kDesignSize.height};
}

void Director::reset() {
  pending_.clear();
  std::vector<core::Ref<Node>> old;
  old.swap(stack_);
  old.clear();
  actions_.removeAll();
  events_.removeAllListeners();
  events_.setEnabled(true);
  scheduler_.unscheduleAll();
  installActionSlot();
  stepEndHooks_.clear();
  frames_ = 0;
  lastDelta_ = 0;
  fixedDelta_ = 0;
  endRequested_ = false;
  lastFrameTime_ = -1;
  frame_ = visible_ = kDesignSize;
  policy = ResolutionPolicy::FixedHeight;
  displayStats_ = false;
}

}  // namespace engine
