#!/usr/bin/env python3
# Every row a writer holds goes through the functions of src/core/HeldRows.h,
# which note its place in the one order and check it. Lists the sources of
# src/ that hold rows, or take a table's turn, by themselves: the engine's
# lock suffixes and statements used outside the held-rows functions and the
# database layer. Each file is read whole, its comments left out, and the
# texts of string literals that follow each other (adjacent, joined by "+",
# wrapped in QStringLiteral and the like, over several lines) read as one
# text, so that a clause built from pieces is found too. Exit status 1 when
# any.
#   check-held-rows.py [ROOT]        checks ROOT/src (default: the project)
#   check-held-rows.py --self-test   checks the checker on pieces of code
import os, re, sys

CODE = re.compile(r'\b(forUpdate|forKeyShare|forNoKeyUpdate|turnStatement)\s*\(')
TEXT = re.compile(r'\bFOR\s+(NO\s+KEY\s+)?UPDATE\b|\bFOR\s+(KEY\s+)?SHARE\b|\bLOCK\s+TABLE\b|pg_\w*advisory|\bSKIP\s+LOCKED\b|\bNOWAIT\b',
                  re.IGNORECASE)
# What may stand between two literals of one text: blanks, "+", and the
# wrappers that make a QString of a literal.
GLUE = re.compile(r'^(\s|\+|\(|\)|QStringLiteral|QLatin1String|QLatin1StringView|QString::fromLatin1|QString::fromUtf8|QString|u8|u|L)*$')
TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\((.*?)\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def unescape(body):
    return re.sub(r'\\(.)', r'\1', body)


def scan(source):
    """The code without comments and literals, and the texts of the literals
    (adjacent ones joined), each with the line it starts on."""
    code = []
    texts = []
    last_end = None
    pos = 0
    for m in TOKEN.finditer(source):
        between = source[pos:m.start()]
        token = m.group(0)
        line = source.count('\n', 0, m.start()) + 1
        if token.startswith('//') or token.startswith('/*'):
            code.append(between + ' ' + '\n' * token.count('\n'))
            pos = m.end()
            continue
        if token.startswith("'"):
            code.append(between + "' '")
            pos = m.end()
            continue
        text = m.group(3) if token.startswith('R"') else unescape(token[1:-1])
        glued = last_end is not None and GLUE.match(source[last_end:m.start()])
        if glued and texts:
            texts[-1][1] += text
        else:
            texts.append([line, text])
        code.append(between + '""')
        last_end = m.end()
        pos = m.end()
    code.append(source[pos:])
    return ''.join(code), texts


def faults(source):
    code, texts = scan(source)
    found = []
    for number, line in enumerate(code.split('\n'), 1):
        if CODE.search(line):
            found.append((number, line.strip()))
    for number, text in texts:
        if TEXT.search(' '.join(text.split())):
            found.append((number, '"' + ' '.join(text.split()) + '"'))
    return found


def self_test():
    cases = [
        ('db.exec("SELECT 1 FROM T" + db.dialect().forUpdate());', True),
        ('q = QStringLiteral("SELECT * FROM T FOR UPDATE");', True),
        ('q = QStringLiteral(" FOR ") + QStringLiteral("UPDATE");', True),
        ('q = " FOR " + "UPDATE";', True),
        ('q = "SELECT * FROM T FOR"\n    " NO KEY UPDATE";', True),
        ('q = "pg_" "advisory_xact_lock(?)";', True),
        ('q = "LOCK " "TABLE T";', True),
        ('// FOR UPDATE in a comment\nq = "SELECT 1";', False),
        ('/* pg_advisory */ q = "SELECT 1";', False),
        ('q = "FOR"; r = f(x); s = "UPDATE";', False),
        ('q = "the form\'s update";', False),
        ('q = QStringLiteral("FORMATO"); r = "UPDATED";', False),
    ]
    bad = 0
    for source, expected in cases:
        if bool(faults(source)) != expected:
            bad += 1
            print('wrong answer for:', source)
    print('%d passed, %d failed' % (len(cases) - bad, bad))
    return 1 if bad else 0


def main():
    if len(sys.argv) > 1 and sys.argv[1] == '--self-test':
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    allowed = {os.path.join('src', 'core', 'HeldRows.cpp')}
    allowed_dirs = (os.path.join('src', 'core', 'db') + os.sep,)
    found = []
    for folder, _, files in os.walk(os.path.join(root, 'src')):
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h')):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            if rel in allowed or rel.startswith(allowed_dirs):
                continue
            with open(path, encoding='utf-8') as f:
                for number, what in faults(f.read()):
                    found.append(f'{rel}:{number}: {what}')
    if found:
        print('rows held outside src/core/HeldRows.h (hold them through its functions):')
        print('\n'.join(found))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
