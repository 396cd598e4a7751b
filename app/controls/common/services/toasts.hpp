#pragma once
// Toasts: a short text that rises and goes away by itself, in the look of
// good or of bad news. The text is a source text; the service translates it.

#include <string>

namespace app {

class Toasts {
 public:
  static constexpr const char* kServiceName = "toasts";
  virtual ~Toasts() = default;

  virtual void show(const std::string& text, bool good = true) = 0;
};

}  // namespace app
