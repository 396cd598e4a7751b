#pragma once
// The skill feature's log domain.

#include "core/log.hpp"

namespace skill {

inline const core::LogDomain kLog("skill");

}  // namespace skill
