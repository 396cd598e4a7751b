"""Records 110100 and 200000 to 200220: plain normal-attack hits, the daze
and the mark chains of the early soldier skills, and three records that
carry keys their kind does not read."""

from effect_form import PERMANENT, SOLDIER, Effect, correction, fn, installer

OTHER_ORDER = ("tmplid", "type", "group", "params")


def hit(tmplid):
    return Effect(tmplid, "NORMAL_DAMAGE", [("ownertype", SOLDIER), ("type", 1), ("triganima", tmplid)])


def rows():
    return [
        hit(110100),
        hit(200000),
        hit(200100),
        installer(200110, 200111, SOLDIER, 0),
        Effect(200112, "DAZE", [("ownertype", SOLDIER), ("lifebase", 1000), ("loopanima", 210),
                                ("loopanchor", 2)]),
        # No prob or times: the streak handler counts both as 0.
        Effect(200120, "STREAK", [("soldiertype", 1), ("value", fn(1000)), ("ownertype", SOLDIER)],
               order=OTHER_ORDER),
        Effect(200121, "STREAK", [("soldiertype", "2"), ("value", fn(1000)), ("ownertype", SOLDIER)],
               order=OTHER_ORDER),
        hit(200200),
        installer(200210, 200211, SOLDIER, 0),
        installer(200212, 200213, SOLDIER, 1),
        correction(200214, "add", 2, 30, fn(1000), SOLDIER),
        # Kept as filed: without optype the correction changes nothing.
        Effect(200220, "DMG_CORRECT", [("streak", 2), ("prob", 2000), ("ownertype", SOLDIER),
                                       ("lifebase", PERMANENT)], order=OTHER_ORDER),
    ]
