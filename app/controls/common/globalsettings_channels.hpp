#pragma once
// The channel tables of the settings: one row per channel key, and the
// endpoint addresses their rows give.

#include <optional>
#include <string>
#include <string_view>

#include "core/value.hpp"

namespace app {

// The row of a channel table for a channel, nil when the table or the row
// is absent.
core::Value channelEntry(std::string_view table, std::string_view channel);

// Every endpoint is an HTTP address on one port (the setting
// CHANNEL_BACKEND_PORT, this by default) of a backend host.
inline constexpr int kChannelBackendPort = 9080;
// The endpoint text of a URL table's row: a row {"backend": KEY, "path": P}
// gives "http://" + setting KEY + ":" + port + "/" + P; a text row stands for itself.
// Nothing when the row, or the backend setting, is absent.
std::optional<std::string> channelEndpoint(std::string_view table, std::string_view channel);
// The endpoint text of a {"backend", "path"} row (also used by field rules).
std::optional<std::string> endpointText(const core::Value& endpoint);

}  // namespace app
