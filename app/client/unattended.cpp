/*
 * Turns the option texts of an unattended run into checked values and plays them against the
 * running scene, a frame at a time. Drag, finger and type entries travel in the same string list
 * as button names: small builders put a prefix before the value, and the PressSequence constructor
 * strips it again to choose the step. The sequence then hands each frame to one step, in list
 * order. Typing and the battle start each count frames until their target has stayed ready long
 * enough, then act once.
 */
#include "app/client/unattended.hpp"

#include <cstdlib>
#include <string_view>

#include "app/client/sceneshots.hpp"
#include "app/models/combat/control/combatmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"
#include "engine/ui/text_input.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"

namespace client {

// Splits at the first comma, so a second one ends up in the id, where strtod stops short of the
// end and the text is refused.
std::optional<BattleRequest> parseBattle(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const std::optional<int> number = native::msgNumber(text.substr(0, comma));
  const std::string id = text.substr(comma + 1);
  char* end = nullptr;
  const double value = std::strtod(id.c_str(), &end);
  if (!number || id.empty() || *end != '\0' || value <= 0) return std::nullopt;
  return BattleRequest{*number, value};
}

std::optional<std::vector<int>> parseFrames(const std::string& text) {
  std::vector<int> out;
  std::size_t at = 0;
  while (at <= text.size()) {
    // Without a further comma the part runs to the end of the text, and at then becomes size + 1,
    // which ends the loop. "120," has at equal to size after the comma, so one more pass sees an
    // empty part and refuses the whole list, as it does for an empty text.
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const std::string part = text.substr(at, comma - at);
    char* end = nullptr;
    const long n = std::strtol(part.c_str(), &end, 10);
    if (part.empty() || *end != '\0' || n <= 0 || n > 1000000) return std::nullopt;
    out.push_back(static_cast<int>(n));
    at = comma + 1;
  }
  return out;
}

namespace {

// The trailing space belongs to each prefix, so cutting the prefix off leaves the bare value.
constexpr std::string_view kDragStep = "--drag ";
constexpr std::string_view kScrollStep = "--scroll ";
constexpr std::string_view kFingersStep = "--fingers ";
constexpr std::string_view kTypeStep = "--type ";

// A whole number of at most limit either way, all of text.
std::optional<int> wholeWithin(const std::string& text, int limit) {
  const std::size_t digits = text.starts_with('-') ? 1 : 0;
  // Refuses the blanks and plus sign strtol would accept, and a lone "-". Six characters at most,
  // sign included, keep the number well within range.
  if (text.size() == digits || text.size() > 6 || text.find_first_not_of("0123456789", digits) != std::string::npos)
    return std::nullopt;
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || n < -limit || n > limit) return std::nullopt;
  return static_cast<int>(n);
}

}  // namespace

std::optional<engine::Vec2> parseDrag(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const engine::Size screen = engine::Director::kDesignSize;
  // A margin is taken off both ends of the axis, so the longest travel still fits between them.
  const std::optional<int> dx = wholeWithin(text.substr(0, comma), static_cast<int>(screen.width - 2 * kDragMargin));
  const std::optional<int> dy = wholeWithin(text.substr(comma + 1), static_cast<int>(screen.height - 2 * kDragMargin));
  if (!dx || !dy || (*dx == 0 && *dy == 0)) return std::nullopt;
  return engine::Vec2(static_cast<float>(*dx), static_cast<float>(*dy));
}

std::string dragStep(const std::string& travel) { return std::string(kDragStep) + travel; }

std::optional<int> parseFingers(const std::string& text) {
  const std::optional<int> n = wholeWithin(text, kMaxFingers);
  if (!n || *n < 1) return std::nullopt;
  return n;
}

std::string fingersStep(const std::string& count) { return std::string(kFingersStep) + count; }

std::string typeStep(const std::string& text) { return std::string(kTypeStep) + text; }

void TypeText::frame(engine::Node* running) {
  if (done_ || !running) return;
  engine::ui::TextInputClient* input = engine::ui::textinput::focused();
  // The count starts again whenever the focus is lost or moves to another input. last_ is only
  // compared, never followed, so it may outlive its input.
  if (!input || input != last_) ready_ = 0;
  last_ = input;
  if (!input || ++ready_ < kPressAfterFrames) return;
  core::printInfo("client: typing %zu character(s)", engine::ui::utf8Length(text_));
  // Set before the input is called, so a nested call to frame would return at once.
  done_ = true;
  input->imeInsertText(text_);
  input->imeReturn();
}

// An entry whose value does not parse falls through and becomes a ButtonPress with the whole entry
// as its name. A type entry takes whatever follows its prefix.
PressSequence::PressSequence(const std::vector<std::string>& steps) {
  for (const std::string& s : steps) {
    if (s.starts_with(kDragStep))
      if (const std::optional<engine::Vec2> travel = parseDrag(s.substr(kDragStep.size()))) {
        steps_.emplace_back(MapDrag(*travel));
        continue;
      }
    if (s.starts_with(kScrollStep))
      if (std::optional<ListScrollStep> step = parseScroll(s.substr(kScrollStep.size()))) {
        steps_.emplace_back(ListScroll(std::move(*step), *scrolls_));
        continue;
      }
    if (s.starts_with(kFingersStep))
      if (const std::optional<int> fingers = parseFingers(s.substr(kFingersStep.size()))) {
        steps_.emplace_back(FingersTouch(*fingers));
        continue;
      }
    if (s.starts_with(kTypeStep)) {
      steps_.emplace_back(TypeText(s.substr(kTypeStep.size())));
      continue;
    }
    steps_.emplace_back(ButtonPress(s));
  }
}

void PressSequence::frame(engine::Node* running) {
  for (auto& step : steps_) {
    const bool done = std::visit([](const auto& s) { return s.done(); }, step);
    if (!done) {
      std::visit([running](auto& s) { s.frame(running); }, step);
      // A step that finishes in this frame still uses it up; the next step starts with the
      // following frame.
      return;
    }
  }
}

bool BattleStart::frame() {
  if (sent_) return true;
  if (!app::AppStatic) return false;
  auto* data = app::AppStatic->managerIfAny<playerdata::PlayerDataMgr>().get();
  auto* battles = app::AppStatic->managerIfAny<combat::CombatManager>().get();
  // Logged in (the player's own record has come) and out of the login
  // scene, settled for a while: the game's first scene runs.
  engine::Node* running = engine::Director::instance().getRunningScene();
  if (!data || !battles || !data->GetPlayerDataOne("player") || !running || sceneName(*running) == kLoginScene) {
    // The wait must be unbroken: one frame that fails a condition starts it over.
    settled_ = 0;
    return false;
  }
  if (++settled_ < kPressAfterFrames) return false;
  // Marks the request as sent before making it, so later frames return true without sending it
  // again.
  sent_ = true;
  core::printInfo("client: starting battle %d of %.0f", request_.number, request_.id);
  battles->DoStartCombat(request_.number, {core::Value(request_.id)}, {});
  return true;
}

}  // namespace client
