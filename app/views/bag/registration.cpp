#include "app/views/bag/registration.hpp"

#include "app/views/bag/uibagget.hpp"
#include "app/views/bag/uibaggetfloat.hpp"
#include "app/views/bag/uibagmultget.hpp"
#include "app/views/bag/uidropboxopen.hpp"

namespace bag {

void registerBagViews() {
  registerUIBagGet();
  registerUIBagGetFloat();
  registerUIBagMultGet();
  registerUIDropBoxOpen();
}

}  // namespace bag
