#pragma once

namespace editor::worldmap {

// The navigation-mesh generator.
void registerWorldmapEditorModels();

}  // namespace editor::worldmap
