// A real window; skipped without a display (ctest runs these on a virtual
// one when Xvfb is installed). Its own program: SDL runs one video
// driver at a time, and the other render tests take the off-screen one.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/director.hpp"
#include "engine/render/context.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/event_pump.hpp"
#include "engine/ui/text_input.hpp"

namespace engine::render {
namespace {

class ContextWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Context::displayAvailable()) GTEST_SKIP() << "no display";
    ContextOptions o;
    o.backend = Backend::Window;
    auto made = Context::create(o);
    ASSERT_TRUE(made.context) << made.error;
    context_ = std::move(made.context);
    window_ = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window_, nullptr);
    Director& d = Director::instance();
    d.reset();
    d.setFrameSize({static_cast<float>(context_->width()), static_cast<float>(context_->height())});
    scene_ = Node::create();
    d.runWithScene(scene_);
  }
  void TearDown() override {
    scene_ = nullptr;
    Director::instance().reset();
    Director::instance().setFrameSize(Director::kDesignSize);
  }

  // Pumps until the director has the frame size or the window system stays
  // quiet for a second.
  bool pumpUntilFrameIs(Size frame) {
    for (int i = 0; i < 100 && Director::instance().getFrameSize() != frame; ++i) {
      if (SDL_WaitEventTimeout(nullptr, 1000) != 1) break;
      pump_.pump();
    }
    return Director::instance().getFrameSize() == frame;
  }

  std::unique_ptr<Context> context_;
  SDL_Window* window_ = nullptr;
  ui::EventPump pump_;
  core::Ref<Node> scene_;
};

TEST_F(ContextWindow, OpensAtTheDesignSizeAndIsResizable) {
  EXPECT_EQ(context_->backend(), Backend::Window);
  EXPECT_EQ(context_->width(), 1136);
  EXPECT_EQ(context_->height(), 640);
  EXPECT_NE(SDL_GetWindowFlags(window_) & SDL_WINDOW_RESIZABLE, 0u);
}

TEST_F(ContextWindow, AResizeKeepsTheDesignHeightAndTheWidthFollows) {
  struct Case {
    int w, h;
    float visibleWidth;
  };
  const Case cases[] = {{960, 720, 853.333f}, {1280, 640, 1280}, {800, 300, 1706.667f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SDL_SetWindowSize(window_, c.w, c.h);
    ASSERT_TRUE(pumpUntilFrameIs({static_cast<float>(c.w), static_cast<float>(c.h)}));
    const Director& d = Director::instance();
    EXPECT_EQ(d.getVisibleSize().height, Director::kDesignSize.height);
    EXPECT_NEAR(d.getVisibleSize().width, c.visibleWidth, 0.01f);
    // The drawing follows: the framebuffer has the window's size and shows
    // the design height.
    EXPECT_EQ(context_->width(), c.w);
    EXPECT_EQ(context_->height(), c.h);
    auto renderer = Renderer::create(*context_);
    ASSERT_TRUE(renderer.renderer) << renderer.error;
    renderer.renderer->beginFrame();
    const Renderer::Target& target = renderer.renderer->target();
    EXPECT_EQ(target.width, c.w);
    EXPECT_EQ(target.view.height, Director::kDesignSize.height);
    EXPECT_NEAR(target.view.width, c.visibleWidth, 0.01f);
    renderer.renderer->endFrame();
  }
}

// Stands for an edit box that has the keyboard.
struct FakeInput : ui::TextInputClient {
  std::vector<std::string> log;
  void imeInsertText(const std::string& utf8) override { log.push_back("insert " + utf8); }
  void imeDeleteBackward() override { log.push_back("delete"); }
  void imeReturn() override { log.push_back("return"); }
  void imeDetached() override { log.push_back("detached"); }
};

TEST_F(ContextWindow, ClicksAndTypedTextInTheWindowReachTheScene) {
  SDL_SetWindowSize(window_, 568, 320);  // half the design size: two units a pixel
  ASSERT_TRUE(pumpUntilFrameIs({568, 320}));
  std::vector<std::string> touches;
  auto listener = TouchListener::create();
  listener->onBegan = [&](const Touch& t) {
    touches.push_back("began " + std::to_string(static_cast<int>(t.location.x)) + "," +
                      std::to_string(static_cast<int>(t.location.y)));
    return true;
  };
  listener->onEnded = [&](const Touch& t) {
    touches.push_back("ended " + std::to_string(static_cast<int>(t.location.x)) + "," +
                      std::to_string(static_cast<int>(t.location.y)));
  };
  ASSERT_TRUE(Director::instance().eventDispatcher().addListener(listener, -1));
  FakeInput input;
  ui::textinput::attach(&input);
  EXPECT_TRUE(SDL_IsTextInputActive());

  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = SDL_GetWindowID(window_);
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 20;
  push(e);
  e.type = SDL_MOUSEBUTTONUP;
  push(e);
  std::memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SDL_GetWindowID(window_);
  std::strncpy(e.text.text, "名字", sizeof e.text.text - 1);
  push(e);
  EXPECT_TRUE(pump_.pump());
  ui::textinput::detach(&input);
  // With no input focused, text input is off again.
  EXPECT_FALSE(SDL_IsTextInputActive());

  EXPECT_EQ(touches, (std::vector<std::string>{"began 200,600", "ended 200,600"}));
  EXPECT_EQ(input.log, (std::vector<std::string>{"insert 名字"}));
}

}  // namespace
}  // namespace engine::render
