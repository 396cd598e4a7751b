#pragma once
// The prerequisite kinds a skill page offers: always usable (0) and an
// enemy in range (1), neither with parameters. The other kinds of the
// prerequisite check are not offered.

#include "app/models/editor/kindtemplate.hpp"

namespace editor::skill {

const KindTemplates& PreReqTemplates();
// The pattern of a new skill's prereq.params: empty.
core::Value PreReqDefault();

}  // namespace editor::skill
