#!/usr/bin/env python3
"""Cases of the translation check (tools/check_translation.py) on a small table of its own: the sources it
must refuse and those it must let through. Exits 1 on the first case it gets wrong."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_translation  # noqa: E402
from check_cases import run_cases, written  # noqa: E402

TABLE = r'''// built-in texts
{u"K_PLAIN", u"Layers"},
{u"K_FORMAT", u"%d of %d layers\n%s"},
{u"K_FLOAT", u"Elapsed: %d min %02.2f sec"},
{u"K_MENU", u"&Open"},
{u"K_DOUBLE", u"ECW && Jpeg2000"},
{u"K_PERCENT", u"% of window height"},
{u"K_EMPTY", u""},
{u"K_TWICE", u"Block Attributes"},
{u"K_TWICE", u"Attributes"},
'''

GOOD = [
    "# a comment",
    "K_PLAIN\tCalques",
    "K_FORMAT\t%d calques sur %d\\n%s",
    "K_FLOAT\tÉcoulé : %d min %02.2f s",
    "K_MENU\t&Ouvrir",
    "",
    "K_DOUBLE\tImage ECW && Jpeg2000",
    "K_PERCENT\t% de la hauteur de la fenêtre",
    "K_EMPTY\t",
    "K_TWICE\tAttributs du bloc",
    "K_TWICE\tAttributs du bloc",
]


def replaced(key, text):
    return [line if not line.startswith(key + "\t") else key + "\t" + text for line in GOOD]


# (name, source lines, whether the check must refuse them)
CASES = [
    ("the sound translation", GOOD, False),
    ("a key left out", [line for line in GOOD if not line.startswith("K_PLAIN\t")], True),
    ("a key given again", GOOD + ["K_PLAIN\tCalques"], True),
    ("a key given a third time", GOOD + ["K_TWICE\tAttributs"], True),
    ("an unknown key", GOOD + ["K_OTHER\tAutre"], True),
    ("a conversion lost", replaced("K_FORMAT", "%d calques\\n%s"), True),
    ("conversions swapped", replaced("K_FORMAT", "%s : %d sur %d"), True),
    ("a conversion changed", replaced("K_FLOAT", "Écoulé : %d min %.2f s"), True),
    ("a conversion added", replaced("K_PLAIN", "Calques %s"), True),
    ("an empty text", replaced("K_PLAIN", ""), True),
    ("a blank text", replaced("K_PLAIN", "  "), True),
    ("the access key lost", replaced("K_MENU", "Ouvrir"), True),
    ("two access keys", replaced("K_MENU", "&Ou&vrir"), True),
    ("a doubled ampersand kept as text", replaced("K_DOUBLE", "ECW && JP2"), False),
    ("a percent sign before a word", replaced("K_PERCENT", "% d'origine"), False),
    ("an unknown escape", replaced("K_PLAIN", "Cal\\ques"), True),
    ("no tab", GOOD + ["K_PLAIN Calques"], True),
]


def main():
    with tempfile.TemporaryDirectory() as folder:
        table = written(folder, "texts.inc", TABLE)

        def faults_of(lines):
            source = written(folder, "source.txt", "\n".join(lines) + "\n")
            faults, count = check_translation.check(table, source)
            # Every case reads the whole table.
            return faults + (["%d keys read of the table's 9" % count] if count != 9 else [])

        return run_cases(CASES, faults_of)


if __name__ == "__main__":
    sys.exit(main())
