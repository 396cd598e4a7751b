#pragma once
// Small reads the alliance list, info and guestbook screens share: the
// player's level and country, every mirrored alliance, a template fill and
// the error text at the head of a reply.

#include <initializer_list>
#include <string>

#include "app/models/alliance/alliancemanager.hpp"
#include "core/value.hpp"

namespace engine {
class Node;
}
namespace native {
class QelNetMsg;
}

namespace alliance::listbits {

double playerLevel(app::MyApp& app);
double playerCountry(app::MyApp& app);
double playerId(app::MyApp& app);
// Every mirrored alliance in record-id order.
Records allGuilds(app::MyApp& app);
void format(engine::Node* n, std::initializer_list<core::Value> values);
native::QelNetMsg* messageOf(core::Args a);
// The reply's next text when it holds one, else "".
std::string nextText(native::QelNetMsg* msg);
// A text for a toast or label: through the language file.
std::string shown(const std::string& text);
// Close empties the back stack; back, shown only over a non-empty stack
// (else the no-back icon), reopens its newest place.
void bindBackAndClose(engine::Node& view);

}  // namespace alliance::listbits
