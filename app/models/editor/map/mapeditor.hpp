#pragma once
// The battle-map editor ("editor.map.mapeditor"): every battle map in one
// master file below the editor's configuration folder, edited in memory
// and, on Save, written back and exported one record file per map to the
// export folder's "res/config/combatmap/", where the battle's loader reads
// them.
//
// A master file that does not read as a list is reported and never written
// over: Save refuses until the file is mended. The export is written
// beside the old one and swapped in when complete, so a failed export
// leaves the earlier one whole.

#include <string>

#include "core/bound.hpp"
#include "core/table.hpp"
#include "core/value.hpp"
#include "packages/mvc/managerbase.hpp"

namespace editor::map {

class MapEditor final : public app::ManagerBase {
 public:
  static constexpr const char* kKey = "editor.map.mapeditor";
  static constexpr const char* kExportFolder = "res/config/combatmap/";

  MapEditor(app::MyApp& app, std::string key) : ManagerBase(app, std::move(key)) {}
  std::string_view typeName() const override { return "MapEditor"; }
  void init() override;

  void AddMap();
  void DelMap(double id);
  bool ChangeID(double oldId, double newId);
  void ChangeSelMap(const core::Value& id);
  void ChangeSelTile(const core::Value& hex);
  // The obstacle of that tile (q, r and s equal), or nothing.
  static core::Value FindObstacle(const core::Value& record, const core::Value& hex);
  void AddObstacle(const core::Value& hex);
  void DelObstacle(const core::Value& hex);
  // The master file, then the export; raises on a refused or failed write.
  void Save();
  void ExportToClient();

  double nextId() const { return nextId_; }
  const std::string& masterPath() const { return masterPath_; }
  // Why the master file was not taken, or "".
  const std::string& loadError() const { return loadError_; }

  core::Ref<core::Table> m_tMapConfigs = core::Table::make();
  core::Ref<core::Table> m_tMapConfigsByID = core::Table::make();
  core::Value m_nSelMapID, m_nSelHex;

  // By name: the maps, the selection and the operations
  // (mapeditor_binding.cpp).
  CORE_BOUND_WRITABLE_MEMBERS(MapEditor, ManagerBase)

 private:
  void seeId(double id);
  core::Value selectedRecord() const;

  double nextId_ = 1;
  std::string masterPath_, loadError_;
};

void registerMapEditor();

}  // namespace editor::map
