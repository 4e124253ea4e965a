#!/usr/bin/env python3
"""Makes a page self-contained: its style sheet and scripts inlined, and the
engine (built with its WebAssembly inlined) among them, so that it opens from
a file with no server."""
import re
import sys
from pathlib import Path

page, site, engine, out = (Path(a) for a in sys.argv[1:5])
html = page.read_text(encoding="utf-8")


def style(m):
    return "<style>\n" + (site / m.group(1)).read_text(encoding="utf-8") + "</style>"


def inline(code, attributes=""):
    # A closing tag inside the code would end the element early.
    return "<script" + attributes + ">\n" + code.replace("</script", "<\\/script") + "\n</script>"


def script(m):
    worker = " data-worker" if m.group(2) else ""  # the engine's worker runs it too (host/web/worker.js)
    code = inline((site / m.group(1)).read_text(encoding="utf-8"), worker)
    if m.group(3) == "data-engine":
        # The page's own script runs the engine, on its thread or in a worker:
        # here it lies before it inline, inert until then.
        return inline(engine.read_text(encoding="utf-8"), ' type="text/x-engine"') + "\n" + code
    if m.group(3) == "data-muxer":  # the recorder loads its muxer when it starts: here it comes first
        # data-muxer-text: the engine's worker, which records, takes its text
        return inline((site / m.group(4)).read_text(encoding="utf-8"), " data-muxer-text") + "\n" + code
    return code


# What only the served site has (manifest, icons, previews, the offline
# worker) would be requests for files that are not there.
html = re.sub(r'<!-- site:.*?<!-- /site -->\n', '<link rel="icon" href="data:,">\n', html, flags=re.S)
html = re.sub(r'<link rel="stylesheet" href="([^"]+)">', style, html)
html = re.sub(r'<script src="([^"]+)"( data-worker)?(?: (data-engine|data-muxer)="([^"]+)")?></script>', script, html)
out.write_text(html, encoding="utf-8")
