#!/usr/bin/env python3
"""Writes a package's machine-readable copyright file (DEP-5).

Takes the file's header and Files paragraphs as they stand and adds one
License paragraph per licence, its full text from a licence file: each line
indented by one space, empty lines as " .".

Usage: make_debian_copyright.py OUTPUT PARAGRAPHS NAME=LICENCE_FILE...
"""

import sys


def licence_paragraph(name, text):
    lines = [f"License: {name}"]
    for line in text.expandtabs(8).splitlines():
        line = line.rstrip()
        lines.append(f" {line}" if line else " .")
    while lines[-1] == " .":
        lines.pop()
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__.strip().splitlines()[-1])

    output, paragraphs_file, licences = argv[0], argv[1], argv[2:]
    with open(paragraphs_file, encoding="utf-8") as f:
        parts = [f.read().rstrip("\n") + "\n"]

    for licence in licences:
        name, separator, path = licence.partition("=")
        if not separator or not name or not path:
            sys.exit(f"not NAME=FILE: {licence}")
        with open(path, encoding="utf-8") as f:
            parts.append(licence_paragraph(name, f.read()))

    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(parts))


if __name__ == "__main__":
    main(sys.argv[1:])
