/*
 * Forwards the map models' registration to the battle-map editor alone.
 */
#include "app/models/editor/map/registration.hpp"

#include "app/models/editor/map/mapeditor.hpp"

void editor::map::registerMapModels() { registerMapEditor(); }
