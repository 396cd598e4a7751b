#include "app/models/task/registration.hpp"

#include "app/models/task/taskmgr.hpp"

namespace task {

void registerTaskModels() { registerTaskMgr(); }

}  // namespace task
