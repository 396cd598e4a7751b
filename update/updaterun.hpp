#pragma once
// The hot update's entry: the set-up runs under protection; a failed one
// deletes the downloads and the cached manifest and runs a fresh update
// once more, and a second failure only logs.

#include <string>

#include "update/hotupdate.hpp"

namespace update {

inline constexpr const char* kAppWrong = "############### app is wrong #################";

// lastTime is set on the one repeat after a failed set-up.
void run(HotUpdateEnv env, bool lastTime = false);

// Whether an update server is known: an address given for the run, or one
// in the packaged manifest. Without one the game starts at once.
bool hasUpdateServer(const std::string& updateUrl);

// The running update and its scene; null before run and after reset.
HotUpdate* current();
UpdateScene* currentScene();
// Drops the running update (tests, and the end of the process).
void reset();

}  // namespace update
