#include "app/views/login/registration.hpp"

#include "app/views/login/mainscene.hpp"
#include "app/views/login/uiloginselectserver.hpp"
#include "app/views/login/uiplatmorvantlogin.hpp"

namespace login {

void registerLoginViews() {
  registerMainScene();
  registerLoginSelectServer();
  registerUIPlatMorvantLogin();
}

}  // namespace login
