#pragma once
// The login feature's views, registered in one call: the login scene
// "MainScene" and the server list "uiloginselectserver".

namespace login {

// Makes createView find every view of the feature. Call once at start-up
// (and in each test that builds a fresh app).
void registerLoginViews();

}  // namespace login
