#pragma once
// The academy's popups: opened over the node given as their first
// argument and closed through the popup stack.

#include "core/value.hpp"
#include "packages/mvc/viewbase.hpp"

namespace barrack {

class AcademyPopup : public app::ViewBase {
 public:
  using ViewBase::ViewBase;

 protected:
  // Keeps the first argument as the node to open over.
  void takeParent(core::Args args);
  // Opens over that node; without one, an error line names the view.
  void openPopup(int opacity);
  void close();

  engine::Node* parent_ = nullptr;
};

}  // namespace barrack
