#pragma once
// The item and equipment templates, as the effects below the item manager
// read them: the item manager gives them.

#include "core/value.hpp"

namespace app {

class ItemTemplates {
 public:
  static constexpr const char* kServiceName = "item templates";
  virtual ~ItemTemplates() = default;

  // The item template of id, else the equipment template; nil when neither.
  virtual core::Value itemOrEquipTemplate(double id) = 0;
};

}  // namespace app
