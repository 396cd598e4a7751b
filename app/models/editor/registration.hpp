#pragma once

namespace editor {

// The editor's folders and the table converter.
void registerEditorModels();

}  // namespace editor
