#pragma once
// The login feature's models, registered in one call: the login manager
// "login.loginmanager".

namespace login {

// Makes getManager find every manager of the feature. Call once at start-up
// (and in each test that builds a fresh app).
void registerLoginModels();

}  // namespace login
