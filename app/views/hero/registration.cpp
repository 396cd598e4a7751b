#include "app/views/hero/registration.hpp"

#include "app/views/hero/herowidgets.hpp"
#include "app/views/hero/uiherohead.hpp"

namespace heroview {

void registerHeroViews() {
  registerUIHeroHead();
  registerHeroWidgets();
}

}  // namespace heroview
