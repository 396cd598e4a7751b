#pragma once

namespace activity {

// The events side's managers.
void registerActivityModels();

}  // namespace activity
