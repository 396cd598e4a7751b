#pragma once
// Small reads the alliance list, info and guestbook screens share: the
// player's level and country, every mirrored alliance, a template fill and
// the reads of their replies.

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
class ReplyReader;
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
// True, with one error line, when r could not read its reply: the caller
// then uses none of what it read.
bool badReply(const native::ReplyReader& r);
// The error text at the head of a reply ("" for an accepted request);
// nothing, logged, for a callback that got no reply message.
std::optional<std::string> replyError(core::Args a);
// A Guild_Change reply: a count, then that many (change type, error text)
// pairs; the error text by change type. Ask r.ok() before using it.
std::map<int, std::string> changeErrors(native::ReplyReader& r);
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
