"""Writes a generator's files into a config folder, or with --check writes
nothing and compares the committed files with what it would write; and the
texts of guide files."""

import os


def write_or_check(texts, folder, label, argv):
    if "--check" in argv:
        differ = 0
        for name, text in texts.items():
            path = os.path.join(folder, name)
            if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
                differ += 1
                print("differs: %s/%s" % (label, name))
        print("%d files compared, %d differences" % (len(texts), differ))
        return
    for name, text in texts.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)


def guide_texts(files, count):
    """Guide files (id -> view name -> rendered entry) as their texts;
    stops when the count is not the expected one."""
    if len(files) != count:
        raise SystemExit("%d guide files, %d expected" % (len(files), count))
    out = {}
    for id, views in files.items():
        body = ",\n".join('  ["%s"] = %s' % (name, entry) for name, entry in views.items())
        out[str(id)] = "{\n" + body + ",\n}\n"
    return out
