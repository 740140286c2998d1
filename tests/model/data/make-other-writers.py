#!/usr/bin/env python3
# Rewrites planning-jsonwriter.json the way other JSON writers do; run from this
# folder. The outputs are committed, so the tests need no Python.
import json

with open("planning-jsonwriter.json", encoding="utf-8") as f:
    planning = json.load(f)

# Python's defaults: every non-ASCII character escaped (astral ones as surrogate
# pairs), ", " and ": " between members.
with open("planning-python-ascii.json", "w", encoding="utf-8") as f:
    json.dump(planning, f)

# Raw UTF-8, indented, members sorted.
with open("planning-python-utf8.json", "w", encoding="utf-8") as f:
    json.dump(planning, f, ensure_ascii=False, indent=2, sort_keys=True)
    f.write("\n")

# Compact, and "/" escaped as "\/" the way some writers do ("/" occurs only
# inside strings, the Base64 ones included).
text = json.dumps(planning, separators=(",", ":"))
with open("planning-escaped-slash.json", "w", encoding="utf-8") as f:
    f.write(text.replace("/", "\\/"))
