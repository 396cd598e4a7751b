#pragma once
// A list view: a scroll view whose items (widgets) are stacked in order,
// top down (vertical) or left to right (horizontal), with a gap between
// neighbours and a gravity across the direction. The inner container grows
// to the items' extent; changing the items lays the list out again at the
// next step (or at once with doLayout).

#include <functional>
#include <vector>

#include "engine/ui/scroll_view.hpp"

namespace engine::ui {

class ListView : public ScrollView {
 public:
  enum class Gravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };
  enum class EventType { OnSelectedItemStart, OnSelectedItemEnd };
  using EventCallback = std::function<void(ListView* sender, EventType type)>;

  static core::Ref<ListView> create();
  std::string_view typeName() const override { return "ListView"; }

  void pushBackCustomItem(const core::Ref<Widget>& item);
  // An index past the end appends.
  void insertCustomItem(const core::Ref<Widget>& item, std::size_t index);
  // Out of range: nothing.
  void removeItem(std::size_t index);
  void removeLastItem();
  void removeAllItems();
  Widget* getItem(std::size_t index) const;
  const std::vector<Widget*>& getItems() const { return itemPointers_; }
  // -1 when not an item.
  int getIndex(const Widget* item) const;

  void setItemsMargin(float gap);
  float getItemsMargin() const { return gap_; }
  void setGravity(Gravity g);
  Gravity getGravity() const { return gravity_; }
  void setDirection(Direction d) override;

  // Moves the list so that the item's point at itemAnchor lies at
  // positionRatioInView of the view (both 0..1), within the scroll range.
  void jumpToItem(std::size_t index, Vec2 positionRatioInView = {0, 1}, Vec2 itemAnchor = {0, 1});
  void scrollToItem(std::size_t index, Vec2 positionRatioInView, Vec2 itemAnchor, float time);

  // The item last touched (a tap that began on it), -1 for none.
  int getCurSelectedIndex() const { return selected_; }
  void addListEventListener(EventCallback fn) { listCallback_ = std::move(fn); }

  void doLayout() override;
  void onItemSizeChanged(Widget* item) override;

 protected:
  ListView();
  void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) override;

 private:
  void refreshPointers();
  Vec2 itemOffsetFor(std::size_t index, Vec2 ratio, Vec2 anchor);

  std::vector<core::Ref<Widget>> items_;
  std::vector<Widget*> itemPointers_;
  float gap_ = 0;
  Gravity gravity_ = Gravity::CenterHorizontal;
  int selected_ = -1;
  EventCallback listCallback_;
};

}  // namespace engine::ui
