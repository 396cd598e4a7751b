#pragma once

namespace editor {

// The editor's folders, the table converter and the battle simulator.
void registerEditorModels();

}  // namespace editor
