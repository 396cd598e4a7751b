/*
 * Turns a failed check's name into one formatted error-log line.
 */
#include "editor/testcase/checkreport.hpp"

#include "core/log.hpp"

namespace testcase {

void complain(const std::string& name) { core::printError("FAIL %s", name.c_str()); }

}  // namespace testcase
