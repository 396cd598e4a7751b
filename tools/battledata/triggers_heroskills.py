"""Hero talents (family 300) and class skills (families 321 to 356): each
trigger fires on the round's first frame, certain, and creates the one or
two effects that follow its id."""

from trigger_form import COMBAT_START, trigger

TALENTS = (30011, 30021, 30041, 30051, 30061, 30071, 30081, 30091)

# Class skills: skill -> number of effects its trigger fires.
CLASS_SKILLS = {
    32101: 1, 32102: 1, 32201: 2, 32202: 1, 32301: 2, 32302: 1, 32401: 1, 32402: 1,
    33101: 1, 33102: 1, 33201: 2, 33202: 1, 33301: 2, 33302: 1, 33401: 1, 33402: 1,
    34101: 1, 34102: 1, 34201: 2, 34202: 1, 34301: 2, 34302: 1, 34401: 1, 34402: 1,
    34501: 2, 34502: 1, 34503: 2,
    35601: 1,
    # 356021 ships although nothing attaches it: skill 35602's effect 356020
    # names 356011, as on the server.
    35602: 1,
    35603: 1,
    35611: 1, 35612: 1, 35613: 1, 35614: 1,
    35621: 1, 35622: 1, 35623: 1, 35624: 1,
    35631: 1, 35632: 1, 35633: 1, 35634: 1,
}


def rows():
    out = [trigger(s * 10 + 1, COMBAT_START) for s in TALENTS]
    for skill, count in CLASS_SKILLS.items():
        m = skill * 10 + 1
        out.append(trigger(m, COMBAT_START, [m + 1 + i for i in range(count)]))
        if skill == 35603:
            # 35604 has two triggers, one per soldier level test.
            out.append(trigger(356041, COMBAT_START, [356042, 356043]))
            out.append(trigger(356045, COMBAT_START, [356046, 356047]))
    return out
