#pragma once
// How the self-checks report: a mismatch is "FAIL " and the check's name
// through the error log, which in the editor build raises, so a run stops
// at its first failure.

#include <string>

namespace testcase {

void complain(const std::string& name);

}  // namespace testcase
