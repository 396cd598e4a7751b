#pragma once
// Small digests the channel code signs its requests with.

#include <cstdint>
#include <string>
#include <string_view>

namespace login {

struct UserUtils {
  // The Base64 text (standard alphabet, padded) of HMAC-SHA1(key, data).
  static std::string DoBase64_HMACSHA1(std::string_view key, std::string_view data);
};

}  // namespace login
