#pragma once
// The tutorial service (app::Tutorial) over the running app's tutorial
// manager, for the screens and models that cannot, or need not, link it.

namespace guide {

void installTutorialService();

}  // namespace guide
