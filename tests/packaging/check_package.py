#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the program's installed tree and its Debian package.

    check_package.py --build-dir DIR --app-id ID --binary NAME --version V install --prefix PREFIX
    check_package.py --build-dir DIR --app-id ID --binary NAME --version V build --out OUT
    check_package.py --build-dir DIR --app-id ID --binary NAME --version V deb --out OUT \
        --readme README

`install` runs `cmake --install` of the build tree into a temporary DESTDIR under PREFIX; `build`
makes the package with CPack in OUT; `deb` reads the package in OUT with dpkg-deb. `install` and
`deb` then check the installed tree: the program, its manual page, its menu entry, its
software-centre description, its icons, its changelog and copyright file, and that these name
each other and the release consistently, and that the README's install line names the package.
Exits 1 with every problem found listed.
"""

import argparse
import configparser
import gzip
import os
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from debian.copyright import Copyright

LICENCE = "GPL-3.0-or-later"
ICON_SIZES = (16, 24, 32, 48)
PACKAGE_DEPENDS = ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libqt6svg6", "libqt6dbus6",
                   "qt6-qpa-plugins", "fonts-nanum-coding")
PACKAGE_RECOMMENDS = ("qt6-wayland", "fcitx5-frontend-qt6", "qt6-translations-l10n",
                      "xdg-desktop-portal")


class Problems:
    def __init__(self):
        self.found = []

    def expect(self, condition, message):
        if not condition:
            self.found.append(message)
        return condition


def run(command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout


def expected_files(app_id, binary):
    files = [f"bin/{binary}",
             f"share/applications/{app_id}.desktop",
             f"share/metainfo/{app_id}.metainfo.xml",
             "share/icons/hicolor/scalable/apps/chatcolor.svg",
             f"share/man/man1/{binary}.1.gz",
             "share/doc/chatcolor/changelog.gz",
             "share/doc/chatcolor/copyright"]
    files += [f"share/icons/hicolor/{s}x{s}/apps/chatcolor.png" for s in ICON_SIZES]
    return files


def png_size(path):
    header = path.read_bytes()[:24]
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])


def read_desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None, delimiters=("=",))
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    return parser["Desktop Entry"]


def is_max_gzip(path):
    """True for gzip data made with -9n: best compression, no file name, no time stamp."""
    header = path.read_bytes()[:10]
    flags, mtime, extra = header[3], header[4:8], header[8]
    return header[:3] == b"\x1f\x8b\x08" and not flags & 0x08 and mtime == b"\0\0\0\0" and extra == 2


def changelog_entry(path):
    """The version and the maintainer of the changelog's latest entry."""
    fields = {}
    for name in ("Version", "Maintainer"):
        fields[name] = run(["dpkg-parsechangelog", "-l", "-", "-S", name],
                           input=gzip.decompress(path.read_bytes()).decode()).strip()
    return fields


def check_documents(prefix, binary, version, problems):
    """The manual page renders without a warning; the changelog's latest entry is this version;
    the copyright file is in Debian's machine-readable format and gives the project's licence."""
    manual = prefix / "share/man/man1" / f"{binary}.1.gz"
    changelog = prefix / "share/doc/chatcolor/changelog.gz"
    for path in (manual, changelog):
        problems.expect(is_max_gzip(path), f"{path.name} is not compressed with gzip -9n")
    result = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", str(manual)],
                            capture_output=True, text=True,
                            env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8"))
    problems.expect(result.returncode == 0 and not result.stderr.strip(),
                    f"man warns about {manual.name}: {result.stderr.strip()}")
    problems.expect(f"{binary} \\- " in gzip.decompress(manual.read_bytes()).decode(),
                    f"{manual.name} has no NAME line for {binary}")

    entry = changelog_entry(changelog)
    problems.expect(entry["Version"] == version,
                    f"the changelog's latest entry is version {entry['Version']!r}, not {version!r}")

    with open(prefix / "share/doc/chatcolor/copyright", encoding="utf-8") as file:
        copyright = Copyright(file, strict=True)
    files = copyright.find_files_paragraph("usr/bin/" + binary)
    problems.expect(files is not None and files.license.synopsis == LICENCE,
                    f"the copyright file does not give {LICENCE} for the program")
    problems.expect(LICENCE in [paragraph.license.synopsis
                                for paragraph in copyright.all_license_paragraphs()],
                    f"the copyright file has no {LICENCE} licence paragraph")
    return entry


def check_tree(prefix, app_id, binary, version, problems):
    """Checks the files under an installed prefix and how they refer to each other."""
    present = [problems.expect((prefix / relative).is_file(), f"missing: {relative}")
               for relative in expected_files(app_id, binary)]
    if not all(present):
        return None

    program = prefix / "bin" / binary
    problems.expect(os.access(program, os.X_OK), f"{program} is not executable")

    entry = read_desktop_entry(prefix / "share/applications" / f"{app_id}.desktop")
    for key in ("Name", "Name[ko]", "Comment", "Comment[ko]"):
        problems.expect(entry.get(key, "").strip(), f"the menu entry has no {key}")
    problems.expect(entry.get("Type") == "Application", "the menu entry is not an application")
    problems.expect("Utility" in entry.get("Categories", "").split(";"),
                    "the menu entry is not in the Utility category")
    exec_words = entry.get("Exec", "").split()
    problems.expect(exec_words and exec_words[0] == binary,
                    f"the menu entry starts {exec_words[:1]}, not the installed {binary}")
    icon = entry.get("Icon", "")
    problems.expect(icon == "chatcolor" and "/" not in icon,
                    f"the menu entry names the icon {icon!r}, not the installed theme icon")

    for size in ICON_SIZES:
        path = prefix / f"share/icons/hicolor/{size}x{size}/apps/chatcolor.png"
        problems.expect(png_size(path) == (size, size),
                        f"{path.name} in {size}x{size} is {png_size(path)}")
    svg = ElementTree.parse(prefix / "share/icons/hicolor/scalable/apps/chatcolor.svg")
    problems.expect(svg.getroot().tag == "{http://www.w3.org/2000/svg}svg",
                    "the scalable icon is not an SVG picture")

    metainfo = ElementTree.parse(prefix / "share/metainfo" / f"{app_id}.metainfo.xml").getroot()
    problems.expect(metainfo.findtext("id") == app_id, f"the description's id is not {app_id}")
    problems.expect(metainfo.findtext("launchable[@type='desktop-id']") == f"{app_id}.desktop",
                    "the description does not launch the installed menu entry")
    problems.expect(metainfo.findtext("provides/binary") == binary,
                    f"the description does not provide the binary {binary}")
    problems.expect(metainfo.findtext("project_license") == LICENCE,
                    f"the description gives the licence {metainfo.findtext('project_license')!r}")
    releases = [release.get("version") for release in metainfo.iterfind("releases/release")]
    problems.expect(releases[:1] == [version],
                    f"the description's latest release is {releases[:1]}, not {version}")

    for command in (["desktop-file-validate", str(prefix / "share/applications" / f"{app_id}.desktop")],
                    ["appstreamcli", "validate-tree", "--no-net", "--strict", str(prefix)]):
        result = subprocess.run(command, capture_output=True, text=True)
        output = (result.stdout + result.stderr).strip()
        problems.expect(result.returncode == 0 and not re.search(r"(error|warning|hint):", output),
                        f"{' '.join(command[:2])} on the installed tree: {output}")
    return check_documents(prefix, binary, version, problems)


def check_install(arguments, problems, work):
    prefix = pathlib.PurePosixPath(arguments.prefix)
    destdir = work / "root"
    environment = dict(os.environ, DESTDIR=str(destdir))
    run(["cmake", "--install", str(arguments.build_dir), "--prefix", str(prefix)], env=environment)
    installed = destdir / prefix.relative_to("/")
    check_tree(installed, arguments.app_id, arguments.binary, arguments.version, problems)


def parse_depends(depends):
    """Maps each package a Depends field names to the lowest version it allows (None: any)."""
    relations = {}
    for relation in depends.split(","):
        match = re.fullmatch(r"\s*([a-z0-9][a-z0-9+.-]*)(?::\w+)?\s*(?:\((?:>=|=)\s*([^)\s]+)\s*\))?\s*",
                             relation)
        if not match:
            raise ValueError(f"unexpected relation {relation!r} in {depends!r}")
        relations[match.group(1)] = match.group(2)
    return relations


def version_at_least(version, minimum):
    if minimum is None:
        return True
    if version is None:
        return False
    return subprocess.run(["dpkg", "--compare-versions", version, "ge", minimum]).returncode == 0


def linked_libraries(program, work):
    """The packages and versions dpkg-shlibdeps finds that the program links."""
    scratch = work / "shlibdeps"
    (scratch / "debian").mkdir(parents=True)
    (scratch / "debian" / "control").touch()
    output = run(["dpkg-shlibdeps", "-O", str(program)], cwd=scratch)
    return parse_depends(output.strip().split("=", 1)[1])


def build_deb(arguments, problems, work):
    for stale in arguments.out.glob("*.deb"):
        stale.unlink()
    run(["cpack", "-G", "DEB", "--config", str(arguments.build_dir / "CPackConfig.cmake"),
         "-B", str(arguments.out)])
    packages = sorted(arguments.out.glob("*.deb"))
    problems.expect(len(packages) == 1, f"cpack made {len(packages)} packages")


def check_deb(arguments, problems, work):
    packages = sorted(arguments.out.glob("*.deb"))
    if not problems.expect(len(packages) == 1, f"{arguments.out} holds {len(packages)} packages"):
        return
    package = str(packages[0])
    # The README builds the package in a folder of its own, configured without the tests.
    install_line = f"sudo apt install ./build/package/{packages[0].name}"
    problems.expect(install_line in arguments.readme.read_text(encoding="utf-8"),
                    f"the README does not say to install the package with: {install_line}")

    fields = {name: run(["dpkg-deb", "-f", package, name]).strip()
              for name in ("Package", "Version", "Architecture", "Section", "Maintainer",
                           "Description", "Depends", "Recommends")}
    architecture = run(["dpkg", "--print-architecture"]).strip()
    for name, expected in (("Package", "chatcolor"), ("Version", arguments.version),
                           ("Architecture", architecture), ("Section", "utils")):
        problems.expect(fields[name] == expected, f"{name} is {fields[name]!r}, not {expected!r}")
    problems.expect(fields["Maintainer"], "the package names no maintainer")
    description = fields["Description"].splitlines()
    problems.expect(len(description) > 1 and description[0].strip(),
                    "the package has no summary and long description")
    depends = parse_depends(fields["Depends"])
    missing = set(PACKAGE_DEPENDS) - set(depends)
    problems.expect(not missing, f"Depends lacks {sorted(missing)}: {fields['Depends']}")
    missing = set(PACKAGE_RECOMMENDS) - set(parse_depends(fields["Recommends"] or "libc6"))
    problems.expect(not missing, f"Recommends lacks {sorted(missing)}: {fields['Recommends']}")

    listing = {}
    for line in run(["dpkg-deb", "-c", package]).splitlines():
        mode, path = line.split()[0], line.split()[-1]
        listing[path] = mode
    for relative in expected_files(arguments.app_id, arguments.binary):
        problems.expect(f"./usr/{relative}" in listing, f"the package lacks /usr/{relative}")
    program_mode = listing.get(f"./usr/bin/{arguments.binary}", "")
    problems.expect(program_mode.startswith("-rwxr-xr-x"),
                    f"the program is packaged with mode {program_mode!r}")
    stray = [path for path, mode in listing.items()
             if not mode.startswith("d") and not path.startswith(("./usr/bin/", "./usr/share/"))]
    problems.expect(not stray, f"the package holds files outside /usr/bin and /usr/share: {stray}")

    run(["dpkg-deb", "-x", package, str(work / "root")])
    entry = check_tree(work / "root" / "usr", arguments.app_id, arguments.binary,
                       arguments.version, problems)
    problems.expect(entry is None or entry["Maintainer"] == fields["Maintainer"],
                    f"the changelog's latest entry is by {entry['Maintainer']!r}, "
                    f"the package's maintainer is {fields['Maintainer']!r}")

    for name, minimum in linked_libraries(work / "root/usr/bin" / arguments.binary, work).items():
        problems.expect(name in depends and version_at_least(depends[name], minimum),
                        f"the program links {name} (>= {minimum}) but Depends has "
                        f"{name + ' (>= ' + str(depends[name]) + ')' if name in depends else 'none of it'}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", type=pathlib.Path, required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--version", required=True)
    modes = parser.add_subparsers(dest="mode", required=True)
    modes.add_parser("install").add_argument("--prefix", required=True)
    modes.add_parser("build").add_argument("--out", type=pathlib.Path, required=True)
    deb = modes.add_parser("deb")
    deb.add_argument("--out", type=pathlib.Path, required=True)
    deb.add_argument("--readme", type=pathlib.Path, required=True)
    arguments = parser.parse_args()

    problems = Problems()
    with tempfile.TemporaryDirectory(prefix="chatcolor-packaging-") as work:
        try:
            {"install": check_install, "build": build_deb, "deb": check_deb}[arguments.mode](
                arguments, problems, pathlib.Path(work))
        except subprocess.CalledProcessError as error:
            problems.found.append(f"{' '.join(error.cmd)} failed: {error.stderr or error.stdout}")
    for problem in problems.found:
        print(f"FAIL: {problem}")
    if problems.found:
        return 1
    print(f"ok: {arguments.mode}: no problem found")
    return 0


if __name__ == "__main__":
    sys.exit(main())
