#pragma once
// What the season gates and the season window's pages share: their parent
// and close-function arguments, closing themselves as popups, the country
// flags, the reply of a request, and the server's clock and day.

#include <functional>
#include <string>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "app/models/drop/droplist.hpp"
#include "core/host.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"

namespace app {
class MyApp;
class ViewBase;
}  // namespace app
namespace native {
class QelNetMsg;
class ReplyReader;
}  // namespace native

namespace war {

// The node given at index, or the running scene.
engine::Node* parentArg(core::Args args, std::size_t index = 0);
// The function given at index, or an empty one.
std::function<void()> functionArg(core::Args args, std::size_t index);
// Closes a view opened as a secondary popup.
void closePopup(app::ViewBase& view);
// Shows the flag icon ("nation/flag" + id) in the holder, through one flag
// view made there on first use; nothing while the build has no flag view.
void showFlag(app::MyApp& app, engine::Node* holder, const std::string& icon);
// An alliance's flag (flag, colour and emblem; all 0 the empty flag) in the
// holder, through one flag view made there on first use and asked by name,
// as data draws it; nothing while the build has no flag view.
void showGuildFlag(app::MyApp& app, engine::Node* holder, const core::Value& flag, const core::Value& colour,
                   const core::Value& emblem);
std::string flagIcon(double countryId);
std::string miniFlagIcon(double countryId);
// The country's name of the capitals table.
std::string countryName(app::MyApp& app, double countryId);
// The reply handed to a reply function (native::ReplyReader::messageOf).
native::QelNetMsg* replyOf(core::Args args);
// The reply's leading error text (native::ReplyReader::errorText): "" for an
// accepted request, a reply without a leading text and no reply. Callers that
// go on reading the message by hand find it past that text.
std::string replyError(native::QelNetMsg* msg);
// The pieces of a replay after its other fields: a count, then that many
// texts; a count out of range fails the reader.
std::vector<std::string> replayPieces(native::ReplyReader& reply);
double serverNow();
// The start of the server day of t.
double midnightOf(double t);

}  // namespace war

namespace war {

// The drops of a reward list ({type, param, amount} by place or by name).
std::vector<drop::Drop> rewardsOf(const core::Value& list);
// A vertical top-down list filling the area, rows as wide as the area, one
// row layout (a "base.view.uiemptyview" cell) per position.
core::Ref<app::UtilTableView> listIn(app::MyApp& app, engine::Node* area, const std::string& layout, float height,
                                     std::size_t count, app::ListUpdateFn fill);
// The same list over rows of data.
core::Ref<app::UtilTableView> listOf(app::MyApp& app, engine::Node* area, const std::string& layout, float height,
                                     std::vector<core::Value> rows, app::ListUpdateFn fill);
// Reward slot i of the container's slot array shows drop i, through its
// icon ndIcon, amount lbAmt and quality node; a slot without one is hidden.
void fillRewardSlots(app::MyApp& app, engine::Node& container, const std::vector<drop::Drop>& drops,
                     const char* qualityName, const char* slotsName = "lyRwd");

}  // namespace war
