#pragma once
// What the academy's views share: the skill manager, a research record as
// skill info (the record over its template, read live), the skill face
// (quality frame, icon, school emblem) and the hero list strip of the
// popups.

#include <functional>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "core/value.hpp"
#include "engine/node.hpp"
#include "packages/mvc/myapp.hpp"

namespace skill {
class SkillManager;
}

namespace academy {

// The skill template of the info's tmplId, as data.
core::Value skillTemplateOf(app::MyApp& app, const core::Value& info);
// The icon loaded before the call returns (nothing clears it).
void iconNow(engine::Node* node, const core::Value& name);
// "skill/<icon>" into icon and "skill/school_<school>" into school, now.
void drawSkillIcons(const core::Value& info, engine::Node* icon, engine::Node* school);
bool inTeam(app::MyApp& app, double heroId);

// A hero strip of 835 by 170 placed where the layout's panelHeroList
// stands, cells "hero.uitinyhero" of 150 by 170 appearing from 10/60 s;
// draw(cell, hero) fills a cell, tap(index from 0) takes a tap.
core::Ref<app::UtilTableView> heroStrip(engine::Node& view, std::vector<core::Value> heroes,
                                        std::function<void(engine::Node&, const core::Value&)> draw,
                                        std::function<void(std::size_t)> tap);

}  // namespace academy
