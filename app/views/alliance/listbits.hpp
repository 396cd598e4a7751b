#pragma once
// Small reads the alliance list, info and guestbook screens share: the
// player's level and country, every mirrored alliance, a template fill and
// the error text at the head of a reply.

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "app/models/alliance/alliancemanager.hpp"
#include "core/value.hpp"

namespace app {
class Tab;
}

namespace engine {
class Node;
}
namespace native {
class QelNetMsg;
}

namespace alliance::listbits {

double playerLevel(app::MyApp& app);
double playerId(app::MyApp& app);
// The mirror's rows of a table in the mirror's order; with a field, only
// those whose field holds value.
Records mirrorRows(app::MyApp& app, const char* tag);
Records mirrorRows(app::MyApp& app, const char* tag, const char* field, double value);
// Every mirrored alliance in record-id order.
Records allGuilds(app::MyApp& app);
void format(engine::Node* n, std::initializer_list<core::Value> values);
native::QelNetMsg* messageOf(core::Args a);
// The reply's next text when it holds one, else "".
std::string nextText(native::QelNetMsg* msg);
// The reply's next number (a double or a 64-bit number) when it holds one;
// anything else is left unread.
std::optional<double> nextNumber(native::QelNetMsg* msg);
// A Guild_Change reply: the error text by change type, of the pairs the
// reply really holds (a short reply gives fewer; a type without a pair was
// accepted).
std::map<int, std::string> changeErrors(native::QelNetMsg* msg);
// The error text of one change type in such a reply ("" when accepted).
std::string changeError(const std::map<int, std::string>& errors, int type);
// A text for a toast or label: through the language file.
std::string shown(const std::string& text);
// A popup's parent, its first argument (null when none).
engine::Node* parentArg(core::Args args);
// A popup that does not open: the scene service puts any view it made on
// the scene, so it hides and leaves on the next frame.
void dropUnopened(engine::Node& view);
// Close empties the back stack; back, shown only over a non-empty stack
// (else the no-back icon), reopens its newest place.
void bindBackAndClose(engine::Node& view);
// The view's buttons "btnTab1".."btnTabN" on the tab, each switching the
// page: `page` takes the new position and onSwitch runs; the page shown
// again does nothing.
void addPageTabs(engine::Node& view, app::Tab& tab, int pages, int& page, std::function<void()> onSwitch);

}  // namespace alliance::listbits
