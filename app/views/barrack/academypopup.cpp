/*
 * Ties a popup to the node it covers: takeParent has to run before openPopup, and close passes the
 * same parent_ back to the popup stack.
 */
#include "app/views/barrack/academypopup.hpp"

#include <string>

#include "app/views/base/secondaryview.hpp"
#include "core/log.hpp"

namespace barrack {

void AcademyPopup::takeParent(core::Args args) {
  const core::Value& parent = core::arg(args, 0);
  // Anything but a node gives null, which openPopup reports and close ignores.
  parent_ = parent.isHost() ? dynamic_cast<engine::Node*>(&parent.asHost()) : nullptr;
}

void AcademyPopup::openPopup(int opacity) {
  if (!parent_) {
    core::printError("%s: no parent node to open on", std::string(typeName()).c_str());
    return;
  }
  app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this), opacity);
}

void AcademyPopup::close() {
  if (parent_) app::SecondaryView::CloseSecondaryView(parent_, this);
}

}  // namespace barrack
