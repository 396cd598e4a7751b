#pragma once
// The editor's page bar: a tab per tool page along the top of the screen,
// the chosen page shown below. Choosing a tab, also the shown one, drops the
// shown page (its listeners go with it) and makes the chosen page afresh.

#include <functional>
#include <map>
#include <string>

#include "app/views/editor/tabnode.hpp"
#include "packages/mvc/viewbase.hpp"

namespace editor {

// The page table: key, page name (the tab's text) and the page's view.
struct PageEntry {
  const char* key;
  const char* name;
  const char* view;
  bool onBar;
};
inline constexpr PageEntry PAGE_NAME[] = {
    {"SIMULATOR", "simulator", "editor.simulator.simulatorview", true},
    {"MAP_EDIT", "map edit", "editor.map.mapeditview", true},
    {"NAV_MESH_GEN", "other tools", "editor.worldmap.navmeshgenerator", true},
    {"BUFF_EDIT", "buff edit", "editor.buff.buffeditview", false},
    {"SKILL_EDIT", "skill edit", "editor.skill.skilleditview", false},
    {"PROJECTILE", "projectile", "editor.projectile.projectileeditview", false},
    {"SPELL_EDIT", "spell edit", "editor.spell.spelleditview", false},
    {"SOLDIER_EDIT", "soldier edit", "editor.soldier.soldiereditview", false},
    {"HERO_EDIT", "hero edit", "editor.hero.heroeditview", false},
    {"TEAM_EDIT", "team edit", "editor.team.teameditview", false},
};

class PageTab : public app::ViewBase {
 public:
  static constexpr const char* kViewName = "editor.pagetab";
  // The bar's tabs: 100 wide, their bottom at 640 × 640 / 720, where the
  // pages' tops are laid out, and their top on the 640-high window's top
  // edge.
  static constexpr float kTabY = 640.0f * 640.0f / 720.0f;
  static constexpr engine::Size kTabSize{100, 640.0f - kTabY};

  using ViewBase::ViewBase;
  std::string_view typeName() const override { return "PageTab"; }
  void onCreate(core::Args args) override;

  // Shows the page of that name (when it is on the bar) and repaints the tabs.
  void SelTab(const std::string& name);

  std::map<std::string, std::function<void()>> m_tViews;
  std::map<std::string, TabNode*> m_tTab;
  std::string m_sCurPage;
  app::ViewBase* m_curPage = nullptr;
};

}  // namespace editor
