// The font-file rule: a name's ending, compared without regard to case.

#include "engine/text/font_file.hpp"

namespace engine::text {
namespace {

// The ending must be given in lower case, since only the name's A to Z are folded. For "Title.FNT"
// and ".fnt" the last four characters are compared. The length test keeps remove_prefix within the
// name.
bool endsWithLower(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  name.remove_prefix(name.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

}  // namespace

bool isOutlineFontFile(std::string_view name) {
  return endsWithLower(name, ".ttf") || endsWithLower(name, ".ttc") || endsWithLower(name, ".otf");
}

bool isBitmapFontFile(std::string_view name) { return endsWithLower(name, ".fnt"); }

}  // namespace engine::text
