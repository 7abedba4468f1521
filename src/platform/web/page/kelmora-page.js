// The page's side of the browser backend: what the C++ backend (src/platform/web)
// asks of the browser, and the browser's events queued for its message loop.
//   start-up · event queue and waiting · window and canvas · painting · fonts and
//   pictures · menu bar · keys and mouse · boxes · sound · lock · records · ended page
// Implements: the canvas (the retained picture, at the device's pixel ratio), CP932
// texts through TextDecoder('shift_jis'), the HTML menu bar and message boxes,
// WebAudio's beep, the Web Lock, the records in IndexedDB (emscripten's IDBFS), and
// the page shown once the game has ended.
// Cannot: ask before the tab closes (the browser's own question stands in), turn an
// input method off (the page takes raw keys: no text field ever has the focus), or
// take the lock in a page served over plain HTTP from another host than localhost
// (browsers keep Web Locks for secure pages; the game then runs unguarded).
// Depends on: a browser with canvas 2D, FontFace, <dialog>, TextDecoder's
// shift_jis, and the emscripten module kelmora-typing.js loaded after this script.
"use strict";

const kelmoraPage = (() => {
    // The core's message codes, and the backend's own page events (web_internal.h).
    const MsgClose = 4, MsgChar = 5, MsgLButtonDown = 6, MsgRButtonDown = 7, MsgCommand = 8;
    const PageOpenDropDown = 1000, PageVisibility = 1001, PageResized = 1002;
    const AnswerOk = 1, AnswerYes = 6, AnswerNo = 7;

    const decoder = new TextDecoder("shift_jis");
    const queue = [];
    let waker = null;
    let running = false; // the game runs: from the window's creation to the end
    let over = false;
    const $ = (id) => document.getElementById(id);

    // ---- Start-up: the records, the fonts and the pictures, before main runs ----
    const pictureNames = ["TOP", "GAME", "HISCORE"];
    const pictures = new Map(); // name -> {id, width, height, image}
    const pictureById = [null];
    let recordsLoadError = "";

    async function loadFont(family, file) {
        try {
            const face = new FontFace(family, `url(fonts/${file})`);
            document.fonts.add(await face.load());
        } catch (error) {
            console.warn(`kelmora-typing: font ${file} not loaded (${error}); using the browser's`);
        }
    }

    async function loadPicture(name) {
        try {
            const response = await fetch(`pictures/${name.toLowerCase()}.png`);
            if (!response.ok) throw new Error(`HTTP ${response.status}`);
            const image = await createImageBitmap(await response.blob(), {
                colorSpaceConversion: "none",
                premultiplyAlpha: "none",
            });
            const picture = { id: pictureById.length, width: image.width, height: image.height, image };
            pictureById.push(picture);
            pictures.set(name, picture);
        } catch (error) {
            console.warn(`kelmora-typing: picture ${name} not loaded (${error}); it shows black`);
        }
    }

    function loadRecords() {
        FS.mkdir("/records");
        FS.mount(IDBFS, {}, "/records");
        return new Promise((resolve) =>
            FS.syncfs(true, (error) => {
                if (error) {
                    recordsLoadError = String(error.message || error);
                    console.error(`kelmora-typing: records not loaded: ${recordsLoadError}`);
                }
                resolve();
            }),
        );
    }

    function start() {
        addRunDependency("kelmora-start");
        Promise.all([
            loadRecords(),
            loadFont("KelmoraGothic", "kelmora-gothic.woff"),
            loadFont("KelmoraMincho", "kelmora-mincho.woff"),
            ...pictureNames.map(loadPicture),
        ]).then(() => removeRunDependency("kelmora-start"));
    }

    // ---- The event queue, waiting and yielding ----
    function post(message, wParam, lParam) {
        queue.push([message, wParam | 0, lParam | 0]);
        wake();
    }
    function wake() {
        const resume = waker;
        waker = null;
        if (resume) resume();
    }
    function nextEvent() {
        return queue.length ? queue.shift() : null;
    }
    // Resolves at the next input (or box answer), or after ms.
    function wait(ms) {
        return new Promise((resolve) => {
            if (queue.length) return resolve();
            const timer = setTimeout(() => {
                waker = null;
                resolve();
            }, Math.min(ms, 0x7fffffff));
            waker = () => {
                clearTimeout(timer);
                resolve();
            };
        });
    }
    // A turn for the page: a message task, which (unlike a chained setTimeout) is not
    // held back to 4 ms, and between which the browser draws and takes input.
    const channel = new MessageChannel();
    let turnDone = null;
    channel.port1.onmessage = () => {
        const done = turnDone;
        turnDone = null;
        if (done) done();
    };
    function yieldTurn() {
        return new Promise((resolve) => {
            turnDone = resolve;
            channel.port2.postMessage(0);
        });
    }

    // ---- The window and its canvas ----
    let canvas = null, ctx = null, ratio = 1, clientWidth = 0, clientHeight = 0;

    function setUpCanvas() {
        ratio = window.devicePixelRatio || 1;
        canvas.style.width = `${clientWidth}px`;
        canvas.style.height = `${clientHeight}px`;
        canvas.width = Math.round(clientWidth * ratio);
        canvas.height = Math.round(clientHeight * ratio);
        ctx = canvas.getContext("2d", { alpha: false });
        ctx.setTransform(canvas.width / clientWidth, 0, 0, canvas.height / clientHeight, 0, 0);
        ctx.imageSmoothingEnabled = false; // the pictures' pixels stay square when scaled
        ctx.fillStyle = "#000";
        ctx.fillRect(0, 0, clientWidth, clientHeight);
        // Moved to a screen of another density, or zoomed: a sharp canvas again, repainted.
        matchMedia(`(resolution: ${ratio}dppx)`).addEventListener(
            "change",
            () => {
                setUpCanvas();
                post(PageResized, 0, 0);
            },
            { once: true },
        );
    }

    function createWindow(title, width, height) {
        document.title = title;
        $("caption-text").textContent = title;
        canvas = $("client");
        clientWidth = width;
        clientHeight = height;
        setUpCanvas();
        running = true;
    }
    function showWindow() {
        $("loading").hidden = true;
        $("frame").hidden = false;
        canvas.focus();
    }
    function destroyWindow() {
        closeMenu();
        $("frame").hidden = true;
        running = false;
    }

    // ---- Painting: layout pixels, clipped to the paint's rectangles ----
    const css = (c) => `rgb(${c & 255},${(c >> 8) & 255},${(c >> 16) & 255})`;

    function beginPaint(rects, erase) {
        ctx.save();
        ctx.beginPath();
        for (let i = 0; i < rects.length; i += 4)
            ctx.rect(rects[i], rects[i + 1], rects[i + 2] - rects[i], rects[i + 3] - rects[i + 1]);
        ctx.clip();
        if (erase) {
            ctx.fillStyle = "#000";
            for (let i = 0; i < rects.length; i += 4)
                ctx.fillRect(rects[i], rects[i + 1], rects[i + 2] - rects[i], rects[i + 3] - rects[i + 1]);
        }
    }
    function endPaint() {
        ctx.restore();
    }
    function fill(x, y, width, height, colour) {
        ctx.fillStyle = css(colour);
        ctx.fillRect(x, y, width, height);
    }
    function copy(id, srcX, srcY, width, height, x, y) {
        const picture = pictureById[id];
        if (picture) ctx.drawImage(picture.image, srcX, srcY, width, height, x, y, width, height);
    }
    // Horizontal and vertical lines as filled rows or columns; others pixel by pixel,
    // all up to the pixel before the end point, as Windows draws them.
    function line(x0, y0, x1, y1, colour) {
        ctx.fillStyle = css(colour);
        if (y0 === y1) return ctx.fillRect(Math.min(x0, x1 + 1), y0, Math.abs(x1 - x0), 1);
        if (x0 === x1) return ctx.fillRect(x0, Math.min(y0, y1 + 1), 1, Math.abs(y1 - y0));
        const steps = Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0));
        for (let i = 0; i < steps; ++i)
            ctx.fillRect(x0 + Math.round(((x1 - x0) * i) / steps), y0 + Math.round(((y1 - y0) * i) / steps), 1, 1);
    }
    // Top-aligned lines, one per '\n', left or centred in the rectangle; the cell
    // height is the line step. An opaque mode fills behind in white (Windows' default).
    function text(string, fontId, colour, left, top, right, bottom, flags, opaque) {
        const font = fonts[fontId] || defaultFont();
        ctx.save();
        ctx.beginPath();
        ctx.rect(left, top, right - left, bottom - top);
        ctx.clip();
        ctx.font = font.css;
        ctx.textBaseline = "alphabetic";
        let y = top;
        for (const part of string.split("\n")) {
            const width = Math.round(ctx.measureText(part).width * font.scaleX);
            const x = flags & 1 ? Math.trunc((left + right - width) / 2) : left;
            if (opaque) fill(x, y, width, font.step, 0xffffff);
            ctx.fillStyle = css(colour);
            ctx.save();
            ctx.translate(x, 0);
            ctx.scale(font.scaleX, 1); // an asked-for average width
            ctx.fillText(part, 0, y + font.ascent);
            ctx.restore();
            y += font.step;
        }
        ctx.restore();
    }

    // ---- Fonts: the cell height asked for, as Windows takes a positive height ----
    const fonts = [null];
    let fallbackFont = null;
    const familyList = (family) => `"${family}", "IPAGothic", "MS Gothic", sans-serif`;

    function makeFont(family, weight, size, width) {
        const probe = document.createElement("canvas").getContext("2d");
        probe.font = `${weight} ${size}px ${familyList(family)}`;
        const metrics = probe.measureText("あ");
        const ascent = Math.round(metrics.fontBoundingBoxAscent);
        const descent = Math.round(metrics.fontBoundingBoxDescent);
        const natural = probe.measureText("x").width; // a half-width glyph: Windows' average
        return { css: probe.font, ascent, step: ascent + descent, scaleX: width > 0 && natural > 0 ? width / natural : 1 };
    }
    function createFont(height, width, weight, face) {
        const family = /明朝|Mincho/i.test(face) ? "KelmoraMincho" : "KelmoraGothic";
        const bold = weight >= 600 ? "bold" : "normal"; // as Windows emboldens
        let font = makeFont(family, bold, Math.abs(height) || 16, width);
        // The largest pixel size whose cell (ascent + descent) is no taller than asked.
        for (let size = height; height > 0 && size > 1; --size) {
            font = makeFont(family, bold, size, width);
            if (font.step <= height) break;
        }
        fonts.push(font);
        return fonts.length - 1;
    }
    function defaultFont() {
        if (!fallbackFont) fallbackFont = makeFont("KelmoraGothic", "normal", 16, 0);
        return fallbackFont;
    }
    function picture(name) {
        return pictures.get(name) || null;
    }

    // ---- The menu bar, from the core's table: '&' marks the mnemonic letter ----
    const dropDowns = []; // {button, list, items: [{element, command, key}]}
    const barCommands = []; // {element, command, key}
    const items = new Map(); // command -> [elements]
    let currentDropDown = null;
    let openPosition = -1, highlighted = -1;

    function labelled(element, text) {
        let key = "";
        for (let i = 0; i < text.length; ++i) {
            if (text[i] === "&" && i + 1 < text.length) {
                ++i;
                if (text[i] !== "&" && !key) {
                    key = text[i].toUpperCase();
                    const letter = document.createElement("u");
                    letter.textContent = text[i];
                    element.append(letter);
                    continue;
                }
            }
            element.append(text[i]);
        }
        return key;
    }
    function menuAdd(kind, text, command) {
        const bar = $("menubar");
        if (kind === 0 || kind === 3) {
            const button = document.createElement("button");
            button.className = "bar-entry";
            button.tabIndex = -1;
            const key = labelled(button, text);
            bar.append(button);
            if (kind === 3) {
                barCommands.push({ element: button, command, key });
                button.addEventListener("click", () => choose(command));
                currentDropDown = null;
                return;
            }
            const position = dropDowns.length;
            const list = document.createElement("div");
            list.className = "drop-down";
            list.hidden = true;
            button.append(list);
            currentDropDown = { button, list, items: [], key };
            dropDowns.push(currentDropDown);
            button.addEventListener("mousedown", (event) => {
                if (event.target.closest(".drop-down")) return;
                event.preventDefault();
                if (openPosition === position) closeMenu();
                else if (!overlay()) post(PageOpenDropDown, position, 0);
            });
            button.addEventListener("mouseenter", () => {
                if (openPosition >= 0 && openPosition !== position) post(PageOpenDropDown, position, 0);
            });
            return;
        }
        if (!currentDropDown) return;
        const element = document.createElement("div");
        if (kind === 2) {
            element.className = "separator";
            currentDropDown.list.append(element);
            return;
        }
        element.className = "item";
        const entry = { element, command, key: labelled(element, text) };
        const owner = currentDropDown;
        owner.items.push(entry);
        owner.list.append(element);
        if (!items.has(command)) items.set(command, []);
        items.get(command).push(element);
        element.addEventListener("mouseup", (event) => {
            event.stopPropagation();
            if (!element.classList.contains("grayed")) choose(command);
        });
        element.addEventListener("mouseenter", () => highlight(owner.items.indexOf(entry)));
    }
    function enableItem(command, enabled) {
        for (const element of items.get(command) || []) element.classList.toggle("grayed", !enabled);
    }
    function openDropDown(position) {
        closeMenu();
        const dropDown = dropDowns[position];
        if (!dropDown || overlay()) return;
        openPosition = position;
        dropDown.button.classList.add("open");
        dropDown.list.hidden = false;
        highlight(keyboardOpened ? 0 : -1);
        keyboardOpened = false;
    }
    function closeMenu() {
        if (openPosition < 0) return;
        const dropDown = dropDowns[openPosition];
        dropDown.button.classList.remove("open");
        dropDown.list.hidden = true;
        highlight(-1);
        openPosition = -1;
    }
    function highlight(index) {
        const dropDown = dropDowns[openPosition];
        if (!dropDown) return;
        dropDown.items.forEach((item, i) => item.element.classList.toggle("highlighted", i === index));
        highlighted = index;
    }
    function choose(command) {
        closeMenu();
        post(MsgCommand, command, 0);
    }
    let keyboardOpened = false;
    // Keys while a drop-down is open: its mnemonics, arrows, Return, Esc.
    function menuKey(event) {
        const dropDown = dropDowns[openPosition];
        const count = dropDown.items.length;
        const key = event.key.length === 1 ? event.key.toUpperCase() : event.key;
        if (key === "Escape") return closeMenu();
        if (key === "ArrowDown" || key === "ArrowUp")
            return highlight((highlighted + (key === "ArrowDown" ? 1 : count - 1) + (highlighted < 0 && key === "ArrowUp" ? 1 : 0)) % count);
        if (key === "ArrowLeft" || key === "ArrowRight") {
            keyboardOpened = true;
            const step = key === "ArrowRight" ? 1 : dropDowns.length - 1;
            return post(PageOpenDropDown, (openPosition + step) % dropDowns.length, 0);
        }
        const item = key === "Enter" ? dropDown.items[highlighted] : dropDown.items.find((i) => i.key === key);
        if (item && !item.element.classList.contains("grayed")) choose(item.command);
    }
    // Alt+letter: a drop-down opens, or a command on the bar is chosen.
    function altKey(event) {
        const key = event.key.length === 1 ? event.key.toUpperCase() : "";
        const command = barCommands.find((entry) => entry.key === key);
        if (command) return choose(command.command);
        const position = dropDowns.findIndex((entry) => entry.key === key);
        if (position >= 0) {
            keyboardOpened = true;
            post(PageOpenDropDown, position, 0);
        }
    }

    // ---- Keys and the mouse: what Windows' WM_CHAR and button messages give ----
    let cp932 = null; // character -> its CP932 bytes, made at the first non-ASCII key
    function cp932Bytes(character) {
        if (!cp932) {
            cp932 = new Map();
            for (let b = 0xa1; b <= 0xdf; ++b) cp932.set(decoder.decode(new Uint8Array([b])), [b]);
            // NEC's selection of IBM's characters (rows ED, EE) only where IBM's own row has none.
            for (const late of [false, true])
                for (let lead = 0x81; lead <= 0xfc; ++lead) {
                    if ((lead > 0x9f && lead < 0xe0) || (lead === 0xed || lead === 0xee) !== late) continue;
                    for (let trail = 0x40; trail <= 0xfc; ++trail) {
                        if (trail === 0x7f) continue;
                        const c = decoder.decode(new Uint8Array([lead, trail]));
                        if (c.length === 1 && c !== "\ufffd" && !cp932.has(c)) cp932.set(c, [lead, trail]);
                    }
                }
        }
        return cp932.get(character) || [];
    }
    function charCodes(event) {
        if (event.isComposing || event.keyCode === 229) return [];
        switch (event.key) {
            case "Enter": return [13];
            case "Escape": return [27];
            case "Backspace": return [8];
            case "Tab": return [9];
            default: break;
        }
        const key = event.key;
        if (event.ctrlKey) {
            if (/^[a-z]$/i.test(key)) return [key.toUpperCase().charCodeAt(0) - 64];
            return key === "[" ? [27] : [];
        }
        if ([...key].length !== 1) return []; // a named key: Delete, arrows, F1...
        const code = key.codePointAt(0);
        if (code < 0x80) return code === 127 ? [] : [code];
        return cp932Bytes(key);
    }
    const overlay = () => boxes.size > 0 || over;

    function onKeyDown(event) {
        if (overlay() || !running) return; // a box takes its own keys
        unlockAudio();
        if (openPosition >= 0) {
            event.preventDefault();
            return menuKey(event);
        }
        if (event.altKey) {
            if (event.key !== "Alt") event.preventDefault();
            return altKey(event);
        }
        const codes = charCodes(event);
        if (!event.ctrlKey && !event.metaKey && (codes.length || event.key === "Tab")) event.preventDefault();
        const flags = 1 | (event.repeat ? 1 << 30 : 0);
        for (const code of codes) post(MsgChar, code, flags);
    }
    function onMouseDown(event) {
        unlockAudio();
        canvas.focus();
        if (openPosition >= 0) return closeMenu(); // the click only closes the menu
        if (overlay() || event.button === 1) return;
        const x = Math.floor(event.offsetX), y = Math.floor(event.offsetY);
        const buttons = event.buttons;
        const keys = (buttons & 1 ? 1 : 0) | (buttons & 2 ? 2 : 0) | (buttons & 4 ? 0x10 : 0) |
            (event.shiftKey ? 4 : 0) | (event.ctrlKey ? 8 : 0);
        post(event.button === 2 ? MsgRButtonDown : MsgLButtonDown, keys, ((y & 0xffff) << 16) | (x & 0xffff));
    }

    // ---- Message boxes: a modal <dialog>, answered by its buttons, Return or Esc ----
    const boxes = new Map(); // id -> {dialog, answer}
    let nextBox = 1;
    function openBox(message, caption, style) {
        const yesNo = (style & 0x0f) === 4;
        const id = nextBox++;
        const box = { dialog: document.createElement("dialog"), answer: 0 };
        const answer = (value) => {
            box.answer = value;
            wake();
        };
        box.dialog.className = "box";
        const icon = { 0x30: "warning", 0x20: "question", 0x40: "information" }[style & 0xf0] || "";
        box.dialog.innerHTML = `<div class="box-caption"></div><div class="box-body"><div class="box-icon ${icon}"></div><div class="box-text"></div></div><div class="box-buttons"></div>`;
        box.dialog.querySelector(".box-caption").textContent = caption;
        box.dialog.querySelector(".box-text").textContent = message;
        const buttons = box.dialog.querySelector(".box-buttons");
        const choices = yesNo ? [["はい(&Y)", AnswerYes], ["いいえ(&N)", AnswerNo]] : [["OK", AnswerOk]];
        const keys = new Map();
        for (const [label, value] of choices) {
            const button = document.createElement("button");
            keys.set(labelled(button, label), value);
            button.addEventListener("click", () => answer(value));
            buttons.append(button);
        }
        box.dialog.addEventListener("cancel", (event) => {
            event.preventDefault(); // Esc answers; the box stays until the backend closes it
            answer(yesNo ? AnswerNo : AnswerOk);
        });
        box.dialog.addEventListener("keydown", (event) => {
            const value = keys.get(event.key.toUpperCase());
            if (value && !event.ctrlKey) answer(value);
        });
        closeMenu();
        document.body.append(box.dialog);
        box.dialog.showModal();
        buttons.firstChild.focus(); // the default button: Return
        boxes.set(id, box);
        return id;
    }
    function boxAnswer(id) {
        const box = boxes.get(id);
        return box ? box.answer : 0;
    }
    function closeBox(id) {
        const box = boxes.get(id);
        if (!box) return;
        box.dialog.close();
        box.dialog.remove();
        boxes.delete(id);
        if (canvas && running) canvas.focus();
    }

    // ---- Sound: a short falling tone, once the browser allows audio ----
    let audio = null;
    function unlockAudio() {
        if (audio || !window.AudioContext) return;
        audio = new AudioContext();
    }
    function beep() {
        if (!audio) return;
        if (audio.state === "suspended") audio.resume();
        const tone = audio.createOscillator();
        const level = audio.createGain();
        const t = audio.currentTime;
        tone.type = "triangle";
        tone.frequency.setValueAtTime(880, t);
        tone.frequency.exponentialRampToValueAtTime(440, t + 0.15);
        level.gain.setValueAtTime(0.25, t);
        level.gain.exponentialRampToValueAtTime(0.001, t + 0.2);
        tone.connect(level).connect(audio.destination);
        tone.start(t);
        tone.stop(t + 0.2);
    }

    // ---- The single-instance guard: a Web Lock, held until released or the page goes ----
    let releaseHeldLock = null;
    function takeLock(name) {
        if (!navigator.locks) return Promise.resolve(0);
        return new Promise((resolve) => {
            navigator.locks
                .request(name, { ifAvailable: true }, (lock) => {
                    if (!lock) return resolve(2);
                    resolve(1);
                    return new Promise((release) => (releaseHeldLock = release));
                })
                .catch(() => resolve(0));
        });
    }
    function releaseLock() {
        if (releaseHeldLock) releaseHeldLock();
        releaseHeldLock = null;
    }
    // The program's "path": the page's address, its file name filled in.
    function programPath() {
        const path = location.origin + location.pathname;
        return path.endsWith("/") ? `${path}index.html` : path;
    }

    // ---- Records: IndexedDB gets the file system's state after every write ----
    function saveRecords() {
        if (recordsLoadError) return Promise.resolve(`IndexedDB unavailable: ${recordsLoadError}`);
        return new Promise((resolve) =>
            FS.syncfs(false, (error) => resolve(error ? `IndexedDB: ${error.message || error}` : "")),
        );
    }

    // ---- The end: the game closed (Esc, Yes) or refused to start (another tab) ----
    function ended(exitCode, refused) {
        running = false;
        over = true;
        closeMenu();
        $("loading").hidden = true;
        $("frame").hidden = true;
        $(refused ? "ended-refused" : "ended-closed").hidden = false;
        $("ended").hidden = false;
        $("restart").focus();
        document.body.dataset.exitCode = String(exitCode);
    }

    document.addEventListener("keydown", onKeyDown);
    document.addEventListener("mousedown", (event) => {
        if (!event.target.closest || !event.target.closest("#menubar")) closeMenu();
    });
    document.addEventListener("visibilitychange", () => post(PageVisibility, document.hidden ? 1 : 0, 0));
    window.addEventListener("beforeunload", (event) => {
        if (!running) return;
        event.preventDefault(); // the browser asks: leaving loses what was not saved
        event.returnValue = "";
    });
    window.addEventListener("DOMContentLoaded", () => {
        $("client").addEventListener("mousedown", (event) => {
            event.stopPropagation();
            onMouseDown(event);
        });
        $("client").addEventListener("contextmenu", (event) => event.preventDefault());
        $("caption-close").addEventListener("click", () => {
            if (!overlay()) post(MsgClose, 0, 0);
        });
        $("restart").addEventListener("click", () => location.reload());
    });

    return {
        start, nextEvent, wait, yieldTurn,
        decode: (heap, at) => {
            let end = at;
            while (heap[end]) ++end;
            return decoder.decode(heap.subarray(at, end));
        },
        createWindow, showWindow, destroyWindow,
        beginPaint, endPaint, fill, copy, line, text, createFont, picture,
        menuAdd, enableItem, openDropDown,
        openBox, boxAnswer, closeBox, beep, takeLock, releaseLock, programPath, saveRecords, ended,
    };
})();

var Module = {
    preRun: [kelmoraPage.start],
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
};
