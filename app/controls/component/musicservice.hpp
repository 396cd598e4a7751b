#pragma once
// The typed music service over MusicUtil, for the models.

namespace app {

// Puts the music service into the hub unless a stand-in holds its slot.
void installMusicService();

}  // namespace app
