#pragma once
// The channel tables at work: the resolver of the per-channel field maps
// (GetPlatParam of the login manager), the actions those maps name, and
// the small per-channel rules (which events a channel hears, its price
// currency, the Facebook set, the review-build endpoints).
//
// The tables themselves are global settings (app/controls/common/
// globalsettings.hpp); their rule vocabulary is in docs/settings.md.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/table.hpp"

namespace login {

// Resolves a field map against source records. A source name is looked up
// in the records in order, the first record holding it wins, then in the
// outputs already computed; a name nothing holds, or an action that yields
// nothing, leaves its field out. Named entries run in the map's order, then
// numbered entries {name, rule} in ascending number. A nil map gives an
// empty result; a rule the map cannot hold raises a ScriptError. Null
// records are skipped.
core::Ref<core::Table> ResolvePlatParam(const core::Value& fieldMap, std::span<const core::Ref<core::Table>> sources);
core::Ref<core::Table> ResolvePlatParam(const core::Value& fieldMap,
                                        std::initializer_list<core::Ref<core::Table>> sources);

// Actions, usable on their own.

// playerId ^ (productId << shift) ^ priceCent in 32 bits, read as signed;
// only the low 32 bits of the player id take part.
std::int32_t OrderSign(double playerId, double productId, double priceCent, int shift);
// Every byte but ASCII letters, digits, ".", "-" and space becomes "%XX"
// (upper-case hex); then every space becomes "+".
std::string FormEncode(std::string_view text);
// priceCent / 100 with exactly two decimals.
std::string YuanText(double priceCent);
// "hv" for platform 1, "rj" for 2, "none" otherwise (morvant).
std::string LoginTypeWord(const core::Value& platform);
// The SDK's payToken for platform 1, accessToken for 2, "none" otherwise;
// nothing when the chosen token is absent.
core::Value OpenKey(const core::Value& platform, const core::Value& payToken, const core::Value& accessToken);
// The entry for channel of the product ids of the payment template
// productId (GetPaymentTmpl of "activity.activitymgr"); nothing when
// that manager does not exist or holds no entry.
core::Value ChannelProductId(const core::Value& productId, std::string_view channel);

// Per-channel rules.

// PLATFORM_CHECKGAMEDATA: a channel without a row hears every code.
bool ChannelReportsEvent(std::string_view channel, int smTp);
// PLATFORM_PAYCOSTMONEY; "CNY" without a row or without a channel (empty).
std::string ChannelPayCurrency(std::string_view channel);
// PLATFORM_FACEBOOK.
bool ChannelHasFacebook(std::string_view channel);
// Points the channel's PLATFORM_LOGINURL, PLATFORM_PAYURL and
// PLATFORM_PAYCANCELURL entries (those it has) at the review backend
// REVIEW_BACKEND_HOST, keeping each endpoint's path. Returns how many
// entries it replaced.
int ApplyReviewEndpoints(std::string_view channel);

}  // namespace login
