"""Generated files compared with the copies committed under config/: what a
generator's --check prints and counts."""

import difflib
import os
import sys
import tempfile


def read(path):
    """The file's text as it stands (line ends kept), or None when it is missing."""
    try:
        with open(path, encoding="utf-8", newline="") as f:
            return f.read()
    except FileNotFoundError:
        return None


def compare(files):
    """files: (shipped path, its name under config/, fresh text) triples.
    Prints each missing or differing file, with a diff, and a count line;
    returns the number of differences."""
    problems = 0
    for path, name, fresh in files:
        shipped = read(path)
        if shipped == fresh:
            continue
        problems += 1
        if shipped is None:
            print("missing: %s" % path)
            continue
        print("differs: %s" % path)
        sys.stdout.writelines(difflib.unified_diff(
            shipped.splitlines(True), fresh.splitlines(True), "config/" + name, "generated", n=1))
    print("%d files compared, %d differences" % (len(files), problems))
    return problems


def check_written(config, write):
    """write(root) writes a generator's files under root and returns their
    (folder, name) pairs; they are written into a temporary folder and
    compared with those under config. Returns the number of differences."""
    with tempfile.TemporaryDirectory() as tmp:
        return compare([(os.path.join(config, folder, name), "%s/%s" % (folder, name),
                         read(os.path.join(tmp, folder, name))) for folder, name in write(tmp)])
