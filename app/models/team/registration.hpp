#pragma once
// The team feature's models, registered in one call: the team model
// "team.teammgr".

namespace team {

// Makes getManager find every manager of the feature. Call once at start-up
// (and in each test that builds a fresh app).
void registerTeamModels();

}  // namespace team
