// Shared by the browser tests: the site on a local static server, headless Chromium
// driven by puppeteer-core, and pixel checks of the canvas against the pictures.
//   serveSite(dir)            python3 -m http.server on 127.0.0.1; {url, stop}
//   launchBrowser(options)    Debian's chromium (or, with KELMORA_BROWSER=firefox, its
//                             firefox-esr over WebDriver BiDi), a fresh profile;
//                             {browser, close} (options: scale, the device pixel
//                             ratio; local, host names that resolve to 127.0.0.1)
//   openGame(browser, url)    a tab with the game started; its page
//   watchFrames(page, marks)  before openGame: every frame of the canvas watched from
//                             the page's start, the first to show each mark kept;
//                             markedFrame(page, name) gives it, like canvasPixels
//   canvasPixels(page)        the canvas' RGBA pixels {width, height, data}
//   rectPixels(page, rect)    one layout rectangle's pixels, read in the page
//   waitForTimeOver(page)     the red TimeOver, for as long as the game's clock counts
//   picture(name)             res/NAME.bmp as {width, height, rgb(x, y)}
//   drawing(name, scale)      res/NAME@SCALEx.png, the same way
//   titleShown2x(page)        the canvas is the whole title from its 2x drawing
//   countColour(shot, rect, rgb, ref)   pixels near that colour, beyond the picture's
//   differing(shot, ref, rect, outside) pixels that differ from the picture
//   waitFor(what, seconds, check)       polls check() until it is true, for the
//                             given seconds or the shared patience, whichever is longer
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { inflateSync } from "node:zlib";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const client = { width: 634, height: 434 };

export function serveSite(dir) {
    return new Promise((resolve, reject) => {
        const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", dir], {
            stdio: ["ignore", "pipe", "pipe"],
        });
        let output = "";
        const found = (data) => {
            output += data;
            const match = /port (\d+)/.exec(output);
            if (match) resolve({ url: `http://127.0.0.1:${match[1]}/`, stop: () => server.kill() });
        };
        server.stdout.on("data", found);
        server.stderr.on("data", () => {});
        server.on("exit", (code) => reject(new Error(`the static server ended (${code}): ${output}`)));
    });
}

export const firefox = process.env.KELMORA_BROWSER === "firefox";
// A test's own cap, just under ctest's (180 s in Chromium, 300 s in Firefox): a loaded
// machine may take long over a test that passes; a wait that fails says so sooner.
export const testTimeout = firefox ? 280000 : 170000;
// A test that plays a whole game: in Firefox the two minutes pass in real time, and
// longer on a starved CPU (ctest allows 660 s there).
export const gameTestTimeout = firefox ? 640000 : testTimeout;
export async function launchBrowser(options = {}) {
    if (firefox) return launchFirefox(options);
    const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
    const profile = mkdtempSync(path.join(tmpdir(), "kelmora-chromium-"));
    const args = ["--headless=new", "--disable-gpu", "--disable-background-networking",
        "--disable-component-update", "--disable-sync", "--no-first-run", `--user-data-dir=${profile}`,
        "--autoplay-policy=no-user-gesture-required"];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    for (const host of options.local || []) args.push(`--host-resolver-rules=MAP ${host} 127.0.0.1`);
    const browser = await puppeteer.launch({
        executablePath, headless: true, args, defaultViewport: { width: 800, height: 600, deviceScaleFactor: options.scale || 1 },
    });
    const closing = watchBrowser(browser);
    return {
        browser,
        close: async () => {
            closing();
            await browser.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}

// A browser that ends before the test closes it (seen once in Firefox on a loaded
// machine: every later look at the page met a "detached Frame") is said, with the
// last lines it wrote. Returns what close calls first.
function watchBrowser(browser) {
    let closed = false;
    const said = [];
    browser.process()?.stderr?.on("data", (data) => {
        said.push(...String(data).split("\n").filter(Boolean));
        said.splice(0, Math.max(0, said.length - 20));
    });
    browser.on("disconnected", () => {
        if (!closed) console.error(`the browser ended unasked at ${new Date().toISOString()}; it said:\n${said.join("\n")}`);
    });
    return () => (closed = true);
}

async function launchFirefox(options) {
    const executablePath = execFileSync("sh", ["-c", "command -v firefox-esr || command -v firefox"]).toString().trim();
    const browser = await puppeteer.launch({
        browser: "firefox", executablePath, headless: true,
        defaultViewport: { width: 800, height: 600, deviceScaleFactor: options.scale || 1 },
        extraPrefsFirefox: { "network.dns.localDomains": (options.local || []).join(",") },
    });
    const closing = watchBrowser(browser);
    return {
        browser,
        close: () => {
            closing();
            return browser.close();
        },
    };
}

export async function openGame(browser, url, page) {
    page = page || (await browser.newPage());
    page.errors = [];
    // With where it came from: a failure then says which script threw.
    page.on("pageerror", (error) => page.errors.push(error.stack ? `${error}\n${error.stack}` : String(error)));
    page.on("error", (error) => page.errors.push(`the page crashed: ${error}`));
    page.on("console", (message) => {
        if (message.type() === "error") page.errors.push(message.text());
    });
    page.on("dialog", (dialog) => dialog.accept()); // the browser's "leave the page?"
    // Firefox reports a rejection nobody handled as a page error that may lack its stack
    // and address (once, on a loaded machine, a fetch's had neither): there the page
    // logs each with both. A page error with no such line came from outside the page's
    // scripts. (Chromium's page errors have both.)
    if (firefox)
        await page.evaluateOnNewDocument(() => window.addEventListener("unhandledrejection", (event) =>
            console.error(`unhandled rejection in ${location.href}: ${event.reason}\n${event.reason?.stack || "(no stack)"}`)));
    await page.goto(url);
    return page;
}

// A wipe lasts about two seconds and "Start!!" one, and polls of the whole canvas from
// here may come a second apart on a loaded machine, before and after them (seen on all
// cores at loads of 38 and 60). So the page itself looks at every frame: the canvas'
// context, once the page has made it (its own attributes kept), is read at each
// animation frame, and the first frame that shows each mark is kept. A mark is
// {name, blackShare: [low, high]} (the share of black pixels between the two), or
// {name, rect, rgb, ref, min}: at least min pixels near rgb in rect beyond those the
// picture ref has there, as countColour counts them.
export async function watchFrames(page, marks) {
    const prepared = marks.map((mark) => (mark.rgb ? { ...mark, ref: undefined, less: countColour(mark.ref, mark.rect, mark.rgb) } : mark));
    await page.evaluateOnNewDocument((marks) => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        let client = null;
        HTMLCanvasElement.prototype.getContext = function (...args) {
            const context = getContext.apply(this, args);
            if (this.id === "client" && !client) client = context;
            return context;
        };
        const near = (data, at, rgb) => Math.abs(data[at] - rgb[0]) <= 50 && Math.abs(data[at + 1] - rgb[1]) <= 50 && Math.abs(data[at + 2] - rgb[2]) <= 50;
        const shows = (mark, data, width) => {
            if (mark.blackShare) {
                let black = 0;
                for (let i = 0; i < data.length; i += 4) if (!data[i] && !data[i + 1] && !data[i + 2]) ++black;
                const share = black / (data.length / 4);
                return share > mark.blackShare[0] && share < mark.blackShare[1];
            }
            const [x0, y0, w, h] = mark.rect;
            let count = -mark.less;
            for (let y = y0; y < y0 + h; ++y) for (let x = x0; x < x0 + w; ++x) if (near(data, (y * width + x) * 4, mark.rgb)) ++count;
            return count >= mark.min;
        };
        window.kelmoraFrames = {};
        const look = () => {
            const width = client?.canvas.width, height = client?.canvas.height;
            if (width && height) {
                const frame = client.getImageData(0, 0, width, height);
                for (const mark of marks)
                    if (!window.kelmoraFrames[mark.name] && shows(mark, frame.data, width)) window.kelmoraFrames[mark.name] = frame;
            }
            if (marks.some((mark) => !window.kelmoraFrames[mark.name])) requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
    }, prepared);
}
// The first frame that showed the mark, as canvasPixels gives it; null while none has.
export async function markedFrame(page, name) {
    const frame = await page.evaluate((name) => {
        const image = window.kelmoraFrames?.[name];
        if (!image) return null;
        let binary = "";
        for (let i = 0; i < image.data.length; i += 0x8000) binary += String.fromCharCode(...image.data.subarray(i, i + 0x8000));
        return { width: image.width, height: image.height, base64: btoa(binary) };
    }, name);
    return frame && pixelsOf(frame);
}

export async function canvasPixels(page) {
    const { width, height, base64 } = await page.evaluate(() => {
        const canvas = document.getElementById("client");
        const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        let binary = "";
        for (let i = 0; i < data.length; i += 0x8000) binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
        return { width: canvas.width, height: canvas.height, base64: btoa(binary) };
    });
    return pixelsOf({ width, height, base64 });
}
function pixelsOf({ width, height, base64 }) {
    const data = Buffer.from(base64, "base64");
    return { width, height, data, rgb: (x, y) => [...data.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)] };
}

// The layout pixels of rect [x, y, w, h], each the device pixel at its centre, picked
// out in the page: a few kilobytes where canvasPixels moves the whole canvas (8 MB on
// a phone), for a check repeated over a long wait beside the game. rgb(x, y) takes
// layout coordinates inside rect; key is the pixels as one string, to compare.
export async function rectPixels(page, rect) {
    const base64 = await page.evaluate((rect, layoutWidth) => {
        const canvas = document.getElementById("client"), ratio = canvas.width / layoutWidth;
        const [x0, y0, w, h] = rect, left = Math.floor(x0 * ratio), top = Math.floor(y0 * ratio);
        const width = Math.floor((x0 + w - 0.5) * ratio) - left + 1, height = Math.floor((y0 + h - 0.5) * ratio) - top + 1;
        const data = canvas.getContext("2d").getImageData(left, top, width, height).data, out = new Uint8Array(w * h * 3);
        for (let y = 0; y < h; ++y)
            for (let x = 0; x < w; ++x) {
                const from = ((Math.floor((y0 + y + 0.5) * ratio) - top) * width + Math.floor((x0 + x + 0.5) * ratio) - left) * 4;
                out.set(data.subarray(from, from + 3), (y * w + x) * 3);
            }
        let binary = "";
        for (let i = 0; i < out.length; i += 0x8000) binary += String.fromCharCode(...out.subarray(i, i + 0x8000));
        return btoa(binary);
    }, rect, client.width);
    const data = Buffer.from(base64, "base64"), [x0, y0, w] = rect;
    return { key: base64, rgb: (x, y) => [...data.subarray(((y - y0) * w + x - x0) * 3, ((y - y0) * w + x - x0) * 3 + 3)] };
}

// Time over, awaited for as long as the game's clock ("残り n秒") still changes: on a
// starved CPU the one-second ticks come late and late ones fold into one (the game's
// rule), so its two minutes take longer than two; a clock that stands still for the
// shared patience fails the wait. Polled with rectPixels, light beside the game.
const rcTimeLeft = [180, 360, 120, 30], rcTimeOver = [150, 230, 340, 40];
export async function waitForTimeOver(page) {
    const game = picture("game");
    let clock = null, moved = Date.now(), failure = null;
    for (;;) {
        try {
            if (countColour(await rectPixels(page, rcTimeOver), rcTimeOver, [255, 0, 0], game) >= 100) return;
            const left = (await rectPixels(page, rcTimeLeft)).key;
            if (left !== clock) [clock, moved] = [left, Date.now()];
        } catch (error) {
            failure = error;
        }
        if (Date.now() - moved > patience * 1000)
            throw new Error(`timed out waiting for the red TimeOver: the game's clock stood still for ${patience} s${failure ? ` (last: ${failure.message})` : ""}`);
        await new Promise((resolve) => setTimeout(resolve, 200));
    }
}

const pictures = new Map();
export function picture(name) {
    if (!pictures.has(name)) {
        const bytes = readFileSync(path.join(repo, "res", `${name}.bmp`));
        const offset = bytes.readUInt32LE(10), width = bytes.readInt32LE(18), height = bytes.readInt32LE(22);
        const stride = (width * 3 + 3) & ~3;
        const rgb = (x, y) => {
            const at = offset + (height - 1 - y) * stride + x * 3;
            return [bytes[at + 2], bytes[at + 1], bytes[at]];
        };
        pictures.set(name, { width, height, rgb });
    }
    return pictures.get(name);
}

// The denser drawings are PNGs of 8-bit RGB, not interlaced: the rows unfiltered here.
export function drawing(name, scale) {
    const bytes = readFileSync(path.join(repo, "res", `${name}@${scale}x.png`));
    const idat = [];
    let width = 0, height = 0;
    for (let at = 8; at < bytes.length; ) {
        const length = bytes.readUInt32BE(at), kind = bytes.toString("latin1", at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (kind === "IHDR") {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) throw new Error(`${name}@${scale}x.png: not 8-bit RGB`);
        }
        if (kind === "IDAT") idat.push(body);
        at += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(idat)), stride = width * 3, rgb = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; ++i) {
            const a = i >= 3 ? rgb[y * stride + i - 3] : 0, b = y ? rgb[(y - 1) * stride + i] : 0;
            const c = i >= 3 && y ? rgb[(y - 1) * stride + i - 3] : 0;
            const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
            rgb[y * stride + i] = (row[i] + predicted) & 255;
        }
    }
    return { width, height, rgb: (x, y) => [...rgb.subarray(y * stride + x * 3, y * stride + x * 3 + 3)] };
}

// The whole title picture, but for the call to press Return, from its 2x drawing:
// each device pixel the drawing's own.
export async function titleShown2x(page) {
    const top2x = drawing("top", 2), shot = await canvasPixels(page);
    if (shot.width !== 2 * client.width || shot.height !== 2 * client.height) return false;
    for (let y = 0; y < 2 * client.height; ++y) {
        if (y >= 660 && y < 720) continue; // rcPressReturn
        for (let x = 0; x < 2 * client.width; ++x) {
            const want = top2x.rgb(x, y), got = shot.rgb(x, y);
            if (got[0] !== want[0] || got[1] !== want[1] || got[2] !== want[2]) return false;
        }
    }
    return true;
}

const near = (a, b, fuzz) => Math.abs(a[0] - b[0]) <= fuzz && Math.abs(a[1] - b[1]) <= fuzz && Math.abs(a[2] - b[2]) <= fuzz;

// Pixels close to rgb inside rect [x, y, w, h], less those the picture has there.
export function countColour(shot, rect, rgb, ref, fuzz = 50) {
    let count = 0;
    const [x0, y0, w, h] = rect;
    for (let y = y0; y < y0 + h; ++y)
        for (let x = x0; x < x0 + w; ++x) {
            if (near(shot.rgb(x, y), rgb, fuzz)) ++count;
            if (ref && near(ref.rgb(x, y), rgb, fuzz)) --count;
        }
    return count;
}

// Pixels of the shot unlike the picture's: inside rect, or with outside, everywhere else.
export function differing(shot, ref, rect = [0, 0, client.width, client.height], outside = false) {
    let count = 0;
    const [x0, y0, w, h] = rect;
    for (let y = 0; y < client.height; ++y)
        for (let x = 0; x < client.width; ++x) {
            const inside = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
            if (inside !== outside && !near(shot.rgb(x, y), ref.rgb(x, y), 0)) ++count;
        }
    return count;
}

export function blackShare(shot) {
    let black = 0;
    for (let i = 0; i < shot.data.length; i += 4) if (!shot.data[i] && !shot.data[i + 1] && !shot.data[i + 2]) ++black;
    return black / (shot.data.length / 4);
}

// A check that throws counts as not yet: while a page loads or reloads its canvas may
// not be there, or its scripts' context may go (seen on a loaded two-core machine).
// Every wait gets at least one shared budget (KELMORA_WEB_PATIENCE seconds, 20 by
// default): a wait ends as soon as its check holds, so a loaded machine that answers
// late costs only time, and a failure still says what was awaited.
const patience = Number(process.env.KELMORA_WEB_PATIENCE) || 20;
export async function waitFor(what, seconds, check) {
    const end = Date.now() + Math.max(seconds, patience) * 1000;
    let failure = null;
    for (;;) {
        let result = false;
        try {
            result = await check();
        } catch (error) {
            failure = error;
        }
        if (result) return result;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what}${failure ? ` (last: ${failure.message})` : ""}`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}
