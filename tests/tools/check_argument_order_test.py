#!/usr/bin/env python3
"""Cases of the argument order check (tools/check_argument_order.py) on sources of its own: the calls it
must refuse and those it must let through. Exits 1 when it gets a case wrong."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_argument_order  # noqa: E402
from check_cases import run_cases  # noqa: E402

ENGINE = ["std::mt19937 rng(5);", "std::uniform_real_distribution<double> u(0, 1);"]
DRAWER = ["struct Fixture {", "    std::mt19937_64 random;",
          "    double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); }",
          "    CGePoint P() { return CGePoint{U(-1, 1), U(-1, 1)}; }", "};"]

# (name, source lines, whether the check must refuse them)
CASES = [
    ("two draws handed to a distribution", ENGINE + ["tin.AddPoint(u(rng), u(rng), 0);"], True),
    ("draws deep in two arguments", ENGINE + ["Line(x + 2 * u(rng), std::floor(u(rng)));"], True),
    ("the engine called in two arguments", ["std::mt19937_64 random(3);", "f(random() % 7, random());"], True),
    ("a member function that draws", DRAWER + ["Circle(U(-30, 30), U(-30, 30), 5.0);"], True),
    ("a function that calls one that draws", DRAWER + ["Line(P(), P());"], True),
    ("a lambda that draws", ENGINE + ["auto next = [&] { return u(rng); };", "Arc(c, next(), next());"], True),
    ("points added in two arguments",
     ["tin.AddTriangle(tin.AddPoint(0, 0, 0), tin.AddPoint(1, 0, 0), tin.AddPoint(0, 1, 0), true);"], True),
    ("lines made in two arguments of an API call",
     ["vzBlockAddFillet(b, vzBlockAddLine(b, 0, 0, 1, 0), vzBlockAddLine(b, 1, 0, 1, 1), 1);"], True),
    ("drawings created in two arguments", ["Compare(vzCreateDrawing(), vzCreateDrawing());"], True),
    ("a call over several lines", ENGINE + ["ms->AddArc(CGePoint{u(rng), 0.0},", "          u(rng));"], True),
    ("draws in turn, then the call", ENGINE + ["const double x = u(rng), y = u(rng);", "f(x, y);"], False),
    ("draws in one braced list", ENGINE + ["const CGePoint p{u(rng), u(rng)};", "f(p);"], False),
    ("one draw among plain arguments", ENGINE + ["f(x, u(rng), 3);"], False),
    ("an engine of another file is not known", ["f(u(rng), u(rng));"], False),
    ("a function that does not draw", DRAWER + ["double Half(double v) { return v / 2; }", "g(Half(1), Half(2));"],
     False),
    ("two draws in one argument", ENGINE + ["f(0, u(rng) * u(rng));"], False),
    ("one point added", ["tin.AddTriangle(a, tin.AddPoint(1, 0, 0), c, true);"], False),
    ("points added in turn", ["CTinPoint* a = tin.AddPoint(0, 0, 0);", "CTinPoint* b = tin.AddPoint(1, 0, 0);",
                              "tin.AddTriangle(a, b, c, true);"], False),
    ("names that only hold the words", ["f(Address(a), Address(b));", "g(Renew(x), Renew(y));"], False),
    ("lambdas among the arguments, run later",
     ENGINE + ['Run([&] { return u(rng); }, [&] { return u(rng); });',
               'cases.push_back({"a", [](HANDLE b) { return vzBlockAddLine(b, 0, 0, 1, 1); },',
               '                       [](HANDLE b) { return vzBlockAddLine(b, 1, 1, 2, 2); }});'], False),
    ("draws in comments and strings", ENGINE + ['f("u(rng)", "u(rng)");', "// f(u(rng), u(rng));",
                                              "/* g(AddPoint(1), AddPoint(2)); */"], False),
    ("a digit separator and a character", ENGINE + ["f(1'000, u(rng), 'x');"], False),
]


def main():
    def faults_of(lines):
        return check_argument_order.faults_in("\n".join(lines) + "\n")

    return run_cases(CASES, faults_of)


if __name__ == "__main__":
    sys.exit(main())
