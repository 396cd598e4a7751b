#pragma once
// The tutorial's views, registered in one call: the step view
// "guide.uiguidetask", the unlock popup "guide.uiguideopenfunc", the custom
// step view "guide.uiguideanima" and the frame "guide.uiguideframe"; and
// the popup and hint listeners the tutorial's manager asks passes from.

namespace guide {

void registerGuideViews();

}  // namespace guide
