/*
 * Turns the "http" section of a scenario into canned POST replies. The work is done at load:
 * readHttpSection checks each entry and renders its body once, so a bad entry throws before its
 * route is mounted and a request only picks up stored text. mountChannelRoutes then gives the
 * handlers one shared constant map. Only the signature check, through hmacSha1Base64, depends on
 * what the request holds.
 */
#include "tools/localserver/http_channel.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/json.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "native/httprequest.hpp"
#include "native/qelnetmsg.hpp"
#include "native/wirecodec.hpp"

namespace localserver {

namespace {

using core::Value;

std::string wirePayload(const Value& wire, std::uint16_t gamePort, const std::string& where) {
  if (!wire.isTable()) throw std::runtime_error(where + ": \"wire\" is {\"type\": N, \"fields\": [...]}");
  auto msg = native::QelNetMsg::create();
  msg->WriteType(core::wholeOr<int>(wire.asTable().get("type"), 0));
  const Value fields = wire.asTable().get("fields");
  if (fields.isTable())
    for (std::size_t i = 1; i <= fields.asTable().length(); ++i) {
      const Value f = fields.asTable().get(Value(static_cast<double>(i)));
      // Tested before the general text case, which would otherwise send "$port" itself as a string
      // field.
      if (f.isText() && f.asText() == "$port")
        msg->WriteNumber(gamePort);
      else if (f.isText())
        msg->WriteString(f.asText());
      else if (f.isNumber())
        msg->WriteNumber(f.asNumber());
      else
        throw std::runtime_error(where + ": a wire field is a text or a number");
    }
  // The HTTP body carries the payload alone, so the leading kHeaderSize bytes of the frame are cut
  // off.
  return native::wire::encodeFrame(*msg).substr(native::wire::kHeaderSize);
}

}  // namespace

std::map<std::string, HttpRoute> readHttpSection(std::string_view scenarioJson, std::uint16_t gamePort) {
  std::map<std::string, HttpRoute> routes;
  auto doc = core::readJson(scenarioJson, "scenario");
  // A text that does not parse gives an empty map, not an exception.
  if (!doc || !doc.value().root.isTable()) return routes;
  const Value http = doc.value().root.asTable().get("http");
  if (http.isNil()) return routes;
  if (!http.isTable()) throw std::runtime_error("http: expected an object of paths");
  http.asTable().forEach([&](const Value& k, const Value& v) {
    const std::string path = core::toDisplayText(k), where = "http." + path;
    if (path.empty() || path[0] != '/') throw std::runtime_error(where + ": a path starts with \"/\"");
    if (!v.isTable()) throw std::runtime_error(where + ": expected an object");
    const core::Table& t = v.asTable();
    HttpRoute r;
    r.status = core::wholeOr<int>(t.get("status"), 200);
    if (r.status < 100 || r.status > 599) throw std::runtime_error(where + ": status is 100..599");
    // "wire" wins when both are given; with neither, body and content type stay empty and the
    // handler answers an empty text/plain.
    if (t.has(Value("wire"))) {
      r.contentType = native::HttpRequest::kWireContentType;
      r.body = wirePayload(t.get("wire"), gamePort, where);
    } else if (t.has(Value("json"))) {
      r.contentType = "application/json";
      r.body = core::writeJson(t.get("json"));
    }
    r.hmacKeyEnv = std::string(t.get("hmacKeyEnv").textOr(""));
    routes[path] = std::move(r);
  });
  return routes;
}

std::string hmacSha1Base64(std::string_view key, std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), digest, &len);
  // A SHA-1 digest is 20 bytes, which encode to 7 groups of 4: 28 characters plus the closing NUL
  // that EVP_EncodeBlock writes and n leaves out.
  unsigned char out[64] = {};
  const int n = EVP_EncodeBlock(out, digest, static_cast<int>(len));
  return std::string(reinterpret_cast<char*>(out), static_cast<std::size_t>(n));
}

void mountChannelRoutes(httplib::Server& server, std::map<std::string, HttpRoute> routes,
                        std::function<void(const std::string&)> log) {
  // Each handler holds a reference, so the map lives as long as the mounted routes; being const,
  // it needs no lock between concurrent requests.
  auto shared = std::make_shared<const std::map<std::string, HttpRoute>>(std::move(routes));
  for (const auto& [path, route] : *shared) {
    server.Post(path, [shared, path = path, log](const httplib::Request& req, httplib::Response& res) {
      const HttpRoute& r = shared->at(path);
      if (!r.hmacKeyEnv.empty()) {
        const char* key = std::getenv(r.hmacKeyEnv.c_str());
        // An unset variable leaves want empty, and that is refused outright: a request without the
        // header reads as an empty text and would otherwise match.
        const std::string want = key ? hmacSha1Base64(key, req.body) : std::string();
        if (want.empty() || req.get_header_value("Authorization") != want) {
          if (log) log("http " + path + ": signature refused");
          res.status = 401;
          return;
        }
      }
      if (log) log("http " + path + ": " + std::to_string(r.status));
      res.status = r.status;
      res.set_content(r.body, r.contentType.empty() ? "text/plain" : r.contentType);
    });
  }
}

}  // namespace localserver
