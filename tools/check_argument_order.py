#!/usr/bin/env python3
"""Finds calls whose outcome hangs on the order in which the compiler evaluates their arguments, an order
C++ leaves open (clang takes them from left to right, GCC mostly from right to left): two or more arguments
of one call that each

- draw from a random engine: call one declared in the file (std::mt19937 rng ... rng()), hand it to a
  distribution (u(rng)), or call a function or lambda of the file that does (U(-30, 30), next());
- or each call a function that adds or makes something (AddPoint, vzBlockAddLine, NewBezier,
  vzCreateDrawing), whose objects then take their ids and places in another order.

Built with the other compiler such a call gets other values, or the same objects in another order. Draw or
make each value in a statement of its own. Prints every call found; exits 1 when there is one.

Usage: check_argument_order.py <folder>...
"""
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".inc")
ENGINE_TYPES = r"std::(?:mt19937(?:_64)?|minstd_rand0?|default_random_engine|ranlux\w+|knuth_b)"
# A name that adds or makes: Add, New or Create starting the name or a word inside it.
MAKER = re.compile(r"(?:^|(?<=[a-z0-9_]))(?:Add|New|Create)(?=[A-Z0-9_]|$)")
CALL = re.compile(r"([A-Za-z_]\w*)\s*\(")
KEYWORDS = {"if", "while", "for", "switch", "return", "sizeof", "catch", "decltype", "static_assert",
            "alignof", "alignas", "noexcept", "defined", "requires"}


# Comments, raw and plain string literals, character literals; numbers first, so that the ' of 1'000 opens
# no character literal.
LITERALS = re.compile(r"""(?P<number>(?<![\w.])[0-9][0-9a-zA-Z'.]*)"""
                      r"""|//[^\n]*|/\*.*?(?:\*/|\Z)"""
                      r"""|(?<![\w])(?:u8|u|U|L)?R"(?P<delimiter>[^(\s"]*)\(.*?(?:\)(?P=delimiter)"|\Z)"""
                      r"""|(?<![\w])(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"?"""
                      r"""|(?<![\w])(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*'?""", re.S)


def blanked(text):
    """The text with its comments, string literals and character literals blanked out, lines kept."""
    return LITERALS.sub(lambda m: m.group(0) if m.group("number") else re.sub(r"[^\n]", " ", m.group(0)), text)


def brackets(text):
    """For each opening bracket of the text, the index of the one that closes it (one pass)."""
    closes, open_at = {}, []
    for m in re.finditer(r"[()\[\]{}]", text):
        if m.group(0) in "([{":
            open_at.append(m.start())
        elif open_at:
            closes[open_at.pop()] = m.start()
    return closes


def arguments(text, opening, closes):
    """The top-level arguments of the call whose '(' is at `opening`."""
    args, start, i, end = [], opening + 1, opening + 1, closes[opening]
    while i < end:
        c = text[i]
        if c in "([{" and i in closes:
            i = closes[i]
        elif c == ",":
            args.append(text[start:i])
            start = i + 1
        i += 1
    args.append(text[start:end])
    return args


def drawers(text, closes):
    """The engines declared in the text, and the functions and lambdas defined in it that draw from one
    (directly or through another such function). `closes`: the text's brackets."""
    engines = set(re.findall(ENGINE_TYPES + r"\s+(\w+)", text))
    if not engines:
        return engines, set()
    names = set(engines)
    bodies = []
    for m in re.finditer(r"\b(\w+)\s*=\s*\[[^\]]*\]\s*(?:\([^)]*\))?[^{;]*\{", text):
        bodies.append((m.group(1), text[m.end() - 1:closes.get(m.end() - 1, len(text)) + 1]))
    for m in re.finditer(r"\b(\w+)\s*\([^;{}]*\)\s*(?:const\s*)?(?:->\s*[\w:<>]+\s*)?\{", text):
        if m.group(1) not in KEYWORDS:
            bodies.append((m.group(1), text[m.end() - 1:closes.get(m.end() - 1, len(text)) + 1]))
    grown = True
    while grown:
        grown = False
        for name, body in bodies:
            if name not in names and draws(body, names, engines):
                names.add(name)
                grown = True
    return engines, names - engines


def draws(code, functions, engines):
    """True when the code draws from an engine: calls or hands on one, or calls a drawing function."""
    for engine in engines:
        if re.search(r"[(,]\s*" + engine + r"\s*[),]|\b" + engine + r"\s*\(\s*\)", code):
            return True
    return any(re.search(r"(?<![\w.:>])" + f + r"\s*\(", code) for f in functions if f not in engines)


def faults_in(text):
    """(line, call) of each call found in the source text."""
    text = blanked(text)
    closes = brackets(text)
    engines, functions = drawers(text, closes)
    # Only a call that holds a draw or a maker can be one: the others are passed over unread.
    suspect = re.compile("|".join([r"(?:Add|New|Create)"] + [re.escape(n) for n in sorted(engines | functions)]))
    faults = []
    for m in CALL.finditer(text):
        opening = m.end() - 1
        if m.group(1) in KEYWORDS or opening not in closes:
            continue
        end = closes[opening]
        if not suspect.search(text, opening, end):
            continue
        args = arguments(text, opening, closes)
        if len(args) < 2:
            continue
        # A lambda among the arguments is code for later, not a value made now.
        args = [a for a in args if not re.search(r"\[[^\]]*\]\s*(?:\([^)]*\))?[^{;]*\{", a)]
        drawing = [a for a in args if draws(a, functions, engines)] if engines else []
        makers = {}
        for k, a in enumerate(args):
            for callee in set(CALL.findall(a)):
                if MAKER.search(callee):
                    makers.setdefault(callee, set()).add(k)
        if len(drawing) >= 2 or any(len(ks) >= 2 for ks in makers.values()):
            faults.append((text.count("\n", 0, m.start()) + 1, re.sub(r"\s+", " ", text[m.start():end + 1])))
    return faults


def check(folders):
    """Every call found under the folders, as "path:line: call"."""
    found = []
    for folder in folders:
        for top, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(top, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        for line, call in faults_in(f.read()):
                            found.append("%s:%d: %s" % (path, line, call[:160]))
    return found


def main(folders):
    found = check(folders)
    for fault in found:
        print(fault)
    if found:
        print("%d calls whose arguments draw from one random engine or make objects, each in its own argument: "
              "their order of evaluation is the compiler's" % len(found))
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
