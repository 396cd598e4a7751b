#pragma once
// The editor's shell views, registered with the module catalog.

namespace editor {

void registerEditorViews();

}  // namespace editor
