/*
 * Maps a school bit to its Chinese source text, which schoolName then passes through the text
 * lookup.
 */
#include "app/models/skill/schoolnames.hpp"

#include "app/controls/common/localization.hpp"

namespace skill {

std::string_view schoolSourceName(int school) {
  // Only single bits match: 3, which is 1 and 2 together, gives "". An empty source skips the
  // lookup.
  switch (school) {
    case 0: return "被动系";
    case 1: return "光明系";
    case 2: return "黑暗系";
    case 4: return "元素系";
    case 8: return "精神系";
    case 16: return "进攻系";
    case 32: return "防御系";
    case 64: return "魔抗系";
    case 128: return "指挥系";
    case 256: return "天命系";
    default: return "";
  }
}

std::string schoolName(int school) {
  const std::string_view source = schoolSourceName(school);
  return source.empty() ? std::string() : app::Localization::GetDescText(source);
}

}  // namespace skill
