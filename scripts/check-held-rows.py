#!/usr/bin/env python3
# Every row a writer holds goes through the functions of src/core/HeldRows.h,
# which note its place in the one order and check it. Lists the sources of
# src/ that hold rows, or take a table's turn, by themselves: the engine's
# lock suffixes and statements used outside the held-rows functions and the
# database layer. Exit status 1 when any.
import os, re, sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
allowed = {os.path.join('src', 'core', 'HeldRows.cpp')}
allowed_dirs = (os.path.join('src', 'core', 'db') + os.sep,)
pattern = re.compile(r'\b(forUpdate|forKeyShare|forNoKeyUpdate|turnStatement)\s*\(|FOR\s+(NO\s+KEY\s+)?UPDATE\b|FOR\s+(KEY\s+)?SHARE\b|LOCK\s+TABLE\b|pg_advisory')
found = []
for folder, _, files in os.walk(os.path.join(root, 'src')):
    for name in files:
        if not name.endswith(('.cpp', '.h')):
            continue
        path = os.path.join(folder, name)
        rel = os.path.relpath(path, root)
        if rel in allowed or rel.startswith(allowed_dirs):
            continue
        with open(path, encoding='utf-8') as f:
            for number, line in enumerate(f, 1):
                code = line.split('//', 1)[0]
                if pattern.search(code):
                    found.append(f'{rel}:{number}: {line.strip()}')
if found:
    print('rows held outside src/core/HeldRows.h (hold them through its functions):')
    print('\n'.join(found))
    sys.exit(1)
