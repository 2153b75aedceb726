#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lists every tracked file that lacks the project's licence line in its first lines.

    check_licence_lines.py --git GIT --source-dir DIR

Every text file git tracks must carry "SPDX-License-Identifier: GPL-3.0-or-later" in a comment
within its first lines, except the kinds in EXEMPT: documents, the licence itself, and data
whose format allows no comment. Binary files are left out. Exits 1 when any file lacks it.
"""

import argparse
import codecs
import fnmatch
import subprocess
import sys

LINE = "SPDX-License-Identifier: GPL-3.0-or-later"
FIRST_LINES = 5
EXEMPT = (
    "LICENSE",
    "*.md",
    # Fuzzer seeds are raw inputs; a comment would change what they test.
    "fuzz/*/seeds/*",
    # A Debian changelog has no comments; the copyright file states the licence in its fields.
    "packaging/changelog.in",
    "packaging/copyright",
    # Wayland protocol descriptions kept as their authors publish them, under their own licence
    # (named in the copyright file).
    "platform/clipboard/protocols/*.xml",
    # JSON has no comments; the screens the offscreen platform reads in the widget tests.
    "tests/support/screens/*.json",
)


def tracked_files(git, source_dir):
    output = subprocess.run([git, "ls-files", "-z"], cwd=source_dir, check=True,
                            capture_output=True).stdout
    return [name.decode() for name in output.split(b"\0") if name]


def is_exempt(name):
    return any(fnmatch.fnmatchcase(name, pattern) for pattern in EXEMPT)


def lacks_line(path):
    """True for a text file without the licence line in its first lines; binary files pass."""
    with open(path, "rb") as file:
        head = file.read(4096)
    try:
        # Not final: the read may end inside a character.
        text = codecs.getincrementaldecoder("utf-8")().decode(head, final=False)
    except UnicodeDecodeError:
        return False
    if "\0" in text:
        return False
    return not any(LINE in line for line in text.splitlines()[:FIRST_LINES])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--git", default="git")
    parser.add_argument("--source-dir", required=True)
    arguments = parser.parse_args()

    names = [name for name in tracked_files(arguments.git, arguments.source_dir)
             if not is_exempt(name)]
    missing = [name for name in names if lacks_line(f"{arguments.source_dir}/{name}")]
    for name in missing:
        print(f"FAIL: {name} has no \"{LINE}\" in its first {FIRST_LINES} lines")
    if missing:
        print(f"{len(missing)} of {len(names)} files lack the licence line; add it in a comment, "
              "or, for a format that allows none, add the file's pattern to EXEMPT")
        return 1
    print(f"ok: all {len(names)} tracked files name their licence")
    return 0


if __name__ == "__main__":
    sys.exit(main())
