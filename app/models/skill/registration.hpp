#pragma once
// The skill feature's models, registered in one call: the skill manager
// "skill.skillmanager".

namespace skill {

// Makes getManager find every manager of the feature. Call once at start-up
// (and in each test that builds a fresh app).
void registerSkillModels();

}  // namespace skill
