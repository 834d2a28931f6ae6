#!/usr/bin/env python3
"""ngettext as the oracle of VrGetPluralStr.
  plural_oracle.py cases FILE.mo CASES       writes the plural entries of a .mo file (no context)
  plural_oracle.py compare FILE.mo CASES LAST GOT
                                             holds what the library chose (GOT, one line per case
                                             and n from 0 to LAST) against ngettext with the file
Texts in CASES and GOT escape backslash, tab and line break as \\\\, \\t and \\n."""
import gettext
import struct
import sys


def escaped(text):
    return text.replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n')


def plural_entries(path):
    """(singular, plural) of every plural entry without a context, read from the .mo file's
    original texts (Python's own reader keeps no msgid_plural)."""
    translations = gettext.GNUTranslations(open(path, 'rb'))
    charset = translations.charset() or 'ascii'
    data = open(path, 'rb').read()
    magic, = struct.unpack('<I', data[:4])
    order = '<' if magic == 0x950412de else '>'
    _, count, originals = struct.unpack(order + '3I', data[4:16])
    pairs = []
    for i in range(count):
        length, offset = struct.unpack(order + '2I', data[originals + 8 * i:originals + 8 * i + 8])
        text = data[offset:offset + length]
        if b'\0' in text and b'\x04' not in text:
            singular, plural = text.split(b'\0', 1)
            pairs.append((singular.decode(charset), plural.decode(charset)))
    return translations, pairs


def write_cases(mo, out):
    _, pairs = plural_entries(mo)
    pairs.append(('no such text, %d', 'no such texts, %d'))  # untranslated: the English choice
    with open(out, 'w', encoding='utf-8', newline='\n') as f:
        for singular, plural in pairs:
            f.write(escaped(singular) + '\t' + escaped(plural) + '\n')
    print(f'{len(pairs) - 1} plural entries of {mo}')


def unescaped(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == '\\' and i + 1 < len(text):
            i += 1
            c = {'t': '\t', 'n': '\n'}.get(text[i], text[i])
        out.append(c)
        i += 1
    return ''.join(out)


def compare(mo, cases, last, got):
    translations = gettext.GNUTranslations(open(mo, 'rb'))
    pairs = [tuple(unescaped(f) for f in line.rstrip('\n').split('\t'))
             for line in open(cases, encoding='utf-8', newline='\n')]
    answers = [unescaped(line.rstrip('\n')) for line in open(got, encoding='utf-8', newline='\n')]
    expected_lines = len(pairs) * (last + 1)
    if len(answers) != expected_lines:
        print(f'FAIL: {got} has {len(answers)} lines, expected {expected_lines}')
        return 1
    failures = 0
    for k, (singular, plural) in enumerate(pairs):
        for n in range(last + 1):
            expected = translations.ngettext(singular, plural, n)
            answer = answers[k * (last + 1) + n]
            if answer != expected:
                failures += 1
                if failures <= 10:
                    print(f'FAIL: VrGetPluralStr("{escaped(singular)}", n = {n}): got "{escaped(answer)}", '
                          f'expected "{escaped(expected)}"')
    print(f'{mo}: {len(pairs)} entries x {last + 1} numbers, {failures} differ from ngettext; for example '
          f'n = 2, 5, 21: "{escaped(answers[2])}", "{escaped(answers[5])}", "{escaped(answers[21 % (last + 1)])}"')
    return 1 if failures else 0


if __name__ == '__main__':
    if sys.argv[1] == 'cases':
        write_cases(sys.argv[2], sys.argv[3])
    else:
        sys.exit(compare(sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]))
