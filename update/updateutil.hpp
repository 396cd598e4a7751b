#pragma once
// The hot update's own text and display layer, ready before the game's
// language file and app object exist. Its texts come from the update's own
// file; a key without an entry stands for itself.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.hpp"
#include "engine/geometry.hpp"

namespace update {

class UpdateUtil {
 public:
  static constexpr const char* kTextsFile = "update/texts.json";
  static constexpr const char* kTipsKey = "updateTips";

  // Reads the texts file through the search paths; raises when it is
  // missing, malformed or has no tips.
  static void Init();
  static bool IsInit();
  // The text of key with "{1}", "{2}" ... replaced by args; for kTipsKey a
  // list (keys 1..n) of tip texts.
  static core::Value GetDesc(std::string_view key, std::initializer_list<std::string> args = {});
  static std::string GetDescText(std::string_view key, std::initializer_list<std::string> args = {});
  static const std::vector<std::string>& Tips();
  // The visible screen in design units.
  static engine::Size VisibleSize();
  // Drops what Init read (the game's start, tests).
  static void Reset();
};

// "{1}", "{2}" ... of text replaced by args in order.
std::string fillArgs(std::string text, std::initializer_list<std::string> args);

}  // namespace update
