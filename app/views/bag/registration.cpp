#include "app/views/bag/registration.hpp"

#include "app/views/bag/uibagget.hpp"
#include "app/views/bag/uidropboxopen.hpp"

namespace bag {

void registerBagViews() {
  registerUIBagGet();
  registerUIDropBoxOpen();
}

}  // namespace bag
