#include "app/models/skill/inittemplate.hpp"

#include "app/models/combat/templates.hpp"

namespace skill {

// Skill formulas are battle formulas: the same compiler and the same reach.
void InitTemplate(core::Value& record) { combat::InitTemplate(record); }

}  // namespace skill
