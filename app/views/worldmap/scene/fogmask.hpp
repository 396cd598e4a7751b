#pragma once
// The fog of war of one player on one map: a mask of one pixel per 32 x 32
// map pixels whose alpha is the fog (255 fogged, 0 clear), thinned by
// stamps of a brush that multiply it by the brush's alpha, and kept in
// "savedfog_<player>_<map>.png" in the writable folder.
//
// The mask lives in memory and is shown through a texture made from its
// pixels: reading a pixel back and saving never touch the graphics
// context, and the stamps come out the same on every device. A lost
// graphics context is still reported, and the layer reloads the file as
// it would for a lost render texture.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/image.hpp"
#include "engine/scheduler.hpp"

namespace engine::render {
class Texture;
}

namespace worldmap::cloud {

inline constexpr int CloudTileSize = 32;
inline constexpr double CloudEraseMinLen = 300;
inline constexpr double CloudEraseMaxLen = 680;
inline constexpr double CloudEraseLen = 64;
inline constexpr float kTick = 0.1f;
inline constexpr float kSaveInterval = 3;
inline constexpr double kReturnWait = 2;

class FogMask {
 public:
  // Transparent: no fog until something is drawn.
  FogMask(int width, int height);
  ~FogMask();
  int width() const { return image_.width; }
  int height() const { return image_.height; }
  // Cell (i, j) counted from the bottom-left; 0 outside.
  std::uint8_t alphaAt(int i, int j) const;
  void fill(engine::render::Rgba colour);
  // Copies the picture's pixels with its bottom-left corner at the mask's.
  void drawImage(const engine::render::Image& picture);
  // Multiplies the mask under the brush, centred at (cx, cy) mask pixels
  // and scaled by `scale`, by the brush's alpha.
  void stamp(const engine::render::Image& brush, double cx, double cy, double scale);
  // Top row first, as saved.
  const engine::render::Image& pixels() const { return image_; }
  // The texture of the current pixels.
  std::shared_ptr<engine::render::Texture> texture();
  bool lost() const { return lost_; }
  void reportLost() { lost_ = true; }

 private:
  engine::render::Image image_;
  std::shared_ptr<engine::render::Texture> texture_;
  bool changed_ = true;
  bool lost_ = false;
  int lostListener_ = 0;
};

// What the layer and the file share.
struct CloudData {
  int tileSize = CloudTileSize;
  int mapId = 0;
  std::string playerId;
  int cloudWidth = 0, cloudHeight = 0;
  bool CheckTile(int x, int y) const { return x >= 0 && x < cloudWidth && y >= 0 && y < cloudHeight; }
  std::shared_ptr<FogMask> tex;
  bool saveClientDirty = false;
  std::optional<engine::Scheduler::Id> saveSchedule;
  // Whether the map is fully explored now.
  std::function<bool()> fullyExplored;
  // "savedfog_<player>_<map>.png"
  std::string fileName() const;
  // Its full path, made when the mask is made (the writes every few
  // seconds build no text).
  std::string savePath;
};

// A clearing: the brush's size, the size at which it ends, its centre.
struct BrushRecord {
  double eraseLen = CloudEraseMinLen;
  double eraseTarget = CloudEraseMaxLen;
  std::optional<double> centerX, centerY;
  std::function<void()> endFunc;
};

namespace CloudSave {
// True when no re-creation is needed: a mask existed, the map is fully
// explored (no mask), or the file was read; false for a fresh full fog.
bool Load(CloudData& d);
// Marks changes and starts the periodic write.
void Save(CloudData& d);
// Deletes the file and the mask; pending changes are dropped.
void Clear(CloudData& d);
// Stops the periodic write; with lastWrite, writes pending changes first.
void Release(CloudData& d, bool lastWrite);
// Writes the mask now when it has changes.
void Flush(CloudData& d);
}  // namespace CloudSave

// The brush picture "cloud.png", or a round soft one when it is missing.
engine::render::Image brushImage();

}  // namespace worldmap::cloud
