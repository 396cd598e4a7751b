#pragma once
// "Raises a script error": every callback boundary (frame, timer, touch,
// network, HTTP) catches ScriptError and hands it to the global error hook.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace core {

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void raise(std::string message);

// The script library's words for a bad argument, n counting from 1, for the
// interpreter and the member tables alike:
//   bad argument #2 to 'f' (number has no integer representation)     why
//   bad argument #2 to 'f' (table expected, got string)                expected, got
[[noreturn]] void raiseBadArgument(std::size_t n, std::string_view fn, std::string_view why);
[[noreturn]] void raiseBadArgument(std::size_t n, std::string_view fn, std::string_view expected, std::string_view got);

// The global error hook; the default one logs the error line.
using ErrorHook = std::function<void(const std::string& message)>;
void setErrorHook(ErrorHook hook);
// Hands an error caught at a callback boundary to the hook.
void reportError(const std::string& message);

// Runs fn at a callback boundary: a ScriptError (or any std::exception) is
// reported, not propagated. Returns false when fn failed.
template <class F>
bool guarded(F&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    reportError(e.what());
    return false;
  }
}

}  // namespace core
