#include "app/models/login/registration.hpp"

#include "app/models/login/loginmanager.hpp"

namespace login {

void registerLoginModels() { registerLoginManager(); }

}  // namespace login
