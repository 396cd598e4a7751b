#pragma once
// The tutorial as the screens and models around it ask for it: a pass
// after something changed, holding the pass while a screen settles, a
// guide view's end, and whether a function is open yet. The tutorial
// manager gives it; a build without the tutorial leaves the slot empty and
// every function closed.

#include <string>

#include "core/value.hpp"

namespace engine {
class Node;
}

namespace app {

class Tutorial {
 public:
  static constexpr const char* kServiceName = "tutorial";
  virtual ~Tutorial() = default;

  // Asks for a pass on the next frame; nothing while held.
  virtual void trigger() = 0;
  // Holds (true) or releases the pass under tag (the owner's name when the
  // tag is empty); an owner releases its tag when it is cleaned up.
  virtual void pauseTrigger(bool hold, const std::string& tag, engine::Node* owner) = 0;
  // A view a guide step opened is going: the chain goes on.
  virtual void onGuideViewClose(engine::Node* view) = 0;
  // Whether the function of that id is open.
  virtual bool isFuncOpen(double funcId) = 0;
  // Installs a one-off guide (a table keyed by view name) and asks for a
  // pass.
  virtual void addClientGuide(const core::Value& guide) = 0;
};

}  // namespace app
