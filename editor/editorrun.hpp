#pragma once
// The editor program: the client's start-up, screen and frame loop with the
// editor's own settings file, a 1280 x 640 screen, the first scene
// "editor.MainScene", no login, tutorial or error reports, and every error
// shown in an important alert.

#include "app/client/run.hpp"
#include "engine/geometry.hpp"
#include "engine/resolution_policy.hpp"

namespace editor {

inline constexpr const char* kSettingsFile = "res/editor.config";
inline constexpr const char* kFirstScene = "editor.MainScene";
// Record pages are 1280 wide: the window shows all of them.
inline constexpr int kScreenWidth = 1280, kScreenHeight = 640;

// The design rule: a frame whose width over height is 1.34 or less is
// fixed width, any other fixed height.
engine::ResolutionPolicy designPolicyFor(engine::Size frame);

// The error hook queues an important alert of the message, a line break and
// the trace, and resets nothing (before a scene runs it only logs); the
// error prints raise after logging.
void installErrorHandling();
void uninstallErrorHandling();

// With IS_EDITOR on: the hero, soldier, skill, buff and battle-team managers
// read their files afresh at every call and the battle scene starts without
// record syncing.
void registerEditorOptions();

// Everything the editor registers (the client's shared layers and features
// without login and tutorial, the editor's models and views).
void registerEditorProgram();

// Whether a page of the page table has that name.
bool knownPage(const std::string& name);

// The self-checks "--check" runs by name.
bool knownCheck(const std::string& name);
// Their names for the usage text: "a, b or c".
std::string checkNames();
// Runs one self-check; false when it reported a failure (a FAIL raises in
// the editor build).
bool runCheck(const std::string& name);

// The process's exit code: 0, or 1 after a reported failure. With a page
// name, that page is shown in place of the page bar; with a check name,
// that self-check runs on the first frame after the first scene and the
// program ends (1 after a FAIL).
int run(client::RunOptions options, const std::string& page = "", const std::string& check = "");

}  // namespace editor
