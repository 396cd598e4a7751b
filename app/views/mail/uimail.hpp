#pragma once
// The inbox window's class. Its two statics read and merge a battle
// report's ex-param texts, for every view that shows or replays a report.

#include <string_view>

#include "core/table.hpp"

namespace playerdata {
class PlayerDataMirror;
}

namespace mail {

class UIMail {
 public:
  static constexpr const char* kViewName = "mail.uimail";
  // The text folded into current (merged in place), or current unchanged
  // when the text does not read as one table of data; with no current the
  // text's own tree.
  static core::Ref<core::Table> ReadMailExParam(std::string_view text, core::Ref<core::Table> current);
  // The ex item of a mail from the player's records; null without one.
  static core::Ref<core::Table> GetMailExParam(const playerdata::PlayerDataMirror& data, double mailId);
};

}  // namespace mail
