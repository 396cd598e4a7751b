#pragma once
// The resource package's check: a configuration of nine resources and one
// group parsed, groups created (with and without override), every resource
// loaded (groups, at once, in the background and by path) and some
// unloaded again once the picture loaded by path has arrived. It prints
// what happens; the callbacks arrive after TestAll returns.

#include "engine/node.hpp"

namespace testcase::ResTest {

// The configuration's JSON text.
const char* configText();
// The picture loaded by path.
inline constexpr const char* kByPath = "icon/head/103.png";

void TestParseConfig();
void TestGroupCreate();
// The skeleton loaded is shown on testView.
void TestLoad(engine::Node* testView);
void TestUnload();
void TestAll(engine::Node* testView);

}  // namespace testcase::ResTest
