#!/usr/bin/python3
"""The functions of the page's module that can be on the stack when one of
the page's calls that wait (a message box, a file sync) sleeps: the ones
Asyncify must instrument, and no others.

    waiting_functions.py MODULE.wasm SYMBOL_MAP IMPORT... [--check LIST]

Reads the module (through binaryen's wasm-dis) and the symbol map the link
writes (--emit-symbol-map: "index:name" per function), and follows every
call back from the named imports: a direct call by its target, an indirect
call by its type, to every function of the table with that type. Prints the
names, one a line, as Asyncify's lists take them (unescaped). With --check, compares
them with LIST instead and fails, showing the difference, when they differ.
"""

import re
import subprocess
import sys

FUNCTION = re.compile(r"^ \(func \$(\S+)(.*)$")
IMPORT = re.compile(r"^ \(import \"[^\"]*\" \"[^\"]*\" \(func \$(\S+)(.*)\)\)$")
TYPE = re.compile(r"^ \(type \$(\S+) \(func(.*)\)\)$")
DIRECT_CALL = re.compile(r"\((?:return_)?call \$(\S+)")
INDIRECT_CALL = re.compile(r"\((?:return_)?call_indirect(?: \$\S+)? \(type \$(\S+)\)")
PARAMS = re.compile(r"\(param((?: (?:\$\S+ )?[a-z0-9]+)+)\)")
RESULT = re.compile(r"\(result ([a-z0-9 ]+)\)")
ESCAPE = re.compile(r"\\([0-9a-f]{2})")
DUPLICATE = re.compile(r"\.\d+$")


def signature(header):
    params = []
    for group in PARAMS.findall(header):
        params += [word for word in group.split() if not word.startswith("$")]
    result = RESULT.search(header)
    return tuple(params), tuple(result.group(1).split()) if result else ()


def read_module(module):
    """(names in index order, signature by name, calls by name, types by
    name, table's functions)."""
    text = subprocess.run(["wasm-dis", module], capture_output=True, text=True,
                          check=True).stdout
    order, signatures, direct, indirect, types, table = [], {}, {}, {}, {}, set()
    current = None
    for line in text.splitlines():
        if match := IMPORT.match(line):
            order.append(match.group(1))
            signatures[match.group(1)] = signature(match.group(2))
            continue
        if match := TYPE.match(line):
            types[match.group(1)] = signature(match.group(2))
            continue
        if line.startswith(" (elem"):
            table.update(name for name in re.findall(r"\$(\S+?)\)?(?= |$)", line)
                         if not name.startswith("0"))
            continue
        if match := FUNCTION.match(line):
            current = match.group(1)
            order.append(current)
            signatures[current] = signature(match.group(2))
            direct[current], indirect[current] = set(), set()
            continue
        if current is not None and line.startswith("  "):
            direct[current].update(DIRECT_CALL.findall(line))
            indirect[current].update(types[name] for name in INDIRECT_CALL.findall(line))
    return order, signatures, direct, indirect, table


def waiting_functions(module, symbol_map, imports):
    order, signatures, direct, indirect, table = read_module(module)
    with open(symbol_map) as lines:
        names = dict(line.rstrip("\n").split(":", 1) for line in lines if ":" in line)
    # The map writes a name's parentheses, commas and blanks as \28, \2c,
    # \20; Asyncify's lists take the names as they read.
    names = {index: ESCAPE.sub(lambda match: chr(int(match.group(1), 16)), name)
             for index, name in names.items()}
    named = {function: names.get(str(index), function) for index, function in enumerate(order)}
    callers = {function: set() for function in order}
    for caller in direct:
        for callee in direct[caller]:
            callers.setdefault(callee, set()).add(caller)
        for callee in table:
            if signatures.get(callee) in indirect[caller]:
                callers.setdefault(callee, set()).add(caller)
    start = [function for function in order if named[function] in imports]
    missing = set(imports) - {named[function] for function in start}
    if missing:
        sys.exit("waiting_functions.py: the module imports none of " + ", ".join(sorted(missing)))
    reached, todo = set(start), list(start)
    while todo:
        for caller in callers.get(todo.pop(), ()):
            if caller not in reached:
                reached.add(caller)
                todo.append(caller)
    # A name the module holds twice is told apart by a suffix (".1"), which
    # the lists do not take: a pattern names both.
    return sorted({DUPLICATE.sub("*", named[function]) for function in reached - set(start)})


def main(arguments):
    check = None
    if "--check" in arguments:
        at = arguments.index("--check")
        check = arguments[at + 1]
        arguments = arguments[:at] + arguments[at + 2:]
    if len(arguments) < 3:
        sys.exit(__doc__)
    found = waiting_functions(arguments[0], arguments[1], arguments[2:])
    if check is None:
        print("\n".join(found))
        return 0
    with open(check) as lines:
        listed = [line.rstrip("\n") for line in lines if line.strip()]
    if listed == found:
        return 0
    print(f"{check} no longer names the functions that can wait:", file=sys.stderr)
    for name in sorted(set(found) - set(listed)):
        print("  missing: " + name, file=sys.stderr)
    for name in sorted(set(listed) - set(found)):
        print("  never waits: " + name, file=sys.stderr)
    print(f"Write it anew with: {sys.argv[0]} {' '.join(arguments)} > {check}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
