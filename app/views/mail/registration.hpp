#pragma once

namespace mail {

// The battle report rows and their details.
void registerMailViews();

}  // namespace mail
