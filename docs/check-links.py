#!/usr/bin/env python3
"""Checks the links of Markdown files offline: every relative link and picture points at a file
that exists, and every #anchor (in the same file or another) at a heading there, with the anchors
GitHub makes of headings (lower case, punctuation dropped, spaces as hyphens).

usage: check-links.py FILE.md...   (exit status 1 and a line per broken link)
"""
import os
import re
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")


def anchors_of(path):
    found, in_code = set(), False
    for line in open(path, encoding="utf-8"):
        if line.startswith("```"):
            in_code = not in_code
        if in_code or not line.startswith("#"):
            continue
        title = line.lstrip("#").strip().lower()
        slug = re.sub(r"[^\w\- ]", "", title).replace(" ", "-")
        found.add(slug)
    return found


def main():
    broken = []
    for path in sys.argv[1:]:
        folder = os.path.dirname(path)
        text = open(path, encoding="utf-8").read()
        text = re.sub(r"```.*?```", "", text, flags=re.S)
        for target in LINK.findall(text):
            if re.match(r"^[a-z]+:", target):
                continue  # http:, mailto: and the like are not checked offline
            file_part, _, anchor = target.partition("#")
            target_path = os.path.normpath(os.path.join(folder, file_part)) if file_part else path
            if not os.path.exists(target_path):
                broken.append("%s: %s: no such file" % (path, target))
            elif anchor and target_path.endswith(".md") and anchor not in anchors_of(target_path):
                broken.append("%s: %s: no such heading" % (path, target))
    for line in broken:
        print(line)
    checked = len(sys.argv) - 1
    print("links: %d file(s), %d broken" % (checked, len(broken)))
    return 1 if broken else 0


sys.exit(main())
