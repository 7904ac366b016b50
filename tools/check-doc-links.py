#!/usr/bin/env python3
"""Checks the links of README.md and of every page under docs/: each relative link names a
file or folder of the checkout, and each anchor (#...) a heading of the page it points at,
as GitHub makes a heading's anchor. Links to other sites are left alone (no network).

    tools/check-doc-links.py [checkout]    (the checkout's root; by default this script's)

Prints each broken link as file:line: link (why) and exits 1 when there is one."""

import re
import sys
from pathlib import Path

# [text](target) and ![alt](target), the target up to a space (a title may follow) or ")".
LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
HTML_LINK = re.compile(r"<(?:a|img)\s[^>]*?(?:href|src)=\"([^\"]+)\"", re.IGNORECASE)
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^\s*(```|~~~)")
INLINE_CODE = re.compile(r"`[^`]*`")


def prose_lines(text):
    """The lines outside fenced code, with inline code blanked, and their numbers."""
    fenced = False
    for number, line in enumerate(text.splitlines(), start=1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield number, INLINE_CODE.sub("", line)


def slug(heading):
    """GitHub's anchor for a heading: lower case, markup and punctuation dropped, spaces as
    hyphens."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)  # a link's text only
    text = text.replace("`", "").lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(page):
    found = set()
    seen = {}
    for _, line in prose_lines(page.read_text(encoding="utf-8")):
        match = HEADING.match(line)
        if not match:
            continue
        base = slug(match.group(2))
        count = seen.get(base, 0)
        seen[base] = count + 1
        found.add(base if count == 0 else f"{base}-{count}")
    for match in re.finditer(r"<a\s+(?:name|id)=\"([^\"]+)\"", page.read_text(encoding="utf-8")):
        found.add(match.group(1))
    return found


def check(root):
    pages = [root / "README.md"] + sorted((root / "docs").rglob("*.md"))
    problems = []
    cache = {}
    for page in pages:
        if not page.is_file():
            problems.append(f"{page.relative_to(root)}: missing")
            continue
        for number, line in prose_lines(page.read_text(encoding="utf-8")):
            for match in list(LINK.finditer(line)) + list(HTML_LINK.finditer(line)):
                target = match.group(1)
                if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.IGNORECASE):
                    continue  # another site, or mailto:
                path, _, anchor = target.partition("#")
                where = f"{page.relative_to(root)}:{number}: {target}"
                resolved = (page.parent / path).resolve() if path else page
                if path.startswith("/"):
                    problems.append(f"{where} (an absolute path; links are relative)")
                    continue
                if not resolved.exists():
                    problems.append(f"{where} (no such file)")
                    continue
                try:
                    resolved.relative_to(root.resolve())
                except ValueError:
                    problems.append(f"{where} (outside the checkout)")
                    continue
                if not anchor:
                    continue
                if resolved.suffix != ".md" or not resolved.is_file():
                    problems.append(f"{where} (an anchor into a file that is not a page)")
                    continue
                if resolved not in cache:
                    cache[resolved] = anchors(resolved)
                if anchor not in cache[resolved]:
                    problems.append(f"{where} (no heading with that anchor)")
    return pages, problems


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    pages, problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} broken links in {len(pages)} pages", file=sys.stderr)
        return 1
    print(f"Links: every relative link and anchor of {len(pages)} pages resolves.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
