/*
 * One call registers the scene module first, then the popups that start and feed a research.
 */
#include "app/views/academy/registration.hpp"

#include "app/views/academy/academyscene.hpp"
#include "app/views/academy/uiskilldev.hpp"
#include "app/views/academy/uiskillgetnew.hpp"

namespace academy {

void registerAcademyViews() {
  registerAcademyScene();
  registerSkillGetNew();
  registerSkillDev();
}

}  // namespace academy
