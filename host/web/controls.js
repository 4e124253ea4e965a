// What both pages show beyond the drawing, built from the program's help
// table (host::input::HelpRow, exported by its engine):
//   touchScreen    whether the page speaks in touch words
//   createHelp     the help overlay: every key and gesture, a modal dialog
//   createToolbar  a button for each labelled row, sending its named command
//   fadeToolbar    the toolbar goes after a while without input, and comes back
//   shareLink      the system's share sheet, or the link copied
"use strict";

function touchScreen() {
    return navigator.maxTouchPoints > 0 || (window.matchMedia && matchMedia("(any-pointer: coarse)").matches);
}

// A button's id from its caption: "Save PNG" is save-png.
function controlId(label) {
    return label.toLowerCase().replace(/[^a-z0-9]+/g, "-").replace(/^-|-$/g, "");
}

// dialog: an element holding #help-close and #help-table; rows as the engine
// exports them. open() moves the focus in, close() gives it back to where it
// was; Tab stays inside while it is open.
function createHelp(dialog, rows) {
    const table = dialog.querySelector("#help-table");
    const closeButton = dialog.querySelector("#help-close");
    const touch = touchScreen();
    const head = document.createElement("tr");
    for (const t of ["what", "keys", touch ? "touch" : "mouse"]) {
        const th = document.createElement("th");
        th.scope = "col";
        th.textContent = t;
        head.appendChild(th);
    }
    const body = document.createElement("tbody");
    for (const r of rows) {
        const tr = document.createElement("tr");
        const ways = [touch ? r.touch : r.mouse, r.label ? `the ${r.label} button` : ""].filter((w) => w).join(", or ");
        for (const t of [r.what, r.keys, ways]) {
            const td = document.createElement("td");
            td.textContent = t;
            tr.appendChild(td);
        }
        body.appendChild(tr);
    }
    const thead = document.createElement("thead");
    thead.appendChild(head);
    table.append(thead, body);

    let back = null;
    const help = {
        get shown() { return !dialog.hidden; },
        open() {
            if (!dialog.hidden) return;
            back = document.activeElement;
            dialog.hidden = false;
            closeButton.focus();
        },
        // Whether it was open.
        close() {
            if (dialog.hidden) return false;
            dialog.hidden = true;
            if (back && back !== document.body && document.contains(back)) back.focus();
            else document.activeElement.blur();
            back = null;
            return true;
        },
    };
    closeButton.addEventListener("click", () => help.close());
    dialog.addEventListener("keydown", (e) => {
        if (e.key !== "Tab") return;
        const stops = [closeButton, dialog.querySelector("#help-scroll")];
        const at = stops.indexOf(document.activeElement);
        e.preventDefault();
        stops[(at + (e.shiftKey ? stops.length - 1 : 1)) % stops.length].focus();
    });
    return help;
}

// A button in the toolbar for every row with a label, in the table's order;
// send(command) runs the named command. Returns the buttons by command.
function createToolbar(toolbar, rows, send) {
    const buttons = {};
    for (const r of rows) {
        if (!r.label) continue;
        const button = document.createElement("button");
        Object.assign(button, { type: "button", id: controlId(r.label), textContent: r.label });
        button.title = r.what + (r.keys ? ` (${r.keys})` : "");
        button.addEventListener("click", () => send(r.command));
        toolbar.appendChild(button);
        buttons[r.command] = button;
    }
    return buttons;
}

// The toolbar fades after three seconds without input while fades() says so
// (full screen, pictures running), never while it has the focus; any pointer
// movement, tap or key brings it back.
function fadeToolbar(toolbar, fades) {
    let timer = null;
    const show = () => {
        toolbar.classList.remove("faded");
        clearTimeout(timer);
        timer = setTimeout(() => {
            if (fades() && !toolbar.contains(document.activeElement)) toolbar.classList.add("faded");
        }, 3000);
    };
    for (const type of ["pointermove", "pointerdown", "keydown", "touchstart"])
        window.addEventListener(type, show, { capture: true, passive: true });
    document.addEventListener("fullscreenchange", show);
    toolbar.addEventListener("focusin", show);
    show();
    return show;
}

// The link by the system's share sheet where the browser has one, else
// copied; say(text, sticky) tells what happened.
async function shareLink(url, title, say) {
    if (navigator.share) {
        try {
            await navigator.share({ title, url });
            return;
        } catch (e) {
            if (e.name === "AbortError") return;  // the user closed the sheet
        }
    }
    try {
        await navigator.clipboard.writeText(url);
        say("copied the link: " + url);
    } catch (e) {
        say(url, true);
    }
}
