// Where Zembrano's panel goes. On a landscape page with room for both it
// stands right of the drawing, as in the window; otherwise (a tablet held
// upright, a phone) it lies below the drawing, which keeps the page's full
// width. The font scale makes the panel's text larger only as far as the
// panel still fits the page whole, in as many columns as it needs: no
// control off screen, and the drawing, at least half the page, never covered.
"use strict";

// One column of the panel at text scale 1, in CSS pixels.
const PANEL_COLUMN = 176;

// body's classes panel-side / panel-below and its --panel-* properties say
// where the panel is; returns the text scale the panel was given.
function placePanel(body, panel, scale) {
    const width = document.documentElement.clientWidth, height = document.documentElement.clientHeight;
    const set = (side, k, extent, columns) => {
        body.classList.toggle("panel-side", side);
        body.style.setProperty("--panel-columns", columns);
        body.classList.toggle("panel-below", !side);
        body.style.setProperty("--panel-scale", k);
        body.style.setProperty("--panel-width", side ? extent + "px" : "100%");
        body.style.setProperty("--panel-height", side ? "100%" : extent + "px");
    };
    // The columns a side panel needs: its columns flow right until the text
    // has room; the height a panel below needs in the columns the width holds.
    const side = (k) => {
        const column = PANEL_COLUMN * k;
        set(true, k, column, 1);
        const columns = Math.ceil(panel.scrollWidth / column - 0.01);
        return panel.scrollHeight <= height + 1 && width - columns * column >= width / 2 ? columns : -1;
    };
    const below = (k) => {
        const columns = Math.max(1, Math.floor(width / (PANEL_COLUMN * k)));
        set(false, k, 0, columns);
        body.style.setProperty("--panel-height", "auto");
        return Math.ceil(panel.getBoundingClientRect().height) <= height / 2 ? columns : -1;
    };
    const landscape = width > height;
    for (let k = scale; k >= 1 - 1e-9; k = k > 1 && k * 0.9 < 1 ? 1 : k * 0.9) {
        const columns = landscape ? side(k) : below(k);
        if (columns > 0) {
            if (landscape) set(true, k, columns * PANEL_COLUMN * k, columns);
            else set(false, k, Math.ceil(panel.getBoundingClientRect().height), columns);
            return k;
        }
    }
    // A page too small for the whole panel at its smallest text: the panel
    // keeps its place and scrolls.
    if (landscape) set(true, 1, PANEL_COLUMN, 1);
    else set(false, 1, Math.floor(height / 2), Math.max(1, Math.floor(width / PANEL_COLUMN)));
    return 1;
}
