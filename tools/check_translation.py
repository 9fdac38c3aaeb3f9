#!/usr/bin/env python3
"""Checks a translation source of the engine texts against the built-in English texts.

    check_translation.py DEFAULT_TEXTS.inc SOURCE.txt

The source holds "KEY<TAB>text" lines (UTF-8; "\\n", "\\t" and "\\\\" escapes; empty lines and lines
beginning with '#' are skipped). Every key of the built-in table must appear as often as it does there (once, but for the
odd key the table lists twice, where the first entry wins), no unknown key may appear, each text must keep the format conversions of the English text in the same order, keep one access-key
"&" where the English has one, and may be empty only where the English is.
Exit status 0 when the source is sound, 1 otherwise (each fault is printed).
"""
import re
import sys

ENTRY = re.compile(r'^\{u"((?:[^"\\]|\\.)*)", u"((?:[^"\\]|\\.)*)"\},$')
# printf conversions as the engine fills them; "% of" (a percent sign before a word) is plain text.
CONVERSION = re.compile(r'%(?:%|[-+#0]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:hh|h|ll|l|L|z|j|t)?[diouxXeEfFgGaAcsp])')


def unescape_c(text):
    """The text of a C++ string literal of the table (only simple escapes are used there)."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == '\\' and i + 1 < len(text):
            out.append({'n': '\n', 't': '\t', '\\': '\\', '"': '"', "'": "'"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def unescape_source(text):
    """The text of a source line; returns (text, fault) where fault names a bad escape."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == '\\':
            nxt = text[i + 1] if i + 1 < len(text) else ''
            if nxt not in ('n', 't', '\\'):
                return None, 'unknown escape "\\%s"' % nxt
            out.append({'n': '\n', 't': '\t', '\\': '\\'}[nxt])
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out), None


def read_defaults(path):
    entries = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            m = ENTRY.match(line.rstrip('\n'))
            if m:
                entries.append((unescape_c(m.group(1)), unescape_c(m.group(2))))
    return entries


def conversions(text):
    return [m.group(0) for m in CONVERSION.finditer(text) if m.group(0) != '%%']


def access_keys(text):
    """The number of single '&' marks ("&&" shows an ampersand)."""
    return len(re.findall(r'(?<!&)&(?!&)', text.replace('&&', '')))


def check(defaults_path, source_path):
    defaults = read_defaults(defaults_path)
    english = {}
    for key, text in defaults:
        english.setdefault(key, []).append(text)
    faults = []
    seen = {}
    with open(source_path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip('\n').rstrip('\r')
            if not line or line.startswith('#'):
                continue
            where = '%s:%d' % (source_path, number)
            if '\t' not in line:
                faults.append('%s: no tab between key and text' % where)
                continue
            key, text = line.split('\t', 1)
            text, fault = unescape_source(text)
            if fault:
                faults.append('%s: %s: %s' % (where, key, fault))
                continue
            if key not in english:
                faults.append('%s: unknown key "%s"' % (where, key))
                continue
            lines = seen.setdefault(key, [])
            if len(lines) == len(english[key]):
                faults.append('%s: key "%s" again (first on line %d)' % (where, key, lines[0]))
                continue
            source = english[key][len(lines)]
            lines.append(number)
            if conversions(source) != conversions(text):
                faults.append('%s: %s: conversions %s, the English has %s'
                              % (where, key, conversions(text), conversions(source)))
            if source and not text.strip():
                faults.append('%s: %s: empty text' % (where, key))
            if access_keys(source) == 1 and access_keys(text) != 1:
                faults.append('%s: %s: the English has one access key "&", the text has %d'
                              % (where, key, access_keys(text)))
    for key, texts in english.items():
        if len(seen.get(key, [])) != len(texts):
            faults.append('%s: key "%s" missing' % (source_path, key))
    return faults, len(defaults)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write('usage: check_translation.py DEFAULT_TEXTS.inc SOURCE.txt\n')
        return 2
    faults, count = check(argv[1], argv[2])
    for fault in faults:
        print(fault)
    if count == 0:
        print('no built-in texts read from %s' % argv[1])
        return 1
    if faults:
        print('%d fault(s)' % len(faults))
        return 1
    print('%s: %d keys checked' % (argv[2], count))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
