#pragma once

namespace academy {

// The skill academy's scene, its cells and its two popups.
void registerAcademyViews();

}  // namespace academy
