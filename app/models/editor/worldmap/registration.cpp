/*
 * Registers the world-map editor's only model, the mesh generator.
 */
#include "app/models/editor/worldmap/registration.hpp"

#include "app/models/editor/worldmap/navmeshgenerator.hpp"

void editor::worldmap::registerWorldmapEditorModels() { registerNavMeshGenerator(); }
