#pragma once
// How the 1136 x 640 design screen fills the frame. Fixed height (the
// default): the design height fills the frame's height and the visible width
// follows the frame's shape. Fixed width: the design width fills the frame's
// width and the visible height follows. The director applies the policy when
// the frame size is set; setting the policy applies it to the current frame.

namespace engine {

enum class ResolutionPolicy { FixedHeight, FixedWidth };

void setResolutionPolicy(ResolutionPolicy policy);
ResolutionPolicy resolutionPolicy();

}  // namespace engine
