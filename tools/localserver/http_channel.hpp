#pragma once
// localserver's channel backend: the routes of a scenario's "http" section
// on the HTTP side. Each path answers with a fixed status and either a
// wire payload (the channel login's reply) or a JSON text; a route may
// check the request's HMAC-SHA1 "Authorization" header under a key taken
// from an environment variable (the report endpoint). Bodies and header
// values are never logged.
//
//   "http": {
//     "/mvLogin.do": {"wire": {"type": 1, "fields": ["", "acc", ..., "$port", 7]}},
//     "/game/log/test": {"json": {"ret": 0}, "hmacKeyEnv": "MORVANT_REPORT_KEY"}
//   }
//
// In wire fields a text is a string field, a number a number field, and
// the text "$port" the game server's port as a number.

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace localserver {

struct HttpRoute {
  int status = 200;
  std::string contentType;
  std::string body;
  std::string hmacKeyEnv;  // empty: no signature check
};

// The "http" section of a scenario text; empty without one. Throws
// std::runtime_error naming the path on a malformed entry.
std::map<std::string, HttpRoute> readHttpSection(std::string_view scenarioJson, std::uint16_t gamePort);

// Base64 of HMAC-SHA1(key, data), as the client signs.
std::string hmacSha1Base64(std::string_view key, std::string_view data);

void mountChannelRoutes(httplib::Server& server, std::map<std::string, HttpRoute> routes,
                        std::function<void(const std::string&)> log);

}  // namespace localserver
