#!/usr/bin/env python3
"""Checks that the sample generators still write the committed samples: each
generator runs into a temporary folder, and every file it writes must be the
tree's file byte for byte. A hand edit to a generated file goes into its
generator; otherwise the next run of the generator would undo it.

Usage: samples_current.py [--root DIR] [--artgen DIR]
Prints one line per finding ("path: what") and exits 1 on any."""

import argparse
import os
import subprocess
import sys
import tempfile

# The generators of committed sample data, in tools/artgen/; each takes
# --root, the tree it writes into.
GENERATORS = ("worldmap_sample.py", "warmap_sample.py")


def written_files(folder):
    """The files under folder, relative to it, in a fixed order."""
    out = []
    for dirpath, dirnames, filenames in os.walk(folder):
        dirnames.sort()
        for name in sorted(filenames):
            out.append(os.path.relpath(os.path.join(dirpath, name), folder).replace(os.sep, "/"))
    return out


def first_difference(a, b):
    """Where two byte strings part: the line of the first differing byte, or
    its offset when a holds NULs (a picture, say)."""
    n = min(len(a), len(b))
    i = next((k for k in range(n) if a[k] != b[k]), n)
    if b"\0" in a:
        return "byte %d" % i
    return "line %d" % (a.count(b"\n", 0, i) + 1)


def run_generator(script, out):
    """Runs one generator into out; returns None or why it failed."""
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
    try:
        done = subprocess.run([sys.executable, script, "--root", out], capture_output=True, text=True, env=env,
                              cwd=out, timeout=120)
    except (OSError, subprocess.TimeoutExpired) as e:
        return str(e)
    if done.returncode != 0:
        lines = done.stderr.strip().splitlines()
        return "exit %d%s" % (done.returncode, ": " + lines[-1] if lines else "")
    return None


def run(root, artgen, generators=GENERATORS):
    """(path, message) of each finding, paths relative to root."""
    findings = []
    with tempfile.TemporaryDirectory(prefix="samples-") as scratch:
        for name in generators:
            script = os.path.join(artgen, name)
            if not os.path.isfile(script):
                findings.append((name, "no such generator in %s" % artgen))
                continue
            out = os.path.join(scratch, os.path.splitext(name)[0])
            os.makedirs(out)
            failed = run_generator(script, out)
            if failed:
                findings.append((name, "the generator failed (%s)" % failed))
                continue
            files = written_files(out)
            if not files:
                findings.append((name, "the generator wrote nothing under --root"))
            for path in files:
                committed = os.path.join(root, path)
                with open(os.path.join(out, path), "rb") as f:
                    made = f.read()
                if not os.path.isfile(committed):
                    findings.append((path, "written by %s but not in the tree" % name))
                    continue
                with open(committed, "rb") as f:
                    kept = f.read()
                if kept != made:
                    findings.append((path, "differs from what %s writes (from %s on)"
                                     % (name, first_difference(kept, made))))
    return findings


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--artgen", help="the generators' folder (default: ROOT/tools/artgen)")
    args = parser.parse_args()
    artgen = args.artgen or os.path.join(args.root, "tools", "artgen")
    findings = run(args.root, artgen)
    for path, message in findings:
        print(f"{path}: {message}")
    print(f"samples: {len(findings)} finding(s)")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
