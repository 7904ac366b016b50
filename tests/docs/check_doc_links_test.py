#!/usr/bin/env python3
"""The link check on a small checkout of its own (links/): it reports exactly the broken
links there, and none of the good ones, code or links to other sites."""

import runpy
import sys
from pathlib import Path

here = Path(__file__).resolve().parent
check = runpy.run_path(str(here.parent.parent / "tools" / "check-doc-links.py"))["check"]

_, problems = check(here / "links")
expected = [
    "README.md:3: docs/picture.png (no such file)",
    "README.md:5: docs/guide/index.md#a-third-part (no heading with that anchor)",
    "docs/guide/index.md:5: ../../../outside.md (no such file)",
    "docs/guide/index.md:7: /etc/passwd (an absolute path; links are relative)",
]
if problems != expected:
    print("reported:", *problems, sep="\n  ")
    print("expected:", *expected, sep="\n  ")
    sys.exit(1)
print(f"the link check reports the {len(expected)} broken links of its fixture, and only them")
