/*
 * Drives the shared resource object through a sample configuration: parse, create groups, load,
 * unload. TestAll starts the first three in that order, because groups and loads use names that
 * parsing brings in. Unloading is started by resourceLoaded once it is called with the name
 * kByPath. Nothing is compared with an expected value; the outcome is read from the log and the
 * dumps.
 */
#include "editor/testcase/restest.hpp"

#include "core/json.hpp"
#include "core/log.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "packages/resource/res.hpp"

namespace testcase::ResTest {
namespace {

// Our sample files: two head icons, two map backgrounds, a small picture,
// the game's battle sheet, a piece of music, a sound and an effect skeleton.
constexpr const char* kConfig = R"({
  "resources": [
    {"name": "head_101", "type": "image", "url": "icon/head/101.png"},
    {"name": "head_102", "type": "image", "url": "icon/head/102.png"},
    {"name": "bg_1001", "type": "image", "url": "combat/map/background/1001.jpg"},
    {"name": "bg_1002", "type": "image", "url": "combat/map/background/1002.jpg"},
    {"name": "star", "type": "image", "url": "cloud.png"},
    {"name": "ui_combat", "type": "spritesheet", "url": "spritesheets/uicombat.plist",
     "textures": "spritesheets/uicombat.png"},
    {"name": "music_loading", "type": "bgmusic", "url": "audio/music/loading.mp3"},
    {"name": "sound_ding", "type": "soundeffect", "url": "audio/sound/base/currency_coin_ding.mp3"},
    {"name": "effect_100", "type": "skeleton", "url": "skeleton/effect/100/skeleton.json",
     "textures": "skeleton/effect/100/skeleton.png", "atlas": "skeleton/effect/100/skeleton.atlas"}
  ],
  "groups": [{"name": "preload", "keys": "head_101,head_102"}]
})";

// Carries the node from TestLoad to resourceLoaded. It is a plain pointer, so the node must still
// exist when effect_100 arrives; with null the skeleton is loaded but not shown.
engine::Node* shownOn = nullptr;

// Gives the first extra argument, or an empty string when there is none or it is not text.
std::string param(core::Args extra) {
  return extra.size() > 0 && extra[0].isText() ? std::string(extra[0].asText()) : std::string();
}

void groupLoaded(const std::string& name, core::Args extra) {
  // The parameter tells the requests apart in the log: testParamA came with preload, testParamB
  // with newgroup.
  core::printInfo("load group %s complete", name.c_str());
  core::printInfo("%s", param(extra).c_str());
  app::RES().dump();
}

void resourceLoaded(const std::string& name, core::Args extra) {
  core::printInfo("load resource %s complete", name.c_str());
  core::printInfo("%s", param(extra).c_str());
  app::RES().dump();
  // Compared with a path because this picture has no entry, and so no name, in kConfig.
  if (name == kByPath) TestUnload();
  if (name == "effect_100" && shownOn) {
    engine::skeleton::SkeletonNode::Made made = engine::skeleton::SkeletonNode::createFromFiles(
        "skeleton/effect/100/skeleton.json", "skeleton/effect/100/skeleton.atlas");
    if (made.node) shownOn->addChild(made.node);
  }
}

app::ResExtra extra(const char* text) { return {core::Value(text)}; }

}  // namespace

const char* configText() { return kConfig; }

void TestParseConfig() {
  auto doc = core::readJson(kConfig, "restest config");
  if (!doc) {
    // After a failed parse nothing is handed to parseConfig, so the configuration's names stay
    // undefined for the later steps.
    core::printError("%s", doc.errorText().c_str());
    return;
  }
  app::RES().parseConfig(*doc);
}

void TestGroupCreate() {
  app::Res& res = app::RES();
  res.createGroup("newgroup", {"bg_1002", "bg_1001"}, false);
  // The list mixes resource names with "preload", which is itself a group.
  res.createGroup("newgroup2", {"head_102", "preload", "bg_1001"}, false);
  // kConfig already defines preload with two keys. This call meets the existing group with the
  // override flag off, the next one with it on, both adding bg_1001 to the list.
  res.createGroup("preload", {"head_101", "head_102", "bg_1001"}, false);
  res.createGroup("preload", {"head_101", "head_102", "bg_1001"}, true);
}

void TestLoad(engine::Node* testView) {
  // Set before any load begins, so that even a callback made during this call would find the node.
  shownOn = testView;
  app::Res& res = app::RES();
  res.loadGroup("preload", groupLoaded, extra("testParamA"));
  res.loadGroup("newgroup", groupLoaded, extra("testParamB"));
  res.loadRes("star");
  res.loadResAsync("head_101", resourceLoaded, extra("testParamA"));
  res.loadResAsync("ui_combat", resourceLoaded, extra("testParamA"));
  res.loadResAsync("music_loading", resourceLoaded, extra("testParamC"));
  res.loadResAsync("sound_ding", resourceLoaded, extra("testParamC"));
  res.loadResAsync("effect_100", resourceLoaded, extra("testParamC"));
  // The type is passed along because there is no configuration entry to take it from.
  res.loadResByPath(kByPath, app::RES_TYPE::IMAGE, resourceLoaded, extra("testParamA"));
}

void TestUnload() {
  app::Res& res = app::RES();
  // The same call is given a single resource, then the group that holds it, then the battle sheet.
  res.unloadRes("head_102");
  res.unloadRes("preload");
  res.unloadRes("ui_combat");
  res.dump();
}

void TestAll(engine::Node* testView) {
  TestParseConfig();
  TestGroupCreate();
  TestLoad(testView);
}

}  // namespace testcase::ResTest
