#!/usr/bin/env python3
"""Makes a page self-contained: its style sheet and scripts inlined, and the
engine (built with its WebAssembly inlined) after them, so that it opens from
a file with no server."""
import re
import sys
from pathlib import Path

page, site, engine, out = (Path(a) for a in sys.argv[1:5])
html = page.read_text(encoding="utf-8")


def style(m):
    return "<style>\n" + (site / m.group(1)).read_text(encoding="utf-8") + "</style>"


def inline(code):
    # A closing tag inside the code would end the element early.
    return "<script>\n" + code.replace("</script", "<\\/script") + "\n</script>"


def script(m):
    code = inline((site / m.group(1)).read_text(encoding="utf-8"))
    if m.group(2) == "data-engine":  # the page's own script loads the engine: here it follows inline
        return code + "\n" + inline(engine.read_text(encoding="utf-8"))
    if m.group(2) == "data-muxer":  # the recorder loads its muxer when it starts: here it comes first
        return inline((site / m.group(3)).read_text(encoding="utf-8")) + "\n" + code
    return code


# What only the served site has (manifest, icons, previews, the offline
# worker) would be requests for files that are not there.
html = re.sub(r'<!-- site:.*?<!-- /site -->\n', '<link rel="icon" href="data:,">\n', html, flags=re.S)
html = re.sub(r'<link rel="stylesheet" href="([^"]+)">', style, html)
html = re.sub(r'<script src="([^"]+)"(?: (data-engine|data-muxer)="([^"]+)")?></script>', script, html)
out.write_text(html, encoding="utf-8")
