#pragma once
// The city battle screens' views.

namespace war {
void registerWarViews();
}
