/*
 * Registers the editor's models by calling the registration function of each one in turn.
 */
#include "app/models/editor/registration.hpp"

#include "app/models/editor/combatsimulator.hpp"
#include "app/models/editor/editor.hpp"
#include "app/models/editor/templateconvertor.hpp"

void editor::registerEditorModels() {
  registerEditor();
  registerTemplateConvertor();
  registerCombatSimulator();
}
