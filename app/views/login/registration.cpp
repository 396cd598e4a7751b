#include "app/views/login/registration.hpp"

#include "app/views/login/mainscene.hpp"
#include "app/views/login/uiloginselectserver.hpp"

namespace login {

void registerLoginViews() {
  registerMainScene();
  registerLoginSelectServer();
}

}  // namespace login
