"""The buff effect record: kind numbers, the value forms a row may give and
the table-file text of one record.

A record is one table constructor of quoted keys. Top level: `type`,
`tmplid`, optional `group`, then `params` (the common keys first, then the
kind's own). A key written as nil is kept in the text, since the data write
such placeholders; it reads exactly as an absent key.
"""

# Effect kinds by name, as the handler table numbers them.
KINDS = {
    "NORMAL_DAMAGE": 0, "MODIFY_ATTR": 1, "TRIGGER": 2, "DAZE": 3, "STREAK": 4, "CRITICAL": 5,
    "DMG_CORRECT": 8, "DMG_BY_RANGE": 9, "DISPEL": 11, "DOT": 12, "HOT": 13, "BUFF_IMMUNE": 15,
    "MAGIC_DAMAGE": 16, "MAGIC_HEAL": 17,
    "STOP": 18, "DISABLE": 20, "SP_PARAMS": 22, "DMG_BY_TARGET_TEMPLATE": 24, "MARK": 26,
    "DMG_REFLECTION": 27, "CONFUSE": 29, "SUMMON": 30, "SP_PARAMS_REF": 31, "COLLIDE": 32, "BUFF_GROUP_TIME": 34,
    "TRANS": 35, "REVIVE": 36, "CHANGECOLD": 37, "DECAY": 38, "PLAGUE_DIFFUSE": 41, "PURSUIT": 42,
    "REFUSE_ACTION": 40, "DEFENCESHIELD": 43, "SOLDIERCOUNT": 45,
}
KIND_NAMES = {n: k for k, n in KINDS.items()}

# Owner mask bits.
SOLDIER, HERO, CELL, WEAPON = 1, 2, 4, 8
PERMANENT = -1


class Nil:
    """An entry written as nil (a placeholder: reads as absent)."""


NIL = Nil()


class Literal:
    """A function written unquoted in the file (the table reader compiles it)."""

    def __init__(self, text):
        self.text = text


class Effect:
    """One record. `params` is a list of (key, value) pairs in file order;
    values are int, float, str (written quoted), Nil, Literal, list (a
    sequence) or Table (nested keyed table). `order` names the top-level
    key order when a record uses another one."""

    def __init__(self, tmplid, kind, params, group=None, order=None):
        if kind not in KINDS:
            raise ValueError("effect %d: unknown kind %s" % (tmplid, kind))
        self.tmplid = tmplid
        self.kind = kind
        self.params = list(params)
        self.group = group
        self.order = order or ("type", "tmplid", "group", "params")
        # The file's id where the record holds another tmplid.
        self.file = tmplid

    def param(self, key):
        for k, v in self.params:
            if k == key:
                return v
        return None


class Table:
    """A nested keyed table: (key, value) pairs in file order."""

    def __init__(self, pairs):
        self.pairs = list(pairs)


def borrow(rows, file, tmplid):
    """The record of file `file` holds another record's tmplid (as the server
    ships it): a unit then keeps both in one place."""
    e = next(e for e in rows if e.file == file)
    e.tmplid = tmplid
    return rows


def fn(body_value):
    """The constant formula of the level."""
    return "function(level) return %s end" % body_value


def value_text(v, depth):
    if isinstance(v, Nil):
        return "nil"
    if isinstance(v, Literal):
        return v.text
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, (int, float)):
        return repr(v)
    if isinstance(v, str):
        if '"' in v or "\n" in v or "\\" in v:
            raise ValueError("a text value may not hold a quote, a newline or a backslash: %r" % v)
        return '"%s"' % v
    if isinstance(v, Table):
        return table_text(v.pairs, depth)
    if isinstance(v, list):
        if all(isinstance(e, (int, float, str)) for e in v):
            return "{" + ", ".join(value_text(e, depth) for e in v) + "}"
        inner = "\t" * (depth + 1)
        return "{\n" + "".join("%s%s,\n" % (inner, value_text(e, depth + 1)) for e in v) + "\t" * depth + "}"
    raise ValueError("no table-file form for %r" % (v,))


def table_text(pairs, depth):
    inner = "\t" * (depth + 1)
    lines = ['%s["%s"] = %s,\n' % (inner, k, value_text(v, depth + 1)) for k, v in pairs]
    return "{\n" + "".join(lines) + "\t" * depth + "}"


def text(e):
    """The table file of one record."""
    top = {"type": KINDS[e.kind], "tmplid": e.tmplid, "group": e.group, "params": Table(e.params)}
    pairs = [(k, top[k]) for k in e.order if top[k] is not None]
    return table_text(pairs, 0) + "\n"


def check(e):
    where = "effect %d: " % e.tmplid
    keys = [k for k, _ in e.params]
    if len(keys) != len(set(keys)):
        raise ValueError(where + "a key given twice")
    if sorted(e.order) != sorted(("type", "tmplid", "group", "params")):
        raise ValueError(where + "top-level order must name type, tmplid, group and params")
    if e.kind == "TRIGGER" and not isinstance(e.param("triggerid"), int):
        raise ValueError(where + "a TRIGGER names its trigger by number")
    if e.kind == "TRIGGER" and e.param("triggerid") == e.tmplid:
        raise ValueError(where + "a TRIGGER names a trigger of another number than its own")
    life = e.param("lifebase")
    if isinstance(life, int) and life < -1:
        raise ValueError(where + "lifebase is -1 (permanent) or a length")


def installer(tmplid, triggerid, ownertype=SOLDIER | HERO, target=0, **filters):
    """A TRIGGER record: `target` 0 the owner, 1 its enemy, 2 the units the
    filter keys (given in order) select."""
    params = [("ownertype", ownertype), ("type", target)]
    params += list(filters.items())
    params.append(("triggerid", triggerid))
    return Effect(tmplid, "TRIGGER", params)


def correction(tmplid, optype, role, dmgtype, value, ownertype=SOLDIER | HERO, life=PERMANENT,
               kind="DMG_CORRECT", extra=()):
    params = [("ownertype", ownertype), ("lifebase", life)] if life is not None else [("ownertype", ownertype)]
    params += list(extra)
    params += [("optype", optype), ("role", role), ("dmgtype", dmgtype), ("value", value)]
    return Effect(tmplid, kind, params)


def modify(tmplid, attrtype, value, operate="percent", ownertype=SOLDIER, life=PERMANENT, extra=()):
    params = [("ownertype", ownertype), ("lifebase", life)] if life is not None else [("ownertype", ownertype)]
    params += list(extra)
    params += [("attrtype", attrtype), ("operate", operate), ("value", value)]
    return Effect(tmplid, "MODIFY_ATTR", params)


def by_template(tmplid, value, filt, optype="add", role=1, dmgtype=30, ownertype=SOLDIER | HERO, life=PERMANENT):
    """A DMG_BY_TARGET_TEMPLATE record: the correction holds against an
    enemy whose soldier template has every field of `filt`."""
    e = correction(tmplid, optype, role, dmgtype, value, ownertype, life, kind="DMG_BY_TARGET_TEMPLATE")
    e.params.append(("filter", Table(filt)))
    return e


def damage_list(value):
    """An addattrlist raising dmgMin and dmgMax by the same value."""
    return [Table([("attrtype", a), ("operate", "percent"), ("value", value)]) for a in ("dmgMin", "dmgMax")]


def damage_range(tmplid, value, ownertype=SOLDIER, life=PERMANENT, extra=()):
    """A MODIFY_ATTR whose list replaces its placeholder change."""
    e = modify(tmplid, "hp", fn(0), ownertype=ownertype, life=life, extra=extra)
    e.params += [("addattrtype", 1), ("addattrlist", damage_list(value))]
    return e


def side_installer(tmplid, unittype, triggerid=None):
    """A TRIGGER giving its trigger (own id + 1 by default) to the owner's
    side: its soldier stacks (unittype 1) or its hero (2)."""
    return installer(tmplid, tmplid + 1 if triggerid is None else triggerid, SOLDIER | HERO, 2,
                     team=1, unittype=unittype, subtype=NIL, race=NIL)


def per_stack(step, cap):
    """step for each counted stack, at most `cap` ("level" or "level+1") of them."""
    return ("function(selfhero,enermyhero,amount,level) if amount < %s then return %d*amount "
            "else return %d*%s end end" % (cap, step, step, "(%s)" % cap if "+" in cap else cap))


def race_bonus(tmplid, top, entries, races):
    """A permanent MODIFY_ATTR for stacks whose list counts the side's stacks
    of `races`: entries are (attrtype, extravalue) pairs."""
    zero = fn(0)
    elements = [Table([("attrtype", a), ("operate", "percent"), ("value", zero), ("extravalue", extra),
                       ("racelist", list(races))]) for a, extra in entries]
    return Effect(tmplid, "MODIFY_ATTR", [
        ("ownertype", SOLDIER), ("lifebase", PERMANENT), ("triganima", NIL), ("loopanima", NIL),
        ("attrtype", top), ("operate", "percent"), ("value", zero), ("addattrtype", 1), ("addattrlist", elements)])
