#pragma once
// The requests of the city battle screens and the war tutorial's battle.

#include <functional>
#include <string>

namespace citybattle {

// Turns the player's auto raid of the city's gate siege on or off, waited;
// the switch's state comes back as "warcityIsAuto", the reply is not read.
void reqAutoBattle(double playerId, double cityId);

// Sends the team of the "wararmy" record to the raid queue of the city's
// gate, not waited. The reply's error text goes to onError when it is not
// empty, and to the log.
void reqInBattleList(double playerId, double cityId, double armyId,
                     std::function<void(const std::string&)> onError = {});

// Asks for the teams on one screen of the gate queue (screen from 1) with
// the change id of its last answer (0 for none); not waited, answered by
// the push the war-map manager stores.
void reqSeeScreen(double screen, double changeId);

// The tutorial battle has dispatched its team / decided its last fight;
// waited, the replies are not read.
void warGuideStart();
void warGuideEnd();

}  // namespace citybattle
