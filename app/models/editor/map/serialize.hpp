#pragma once
// The battle-map editor's table text ("app.models.editor.serialize"): the
// runtime writer's text with entries in the table's own order, and a
// reader that takes the text as one literal (no "return", no translation).

#include "app/controls/common/serialize.hpp"
#include "core/value.hpp"

namespace editor::map {

inline core::Value serialize(const core::Value& value, double level = 1) {
  return app::Serialize::serialize(value, level, app::Serialize::Form::Editor);
}
inline core::Value unserialize(const core::Value& value) {
  return app::Serialize::unserialize(value, app::Serialize::Form::Editor);
}

}  // namespace editor::map
