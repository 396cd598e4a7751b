#pragma once
// First-in first-out lists of cells, one per list type.

#include <deque>
#include <map>

#include "core/value.hpp"

namespace app {

class PopList {
 public:
  // END bounds the valid types (1 to END - 1) and stays last.
  enum LIST_TYPE : int { ERROR = 1, BUG = 2, END = 3 };

  std::map<int, std::deque<core::Value>> m_tList;

  PopList& Init();
  void Push(int type, core::Value cell);
  // The oldest cell of that type; nothing when there is none.
  core::Value Pop(int type);
};

}  // namespace app
