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

class SelectPopup : public Modal {
 public:
  static constexpr float kWidth = 480, kHeight = 320;
  static constexpr engine::render::Colour4F kPanel{0.7f, 0.7f, 0.7f, 1};
  SelectPopup(const std::vector<core::Value>& list, const std::vector<core::Value>& showList,
              std::function<void(const core::Value&)> callback);
  // Taps a row as a finger would (position from 0).
  app::UtilTableView* table() const { return table_; }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  std::vector<core::Value> list_;
  std::vector<std::string> texts_;
  app::UtilTableView* table_ = nullptr;
  bool chosen_ = false;
};

class MultiSelectPopup : public Modal {
 public:
  static constexpr float kWidth = 480, kHeight = 320;
  static constexpr engine::render::Colour4F kPanel{0.7f, 0.7f, 0.7f, 1};
  static constexpr engine::Color3B kChosen{100, 100, 255};
  MultiSelectPopup(std::vector<core::Value> list, const std::vector<core::Value>& chosen,
                   std::function<void(const std::vector<core::Value>&)> callback);
  app::UtilTableView* table() const { return table_; }
  const std::vector<core::Value>& chosen() const { return chosen_; }
  engine::ui::Button* confirm() const { return confirm_; }

 private:
  void redraw();
  std::vector<core::Value> list_, chosen_;
  app::UtilTableView* table_ = nullptr;
  engine::ui::Button* confirm_ = nullptr;
};

}  // namespace editor
