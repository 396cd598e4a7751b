"""Buff trigger records, config/buff/triggers/<id>: every record the
family modules give, each written by trigger_form into its table file."""

import trigger_form
import triggers_chains
import triggers_heroskills
import triggers_magic
import triggers_spells
import triggers_equipskills
import triggers_soldiers

FOLDER = "buff/triggers"

FAMILIES = (triggers_chains, triggers_heroskills, triggers_magic, triggers_spells,
            triggers_equipskills, triggers_soldiers)


def rows():
    """Every record, each family's rows in the family's order."""
    out = []
    for family in FAMILIES:
        out += family.rows()
    return out


def records():
    """File name -> text; raises on a row that breaks the record rules."""
    files = {}
    for t in rows():
        trigger_form.check(t)
        name = str(t.tmplid)
        if name in files:
            raise ValueError("trigger %s given twice" % name)
        files[name] = trigger_form.text(t)
    return files
