#!/usr/bin/env python3
"""Checks that the smaller test programs (name_plain) hold every test the optimised build runs.

The test command runs each test program's tests under the sanitizers, except those that time work or
measure memory (the patterns of tests/measure_tests.txt) and those run by name in the optimised build (in a
fresh process or under a virtual X server). These run from name_plain, which holds only the test files its
program lists as PLAIN_RUN. A test of that kind in another file would run nowhere; a listed file without one
would be built for nothing.

    check_plain_runs.py PLAIN_RUNS MEASURE_TESTS

PLAIN_RUNS is written by tests/CMakeLists.txt, a line an item:
    program NAME     the items below belong to this test program
    plain PATH       a test file name_plain holds
    full PATH        a test file only the whole program holds
    named SUITE.TEST a test the optimised build runs by name
"""
import fnmatch
import re
import sys

# TEST(Suite, Name), TEST_F, TEST_P and the typed forms, over line breaks.
TEST_MACRO = re.compile(r'\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\(\s*(\w+)\s*,\s*(\w+)\s*\)')


def tests_of(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        text = f.read()
    # Comments may name a test without defining it.
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    return [f'{suite}.{name}' for suite, name in TEST_MACRO.findall(text)]


def matches(test, patterns):
    """Whether the test framework's filter (positive patterns only) selects the test, under its own name or as
    a parameterised instance (Prefix/Suite.Name/Param)."""
    suite, name = test.split('.', 1)
    forms = (test, f'p/{suite}.{name}/0')
    return any(fnmatch.fnmatchcase(form, p) for p in patterns for form in forms)


def faults_of(plain_runs, measure_file):
    """What is wrong with the smaller programs' files, a line each; nothing when all is well."""
    with open(measure_file, encoding='utf-8') as f:
        patterns = [p for p in re.sub(r'\s', '', f.read()).split(':') if p]
    programs = {}
    program = None
    with open(plain_runs, encoding='utf-8') as f:
        for line in f:
            kind, _, value = line.rstrip('\n').partition(' ')
            if kind == 'program':
                program = programs.setdefault(value, {'plain': [], 'full': [], 'named': []})
            elif kind in ('plain', 'full', 'named') and program is not None:
                program[kind].append(value)
    if not programs:
        return [f'{plain_runs}: no test program listed']
    faults = []
    for name, items in sorted(programs.items()):
        named = set(items['named'])
        found = set()
        for path in items['plain'] + items['full']:
            held = path in items['plain']
            runs_plain = [t for t in tests_of(path) if t in named or matches(t, patterns)]
            found.update(t for t in runs_plain if t in named)
            if runs_plain and not held:
                faults.append(f'{name}: {", ".join(runs_plain)} ({path}) run only in the optimised build, '
                              f'whose {name}_plain lacks the file: add it to the program\'s PLAIN_RUN')
            if held and not runs_plain:
                faults.append(f'{name}: {path} is in PLAIN_RUN but holds no test the optimised build runs')
        for test in sorted(named - found):
            faults.append(f'{name}: {test} is run by name but no file of {name}_plain defines it')
    return faults


def main(plain_runs, measure_file):
    faults = faults_of(plain_runs, measure_file)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
