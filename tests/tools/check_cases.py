"""Runs the cases of a source check's own test: each case's lines, whether the check must refuse them, and
what the check finds in them."""
import os


def written(folder, name, text):
    """The path of a file of the folder, written with the text (UTF-8)."""
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def run_cases(cases, faults_of):
    """cases: (name, lines, whether refused); faults_of(lines) gives the check's faults, a list. Prints each
    case the check gets wrong and a count; 1 when one is wrong, else 0."""
    wrong = 0
    for name, lines, refused in cases:
        faults = faults_of(lines)
        if bool(faults) != refused:
            print("wrong: %s: %s" % (name, faults or "no fault found"))
            wrong += 1
    print("%d of %d cases right" % (len(cases) - wrong, len(cases)))
    return 1 if wrong else 0
