"""Values written as the game's table files write them: numbers and texts as
they are, lists and tables in braces, whole-number keys in brackets (they
sort before names), and Raw text (a function, say) copied as it stands."""

import json


class Raw:
    def __init__(self, text):
        self.text = text


def lua(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, (int, float)):
        return str(v)
    if isinstance(v, str):
        return json.dumps(v, ensure_ascii=False)
    if isinstance(v, Raw):
        return v.text
    if isinstance(v, list):
        return "{" + ", ".join(lua(x) for x in v) + "}"
    if isinstance(v, dict):
        parts = []
        for k in sorted(v, key=lambda k: (isinstance(k, str), k)):
            key = "[%d]" % k if isinstance(k, int) else k
            parts.append("%s = %s" % (key, lua(v[k])))
        return "{" + ", ".join(parts) + "}"
    raise TypeError(v)
