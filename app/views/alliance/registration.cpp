#include "app/views/alliance/registration.hpp"

namespace alliance {

void registerAllianceViews() {}

}  // namespace alliance
