#pragma once

namespace alliance {

// The alliance's views: the flag and its editor, the own-alliance scene
// with its member page, the member popup and the devote chest popup.
void registerAllianceViews();

}  // namespace alliance
