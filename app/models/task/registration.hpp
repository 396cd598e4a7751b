#pragma once
// The quest feature's models, registered in one call: the quest manager
// "task.taskmgr".

namespace task {

// Makes getManager find every manager of the feature. Call once at start-up
// (and in each test that builds a fresh app).
void registerTaskModels();

}  // namespace task
