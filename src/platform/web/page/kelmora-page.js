// The page's side of the browser backend: what the C++ backend (src/platform/web)
// asks of the browser, and the browser's events queued for its message loop.
//   start-up · event queue and waiting · window and canvas · painting · fonts and
//   pictures · sound · program path · ended page
// (The records and the guard are kelmora-store.js, loaded first; the menu bar, keys,
// mouse and boxes are kelmora-input.js, loaded next.)
// Implements: the canvas (the retained picture, at the device's pixel ratio), CP932
// texts through TextDecoder('shift_jis'), WebAudio's beep, and the page shown once
// the game has ended (saying whether the records were saved).
// Cannot: ask before the tab closes (the browser's own question stands in), or run
// from a file opened from disk (browsers fetch nothing there): the page says how to
// start it instead.
// Depends on: a browser with canvas 2D, FontFace, TextDecoder's shift_jis, and the
// emscripten module kelmora-typing.js loaded after this script and kelmora-input.js.
"use strict";

const kelmoraPage = (() => {
    // The backend's own page events (web_internal.h).
    const PageVisibility = 1001, PageResized = 1002;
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

    let fontMetrics = {}; // face -> Windows ascent and descent per em (fonts/metrics.json)
    async function loadFont(family, file) {
        try {
            const face = new FontFace(family, `url(fonts/${file})`);
            document.fonts.add(await face.load());
        } catch (error) {
            console.warn(`kelmora-typing: font ${file} not loaded (${error}); using the browser's`);
        }
    }

    // Each picture comes as its 640 by 480 drawing and a 2x one; a canvas denser than
    // a device pixel per layout pixel (a device pixel ratio above 1, or the window
    // scaled up) loads the 2x drawings, others the 1x (and a page moved to the other
    // kind of screen, or scaled, loads the other set then). The size is the 1x one.
    let upScale = 1; // the window scaled up to fit a large viewport (fitWindow)
    const density = () => (window.devicePixelRatio || 1) * upScale;
    const drawingScale = () => (density() > 1 ? 2 : 1);
    async function loadPicture(name, scale) {
        try {
            const suffix = scale === 1 ? "" : `@${scale}x`;
            const response = await fetch(`pictures/${name.toLowerCase()}${suffix}.png`);
            if (!response.ok) throw new Error(`HTTP ${response.status}`);
            const image = await createImageBitmap(await response.blob(), {
                colorSpaceConversion: "none",
                premultiplyAlpha: "none",
            });
            let picture = pictures.get(name);
            if (!picture) {
                picture = { id: pictureById.length, width: image.width / scale, height: image.height / scale, drawings: {} };
                pictureById.push(picture);
                pictures.set(name, picture);
            }
            picture.drawings[scale] = image;
        } catch (error) {
            console.warn(`kelmora-typing: picture ${name}@${scale}x not loaded (${error}); it shows black`);
        }
    }
    const loadPictures = (scale) => Promise.all(pictureNames.map((name) => loadPicture(name, scale)));

    function start() {
        addRunDependency("kelmora-start");
        Promise.all([
            kelmoraStore.load(),
            loadFont("KelmoraGothic", "kelmora-gothic.woff"),
            loadFont("KelmoraMincho", "kelmora-mincho.woff"),
            fetch("fonts/metrics.json").then((r) => r.json()).then((m) => (fontMetrics = m)).catch(() => {}),
            loadPictures(drawingScale()),
        ]).then(() => removeRunDependency("kelmora-start"));
    }

    // The game's code, compiled as it streams in. A stream that fails (a network that
    // drops it half way) is fetched again whole; only a load that fails both ways stops
    // the game, and the page says so. (emscripten's own loader leaves a fetch that
    // fails unhandled, and its page saying "loading" for ever.)
    // Asked while emscripten's script runs: the code is the file of its name, .wasm.
    function instantiate(imports, receive) {
        const file = document.currentScript.src.replace(/\.js$/, ".wasm");
        const whole = async () => {
            const response = await fetch(file);
            if (!response.ok) throw new Error(`HTTP ${response.status}`);
            return WebAssembly.instantiate(await response.arrayBuffer(), imports);
        };
        WebAssembly.instantiateStreaming(fetch(file), imports)
            .catch((error) => {
                console.warn(`kelmora-typing: ${file} not streamed (${error}); fetching it whole`);
                return whole();
            })
            .then((result) => receive(result.instance, result.module), (error) => {
                console.error(`kelmora-typing: ${file} not loaded (${error})`);
                $("loading").hidden = true;
                $("load-failed").hidden = false;
            });
        return {}; // the exports come to receive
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
        ratio = density();
        canvas.style.width = `${clientWidth}px`;
        canvas.style.height = `${clientHeight}px`;
        canvas.width = Math.round(clientWidth * ratio);
        canvas.height = Math.round(clientHeight * ratio);
        ctx = canvas.getContext("2d", { alpha: false });
        ctx.setTransform(canvas.width / clientWidth, 0, 0, canvas.height / clientHeight, 0, 0);
        ctx.imageSmoothingEnabled = false; // the pictures' pixels stay square when scaled
        ctx.fillStyle = "#000";
        ctx.fillRect(0, 0, clientWidth, clientHeight);
    }
    // A sharp canvas again at the density it now shows at, its drawings loaded, repainted.
    async function newDensity() {
        setUpCanvas();
        const scale = drawingScale();
        const first = pictures.values().next().value;
        if (first && !first.drawings[scale]) await loadPictures(scale);
        post(PageResized, 0, 0);
    }
    // Moved to a screen of another density, or zoomed.
    function watchScreen() {
        const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
        query.addEventListener("change", () => (watchScreen(), newDensity()), { once: true });
    }

    function createWindow(title, width, height) {
        document.title = title;
        $("caption-text").textContent = title;
        canvas = $("client");
        clientWidth = width;
        clientHeight = height;
        setUpCanvas();
        watchScreen();
        running = true;
    }
    function showWindow() {
        $("loading").hidden = true;
        $("frame").hidden = false;
        fitWindow();
        canvas.focus();
    }
    // The whole window scaled to fit the viewport, its layout box resized alike so it
    // stays centred. Smaller than the window (a phone, a small window): scaled down,
    // the canvas at the screen's density. Where it fits, pixel for pixel; scaled up
    // only in half steps (1.5, 2, 2.5, ...), so at a ratio of 1 each layout edge is
    // a device pixel's, and the canvas made that much denser (its 2x drawings), so
    // nothing is blown up. The notes shown below the window take their room first.
    function fitWindow() {
        const frame = $("frame");
        if (frame.hidden) return;
        frame.style.transform = frame.style.marginRight = frame.style.marginBottom = "";
        const width = frame.offsetWidth, height = frame.offsetHeight;
        let notes = 0;
        for (const note of document.querySelectorAll("#records-note, .note"))
            if (!note.hidden) notes += note.offsetHeight + parseFloat(getComputedStyle(note).marginTop);
        // The layout viewport's size (a phone's innerWidth grows when it zooms out).
        const view = document.documentElement;
        const fit = Math.min(view.clientWidth / width, (view.clientHeight - notes) / height);
        const up = fit >= 1.5 ? Math.floor(fit * 2) / 2 : 1;
        if (up !== upScale) {
            upScale = up;
            newDensity();
        }
        const scale = Math.min(1, fit) * up;
        if (scale === 1) return;
        frame.style.transformOrigin = "0 0";
        frame.style.transform = `scale(${scale})`;
        frame.style.marginRight = `${width * scale - width}px`;
        frame.style.marginBottom = `${height * scale - height}px`;
    }
    function destroyWindow() {
        kelmoraPage.closeMenu();
        $("frame").hidden = true;
        running = false;
    }

    // ---- Painting: layout pixels, clipped to the paint's rectangles ----
    const css = (c) => `rgb(${c & 255},${(c >> 8) & 255},${(c >> 16) & 255})`;

    // Layout edges moved out to whole device pixels. At a fractional ratio (1.5) an
    // edge falls inside a device pixel, which a clip, a fill or a copy would cover in
    // part, blending what was there (the erase's black) into a seam. At whole ratios
    // every edge is a device pixel's already.
    const down = (v, scale) => Math.floor(v * scale + 1e-6) / scale;
    const up = (v, scale) => Math.ceil(v * scale - 1e-6) / scale;
    function outward(x0, y0, x1, y1) {
        const sx = canvas.width / clientWidth, sy = canvas.height / clientHeight;
        const left = down(x0, sx), top = down(y0, sy);
        return [left, top, up(x1, sx) - left, up(y1, sy) - top];
    }
    function beginPaint(rects, erase) {
        ctx.save();
        ctx.beginPath();
        const boxes = [];
        for (let i = 0; i < rects.length; i += 4) boxes.push(outward(rects[i], rects[i + 1], rects[i + 2], rects[i + 3]));
        for (const box of boxes) ctx.rect(...box);
        ctx.clip();
        if (erase) {
            ctx.fillStyle = "#000";
            for (const box of boxes) ctx.fillRect(...box);
        }
    }
    function endPaint() {
        ctx.restore();
    }
    function fill(x, y, width, height, colour) {
        ctx.fillStyle = css(colour);
        ctx.fillRect(x, y, width, height);
    }
    // From the drawing for the screen (else the one there is); a drawing denser than
    // the canvas is smoothed down, a coarser one keeps its pixels square.
    function copy(id, srcX, srcY, width, height, x, y) {
        const picture = pictureById[id];
        if (!picture) return;
        const image = picture.drawings[drawingScale()] || picture.drawings[1] || picture.drawings[2];
        const scale = image.width / picture.width;
        const [left, top, w, h] = outward(x, y, x + width, y + height);
        const fromX = srcX + left - x, fromY = srcY + top - y;
        ctx.imageSmoothingEnabled = scale > ratio;
        ctx.drawImage(image, fromX * scale, fromY * scale, w * scale, h * scale, left, top, w, h);
        ctx.imageSmoothingEnabled = false;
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

    // The cell as Windows and FreeType count it: the ascent and the descent from the
    // font's Windows figures, each rounded up to whole pixels (the browser's own
    // figures give a smaller cell, so texts would come out larger than elsewhere).
    function makeFont(family, weight, size, width) {
        const probe = document.createElement("canvas").getContext("2d");
        probe.font = `${weight} ${size}px ${familyList(family)}`;
        const known = fontMetrics[family];
        const measured = probe.measureText("あ");
        const ascent = known ? Math.ceil(size * known.ascent) : Math.round(measured.fontBoundingBoxAscent);
        const descent = known ? Math.ceil(size * known.descent) : Math.round(measured.fontBoundingBoxDescent);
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

    // The program's "path": the page's address, its file name filled in.
    function programPath() {
        const path = location.origin + location.pathname;
        return path.endsWith("/") ? `${path}index.html` : path;
    }

    // ---- The end: the game closed (Esc, Yes) or refused to start (another tab) ----
    function ended(exitCode, refused) {
        running = false;
        over = true;
        kelmoraPage.closeMenu();
        $("loading").hidden = true;
        $("frame").hidden = true;
        $(refused ? "ended-refused" : "ended-closed").hidden = false;
        if (!refused && !kelmoraStore.saved()) {
            $("ended-closed").replaceChildren("ゲームを終了しました。記録は保存されていません。", document.createElement("br"),
                Object.assign(document.createElement("span"), {
                    lang: "en", textContent: `The game has ended; the records are not saved (${kelmoraStore.lastFailure()}).`,
                }));
        }
        $("ended").hidden = false;
        $("restart").focus();
        document.body.dataset.exitCode = String(exitCode);
    }

    window.addEventListener("resize", fitWindow);
    // A note shown or hidden below the window: the room for the window changed.
    const notesWatch = new MutationObserver(fitWindow);
    document.addEventListener("visibilitychange", () => post(PageVisibility, document.hidden ? 1 : 0, 0));
    window.addEventListener("beforeunload", (event) => {
        if (!running) return;
        event.preventDefault(); // the browser asks: leaving loses what was not saved
        event.returnValue = "";
    });
    // Offline after one visit, through the site's service worker (kelmora-sw.js),
    // registered once the page has loaded so its fetches do not hold up the start.
    window.addEventListener("load", () => {
        if (navigator.serviceWorker && /^https?:$/.test(location.protocol))
            navigator.serviceWorker.register("kelmora-sw.js").catch((error) =>
                console.warn(`kelmora-typing: no offline play (${error})`));
    });
    window.addEventListener("DOMContentLoaded", () => {
        $("restart").addEventListener("click", () => location.reload());
        for (const note of document.querySelectorAll("#records-note, .note"))
            notesWatch.observe(note, { attributes: true, attributeFilter: ["hidden"] });
        // Opened from disk the game cannot load: say at once how to start it.
        if (location.protocol === "file:") {
            $("loading").hidden = true;
            $("from-disk").hidden = false;
        }
    });

    return {
        start, instantiate, nextEvent, wait, yieldTurn,
        decode: (heap, at) => {
            let end = at;
            while (heap[end]) ++end;
            return decoder.decode(heap.subarray(at, end));
        },
        createWindow, showWindow, destroyWindow,
        beginPaint, endPaint, fill, copy, line, text, createFont, picture,
        beep, programPath, ended,
        // For kelmora-input.js:
        decoder, post, wake, unlockAudio, running: () => running, over: () => over,
    };
})();

var Module = {
    preRun: [kelmoraPage.start],
    instantiateWasm: kelmoraPage.instantiate,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
};
