#pragma once
// Whether this build runs under the address sanitizer. A store that keeps
// freed blocks or objects for reuse keeps none there, so the sanitizer
// still sees each use after the last owner let go.

namespace core {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace core
