#pragma once
// The quest feature's views, registered in one call: the window
// "task.uitask" and its row "task.uitinytask".

namespace taskview {

void registerTaskViewModules();

}  // namespace taskview
