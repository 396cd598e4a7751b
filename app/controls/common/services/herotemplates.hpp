#pragma once
// The hero templates, as the models below the hero manager read them (the
// skill research table): the hero manager gives them.

#include "core/value.hpp"

namespace app {

class HeroTemplates {
 public:
  static constexpr const char* kServiceName = "hero templates";
  virtual ~HeroTemplates() = default;

  // The template record of id; nil when there is none.
  virtual core::Value heroTemplate(double id) = 0;
};

}  // namespace app
