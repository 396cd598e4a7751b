"""Triggers of the soldier skill families 200 to 250 (soldier 1RNN owns the
skills 2RNNK, whose effects and triggers are 2RNNKn): race advantage,
stacking attributes, damage-over-time tickers and the others, one row each.
No value of these families depends on the level."""

from trigger_form import (AFTER_ACCURACY, AFTER_ACCURACY_DEF, AFTER_CRITICAL, AFTER_DAMAGE,
                          AFTER_DAMAGE_DEF, BEFORE_HIT, COMBAT_ACTION, COMBAT_START, DEAD, DODGE,
                          DYING, IMMEDIATE, PURSUIT, UNIT_DYING, UPDATE, enemy_buff, owner_skill,
                          trigger)

RARE_RACE_SOLDIERS = (1, 2, 3, 5, 6)


def block(race, soldier):
    return 200000 + 10000 * race + 100 * soldier


def race_advantage():
    """Hit bonuses by the opponent's template: type, race (grades 1 and 2 for
    the rare race)."""
    out = []
    for race in (1, 2, 3, 4):
        for nn in range(1, 8):
            m = block(race, nn) + 21
            out.append(trigger(m, AFTER_ACCURACY, [m + 1, m + 2]))
    for nn in RARE_RACE_SOLDIERS:
        m = block(5, nn) + 21
        out.append(trigger(m, AFTER_ACCURACY, [m + 1, m + 2, m + 3]))
    return out


# Stacking attribute triggers: family -> soldier -> (timing, condition values).
_ten = dict(maxtimes=10)
_group210 = enemy_buff([210], 1)
STACKING = {
    1: {1: (AFTER_ACCURACY_DEF, _ten), 2: (AFTER_ACCURACY, _ten), 3: (AFTER_ACCURACY_DEF, _ten),
        4: (AFTER_ACCURACY, _ten), 5: (AFTER_ACCURACY, _ten), 6: (AFTER_ACCURACY, _ten),
        7: (AFTER_ACCURACY_DEF, _ten)},
    2: {1: (AFTER_ACCURACY, _group210), 2: (AFTER_ACCURACY_DEF, _group210),
        3: (AFTER_ACCURACY, _group210), 4: (AFTER_ACCURACY, _group210),
        5: (AFTER_ACCURACY, _group210), 6: (AFTER_ACCURACY_DEF, _group210),
        7: (AFTER_ACCURACY_DEF, _group210)},
    4: {nn: (AFTER_ACCURACY, _ten) for nn in range(1, 8)},
}


def stacking():
    out = []
    for race, soldiers in STACKING.items():
        for nn, (timing, values) in soldiers.items():
            out.append(trigger(block(race, nn) + 31, timing, **values))
    return out


TICKERS = (220112, 220152, 220412, 220452, 220462, 240113, 240153)


def tickers():
    return [trigger(m, UPDATE, life=5000, interval=1000, maxtimes=5, group=204) for m in TICKERS]


# Second-stage triggers: attached by the row's TRIGGER effect, fired at once.
SECOND_STAGE = (200213, 210753, 220263, 220266, 230314, 230354, 230614, 240254, 240563,
                240663, 250164, 250263, 250569, 250663)


def others():
    out = [
        trigger(200111, AFTER_ACCURACY, chance=2000, **owner_skill(1)),
        trigger(200211, AFTER_ACCURACY, **owner_skill(1)),

        trigger(210161, AFTER_ACCURACY),
        trigger(210311, AFTER_DAMAGE_DEF, [210312, 210313]),
        trigger(210351, AFTER_DAMAGE_DEF, [210352, 210353]),
        trigger(210361, AFTER_DAMAGE_DEF),
        trigger(210461, AFTER_ACCURACY),
        trigger(210561, IMMEDIATE),
        trigger(210612, AFTER_ACCURACY),
        trigger(210652, AFTER_ACCURACY),
        trigger(210662, AFTER_ACCURACY),
        trigger(210665, IMMEDIATE, chance=5000),
        trigger(210751, AFTER_ACCURACY, maxtimes=15),
        trigger(210761, DYING, maxtimes=1),

        trigger(220161, AFTER_ACCURACY),
        # Lowers the enemy hero's magic (220262) before raising its own
        # hero's (220265): two TRIGGER effects, not M + 1, M + 2.
        trigger(220261, COMBAT_ACTION, [220262, 220265], maxtimes=1),
        trigger(220361, BEFORE_HIT, chance=5000),
        trigger(220561, AFTER_ACCURACY_DEF),
        trigger(220663, AFTER_DAMAGE, chance=2500, **owner_skill(2)),
        trigger(220761, COMBAT_START, maxtimes=1),

        trigger(230112, COMBAT_START, maxtimes=1),
        trigger(230152, COMBAT_START, maxtimes=1),
        trigger(230161, IMMEDIATE),
        # 230263 twice and never the reflection 230264: the server's list,
        # kept so that the battle logs agree line by line.
        trigger(230261, AFTER_DAMAGE_DEF, [230262, 230263, 230263], chance=2000),
        trigger(230312, AFTER_CRITICAL),
        trigger(230352, AFTER_CRITICAL),
        trigger(230361, AFTER_CRITICAL),
        trigger(230451, DODGE),
        trigger(230461, AFTER_CRITICAL),
        trigger(230561, COMBAT_START, [230562, 230563], maxtimes=1),
        trigger(230612, AFTER_CRITICAL, chance=5000),
        trigger(230652, AFTER_CRITICAL, chance=5000),
        trigger(230661, COMBAT_START),
        trigger(230761, COMBAT_START),

        trigger(240161, AFTER_ACCURACY, **enemy_buff([210], 1)),
        trigger(240252, COMBAT_START),
        trigger(240261, COMBAT_START),
        trigger(240361, PURSUIT),
        trigger(240461, COMBAT_START),
        trigger(240561, DEAD),
        trigger(240661, PURSUIT, chance=5000),
        trigger(240761, COMBAT_START),

        trigger(250162, COMBAT_START),
        trigger(250261, COMBAT_START),
        trigger(250361, COMBAT_START),
        trigger(250364, COMBAT_START),
        trigger(250561, COMBAT_ACTION, [250562, 250563]),
        # 250563 attaches 250567; both transfers share it.
        trigger(250565, UNIT_DYING, [250566, 250563]),
        trigger(250567, AFTER_ACCURACY, chance=3000, life=1000, maxtimes=1),
        trigger(250661, COMBAT_START),
    ]
    out += [trigger(m, IMMEDIATE) for m in SECOND_STAGE]
    return out


def rows():
    return race_advantage() + stacking() + tickers() + others()
