"""Buff effect records, config/buff/effects/<id>: every record the family
modules give, each written by effect_form into its table file."""

import effect_form
import effects_command
import effects_early
import effects_elf
import effects_elf_skills
import effects_enemy_magics
import effects_enemy_passives
import effects_equipment
import effects_human
import effects_human_skills
import effects_orc
import effects_orc_passives
import effects_penalty
import effects_race_counts
import effects_rare
import effects_short
import effects_soldier_tiers
import effects_talents
import effects_talents_per_stack
import effects_undead
import effects_undead_skills

FOLDER = "buff/effects"

FAMILIES = (effects_short, effects_penalty, effects_early, effects_command,
            effects_human, effects_human_skills, effects_rare, effects_undead, effects_undead_skills,
            effects_talents, effects_elf, effects_elf_skills, effects_talents_per_stack,
            effects_orc, effects_orc_passives, effects_race_counts, effects_enemy_passives,
            effects_enemy_magics, effects_equipment, effects_soldier_tiers)


def records():
    """File name -> text, the families' rows in order; raises on a row that
    breaks the record rules or an id given twice."""
    files = {}
    for e in (row for family in FAMILIES for row in family.rows()):
        effect_form.check(e)
        if str(e.file) in files:
            raise ValueError("effect %d given twice" % e.file)
        files[str(e.file)] = effect_form.text(e)
    return files
