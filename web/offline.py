#!/usr/bin/env python3
"""Writes the site's service worker: the template with the list of the site's
files (the self-contained copies left out: they open from files) and a
version made from their contents."""
import hashlib
import json
import sys
from pathlib import Path

template, site, out = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
files = sorted(p for p in site.rglob("*")
               if p.is_file() and p != out and p.relative_to(site).parts[0] != "standalone")
digest = hashlib.sha256()
for p in files:
    digest.update(str(p.relative_to(site)).encode())
    digest.update(p.read_bytes())
names = ["./"] + [p.relative_to(site).as_posix() for p in files]
text = template.read_text(encoding="utf-8")
text = text.replace("@VERSION@", "site-" + digest.hexdigest()[:16]).replace("@FILES@", json.dumps(names))
if not out.exists() or out.read_text(encoding="utf-8") != text:
    out.write_text(text, encoding="utf-8")
