#pragma once
// The skill schools (`school`, one bit each, 0 for passive skills) and the
// names the screens show for them.

#include <string>
#include <string_view>

namespace skill {

// The Chinese source text of a school's name ("元素系" for 4), "" for a
// value that is no school.
std::string_view schoolSourceName(int school);
// The name through the text lookup; "" for a value that is no school.
std::string schoolName(int school);

}  // namespace skill
