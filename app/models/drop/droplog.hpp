#pragma once
// The drop feature's log domain.

#include "core/log.hpp"

namespace drop {

inline const core::LogDomain kLog("drop");

}  // namespace drop
