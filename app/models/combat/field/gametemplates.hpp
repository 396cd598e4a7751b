#pragma once
// The game's record source for a battle: the soldier, skill and buff
// managers and the projectile files. The managers are looked up once, when
// the battle is built; a step never reaches the app object.

#include <memory>

#include "app/controls/common/recordfamily.hpp"
#include "app/models/combat/field/fieldtemplates.hpp"

namespace app {
class MyApp;
}

namespace combat {

// Raises a script error when one of the three managers is missing.
std::shared_ptr<FieldTemplates> gameTemplates(app::MyApp& app, app::FileReader reader = {});

}  // namespace combat
