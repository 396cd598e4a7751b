/*
 * Gathers the registration of the skill models behind the single call registerSkillModels.
 */
#include "app/models/skill/registration.hpp"

#include "app/models/skill/skillmanager.hpp"

namespace skill {

void registerSkillModels() { registerSkillManager(); }

}  // namespace skill
