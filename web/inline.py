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


def script(m):
    code = (site / m.group(1)).read_text(encoding="utf-8")
    # A closing tag inside the code would end the element early.
    code = code.replace("</script", "<\\/script")
    head = ""
    if m.group(2):  # the page's own script loads the engine: here it comes inline before it, inert
        # until the page runs it (host/web/worker.js), on its thread or in a worker
        head = ('<script type="text/x-engine">\n' + engine.read_text(encoding="utf-8").replace("</script", "<\\/script")
                + "\n</script>\n")
    return head + "<script>\n" + code + "\n</script>"


html = re.sub(r'<link rel="stylesheet" href="([^"]+)">', style, html)
html = re.sub(r'<script src="([^"]+)"(?: (data-engine)="[^"]+")?></script>', script, html)
out.write_text(html, encoding="utf-8")
