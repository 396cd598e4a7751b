#pragma once

namespace editor::map {

// The battle-map editor.
void registerMapModels();

}  // namespace editor::map
