#pragma once

namespace buff {

// Every manager of the buff records.
void registerBuffModels();

}  // namespace buff
