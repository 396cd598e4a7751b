#pragma once
// The gate every way into the war map passes: the player has a country in
// the season and has seen the season's news, one dialog at a time, and the
// season's data have arrived; then the caller's continuation runs. Each
// dialog's close (or a country's choice) starts the gate again from the
// top, so one pass may show a season result, then the new season's notice.
//
// The dialogs are created over the running scene with the running scene
// first; the country choice and the waiting dialog get, as their last
// argument, the function to call once a country is there. Every
// continuation is bound to the bind view and dropped when it goes.

#include <functional>

#include "engine/node.hpp"

namespace app {
class MyApp;
}

namespace worldmap::wargate {

inline constexpr const char* kSelectCountry = "war.uiwarselectcountry";
inline constexpr const char* kNextSeason = "war.uiwarnextseason";
inline constexpr const char* kSeasonOver = "war.uiwarseasonover";
inline constexpr const char* kWaitSeason = "war.uiwarwaitseason";
inline constexpr const char* kWarScene = "campaignmap.mapscene";
inline constexpr float kRetrySeconds = 0.3f;

void CheckHaveCountry(app::MyApp& app, std::function<void()> callback, engine::Node* bindView = nullptr);
void doEnterWorld(app::MyApp& app, engine::Node* bindView);
// Whether a delayed retry is pending for the bind view.
bool retryPending(const engine::Node* bindView);
// Gives the models the gate (app::warGate()) over the running app.
void installWarGate();

}  // namespace worldmap::wargate
