#pragma once
// The choice popups: a dimmed layer over the screen that takes every touch,
// a light grey panel and a list of 30-high rows. The single choice calls
// back with the tapped row's value and goes 1/60 s later; the multiple
// choice toggles rows on its own copy of the chosen list and hands it back
// on "confirm". A tap outside closes either without a callback.

#include <functional>
#include <string>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "app/views/editor/editorkit.hpp"

namespace editor {

// What both popups are: the dimmed layer and the grey panel, closed by a
// tap outside it, with a list of 30-high rows of centred texts.
class ListPopup : public Modal {
 public:
  static constexpr float kWidth = 480, kHeight = 320;
  static constexpr engine::render::Colour4F kPanel{0.7f, 0.7f, 0.7f, 1};
  app::UtilTableView* table() const { return table_; }

 protected:
  // The panel (bottom and height from the screen's centre) and its list
  // of count rows, whose bottom is listBottom below the centre.
  void build(float panelBottom, float panelHeight, float listBottom, std::size_t count, app::ListUpdateFn update,
             app::ListTouchFn touch);
  engine::Vec2 centre() const;
  app::UtilTableView* table_ = nullptr;
};

class SelectPopup : public ListPopup {
 public:
  SelectPopup(const std::vector<core::Value>& list, const std::vector<core::Value>& showList,
              std::function<void(const core::Value&)> callback);
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  std::vector<core::Value> list_;
  std::vector<std::string> texts_;
  bool chosen_ = false;
};

class MultiSelectPopup : public ListPopup {
 public:
  static constexpr engine::Color3B kChosen{100, 100, 255};
  MultiSelectPopup(std::vector<core::Value> list, const std::vector<core::Value>& chosen,
                   std::function<void(const std::vector<core::Value>&)> callback);
  const std::vector<core::Value>& chosen() const { return chosen_; }
  engine::ui::Button* confirm() const { return confirm_; }

 private:
  std::vector<core::Value> list_, chosen_;
  engine::ui::Button* confirm_ = nullptr;
};

}  // namespace editor
