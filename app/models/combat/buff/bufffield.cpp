#include "app/models/combat/buff/bufffield.hpp"

#include "app/models/buff/buffmanager.hpp"

namespace combat {

BuffTmplGetter buffTmplGetterOf(buff::BuffManager& manager) {
  return {[&manager](double id) { return manager.GetBuffEffectTmpl(id); },
          [&manager](double id) { return manager.GetBuffTriggerTmpl(id); }};
}

}  // namespace combat
