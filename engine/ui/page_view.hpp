#pragma once
// A page view: pages (widgets the size of the view) side by side; a drag
// moves them with the finger and, once released past the turning threshold
// (a share of the view's width), turns to the neighbouring page, else goes
// back. Turning runs over director steps and tells the handler Turning when
// the current page changed.

#include <functional>
#include <vector>

#include "engine/ui/drag_layout.hpp"

namespace engine::ui {

class PageView : public DragLayout {
 public:
  enum class EventType { Turning };
  using EventCallback = std::function<void(PageView* sender, EventType type)>;
  static constexpr float kDefaultThreshold = 0.25f;  // of the view's width
  static constexpr float kTurnTime = 0.3f;

  static core::Ref<PageView> create();
  std::string_view typeName() const override { return "PageView"; }

  void addPage(const core::Ref<Widget>& page);
  void insertPage(const core::Ref<Widget>& page, std::size_t index);
  void removePage(Widget* page);
  void removePageAtIndex(std::size_t index);
  void removeAllPages();
  const std::vector<Widget*>& getPages() const { return pagePointers_; }
  Widget* getPage(std::size_t index) const;

  // -1 without pages.
  int getCurrentPageIndex() const { return current_; }
  // Jumps; out-of-range indices are clamped.
  void setCurrentPageIndex(int index);
  // Turns over time.
  void scrollToPage(int index, float time = kTurnTime);
  bool isTurning() const { return turn_.active; }

  // 0..1 of the view's width; defaults to kDefaultThreshold.
  void setCustomScrollThreshold(float share);
  float getCustomScrollThreshold() const { return threshold_; }

  void addEventListener(EventCallback fn) { eventCallback_ = std::move(fn); }
  void doLayout() override;

 protected:
  PageView();
  void onSizeChanged() override;
  void handlePress(Vec2 world) override;
  void handleMove(Vec2 world, Widget* sender) override;
  void handleRelease() override;
  void step(float dt) override;

 private:
  void refreshPointers();
  void placePages();

  core::Ref<Node> strip_;  // holds the pages; its x is the scroll offset
  std::vector<core::Ref<Widget>> pages_;
  std::vector<Widget*> pagePointers_;
  int current_ = -1;
  float threshold_ = kDefaultThreshold;
  struct Turn {
    bool active = false;
    float from = 0, to = 0, time = 0, elapsed = 0;
    int target = -1;
  } turn_;
  EventCallback eventCallback_;
};

}  // namespace engine::ui
