#!/usr/bin/env python3
"""Writes the battle records that are made from tables: one module per
config folder (triggers.py: config/buff/triggers, effects.py:
config/buff/effects, soldier_skills.py and skills.py: config/skills, soldier_templates.py:
config/soldiers, teams.py: config/combatteam, team_heroes.py: the sample
heroes of config/heros). Run once and commit the output; run again after changing
a table.

    gen.py            write into config/
    gen.py --out DIR  write into DIR/<folder> instead
    gen.py --check    write into a temporary folder and compare with config/

The check compares only the files the generator writes: other records in
the same folders (written by hand) are neither read nor removed. Status 1
when a file differs or is missing.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))

import effects
import shipped
import skills
import soldier_skills
import soldier_templates
import team_heroes
import teams
import triggers

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MODULES = (triggers, effects, soldier_skills, skills, soldier_templates, teams, team_heroes)


def write(root):
    """Writes every module's files under root; returns (folder, name) pairs."""
    written, seen = [], set()
    for module in MODULES:
        folder = os.path.join(root, module.FOLDER)
        os.makedirs(folder, exist_ok=True)
        for name, text in sorted(module.records().items()):
            if (module.FOLDER, name) in seen:
                raise ValueError("%s/%s is written by two modules" % (module.FOLDER, name))
            seen.add((module.FOLDER, name))
            with open(os.path.join(folder, name), "w", encoding="utf-8", newline="") as f:
                f.write(text)
            written.append((module.FOLDER, name))
    return written


def check(config):
    """Prints each difference between fresh output and config; returns their count."""
    return shipped.check_written(config, write)


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the table-made battle records.")
    parser.add_argument("--check", action="store_true", help="compare with config/, write nothing")
    parser.add_argument("--out", help="write under this folder instead of config/")
    parser.add_argument("--config", default=os.path.join(ROOT, "config"),
                        help="the config folder to write or compare (default: the repository's)")
    args = parser.parse_args(argv)
    if args.check and args.out:
        parser.error("--check writes nothing; --out is not for it")
    try:
        if args.check:
            return 1 if check(args.config) else 0
        written = write(args.out or args.config)
    except ValueError as e:
        print("gen.py: %s" % e, file=sys.stderr)
        return 1
    print("%d files written" % len(written))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
