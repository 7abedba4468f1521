// The site as an installable app in headless Chromium: after one visit its service
// worker has the site, so the game starts, ends and starts again with the network
// gone; a new version served while the old one is installed shows at the next
// load, online, and then offline too; the records in IndexedDB are kept throughout.
// The game's code that fails to stream in is fetched again whole; one that cannot
// come at all leaves a message instead of a blank page.
import { test } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { serveSite, launchBrowser, openGame, canvasPixels, picture, differing, waitFor, testTimeout } from "./lib.mjs";

const site = process.env.KELMORA_SITE;
const rcPressReturn = [60, 330, 520, 30];
// The game's window shown with its title: the ended page hides the window, its
// canvas still holding the title until the page that starts again takes over.
const onTitle = async (page) => (await page.evaluate(() => !document.getElementById("frame").hidden)) &&
    differing(await canvasPixels(page), picture("top"), rcPressReturn, true) === 0;
const version = (page) => page.evaluate(() => document.querySelector('meta[name="kelmora-version"]')?.content || "1");
const storedRecords = (page) => page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open("kelmora-typing");
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
        const get = request.result.transaction("files").objectStore("files").get("myscore.ini");
        get.onsuccess = () => resolve(get.result ? String.fromCharCode(...get.result) : null);
    };
}));

test("offline after one visit, and a new version taken", { timeout: testTimeout }, async () => {
    assert.ok(site, "KELMORA_SITE names the built site");
    const copy = mkdtempSync(path.join(tmpdir(), "kelmora-site-"));
    cpSync(site, copy, { recursive: true });
    const server = await serveSite(copy);
    const { browser, close } = await launchBrowser();
    try {
        const page = await openGame(browser, server.url);
        assert.equal(await page.evaluate(() => document.querySelector('link[rel="manifest"]')?.href.split("/").pop()), "manifest.webmanifest");
        const manifest = await page.evaluate(async () => (await fetch("manifest.webmanifest")).json());
        assert.ok(manifest.icons.some((icon) => parseInt(icon.sizes, 10) >= 144), "no icon large enough to install");
        await waitFor("the title", 10, () => onTitle(page));
        await waitFor("the service worker in control with the site kept", 20, () => page.evaluate(async () =>
            navigator.serviceWorker.controller && (await (await caches.open("kelmora-typing")).keys()).length >= 20));
        // Esc, Yes: the game writes its records.
        await page.keyboard.press("Escape");
        await waitFor("the close question", 3, () => page.$("dialog.box[open]"));
        await page.keyboard.press("Enter");
        await waitFor("the ended page", 5, () => page.evaluate(() => !document.getElementById("ended").hidden));
        const saved = await storedRecords(page);
        assert.match(saved, /\[myHiscore\]/);

        // Offline: a reload, then the ended page's "start again".
        await page.setOfflineMode(true);
        await page.reload();
        await waitFor("the title offline", 10, () => onTitle(page));
        await page.keyboard.press("Escape");
        await waitFor("the close question", 3, () => page.$("dialog.box[open]"));
        await page.keyboard.press("Enter");
        await waitFor("the ended page offline", 5, () => page.evaluate(() => !document.getElementById("ended").hidden));
        await page.click("#restart");
        await waitFor("the title after starting again offline", 10, () => onTitle(page));

        // A new version on the server: online it shows at once, and offline afterwards.
        await page.setOfflineMode(false);
        const index = path.join(copy, "index.html");
        writeFileSync(index, readFileSync(index, "utf8").replace("<head>", '<head>\n<meta name="kelmora-version" content="2">'));
        await page.reload();
        await waitFor("the title of the new version", 10, () => onTitle(page));
        assert.equal(await version(page), "2");
        await page.setOfflineMode(true);
        await page.reload();
        await waitFor("the title of the new version offline", 10, () => onTitle(page));
        assert.equal(await version(page), "2");
        assert.equal(await storedRecords(page), saved, "the records changed across the update");
        assert.deepEqual(page.errors, []);
    } finally {
        await close();
        server.stop();
        rmSync(copy, { recursive: true, force: true });
    }
});

// The site served from here; the first n answers for the game's code break off half
// way (a browser asks again, unseen, for an answer that never began). Each server
// is an origin of its own, with no service worker of an earlier one.
const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
    ".png": "image/png", ".json": "application/json", ".woff": "font/woff", ".webmanifest": "application/manifest+json" };
function serveDropping(n) {
    let dropped = 0;
    const server = createServer((request, response) => {
        const name = new URL(request.url, "http://here").pathname.replace(/\/$/, "/index.html");
        let body;
        try {
            body = readFileSync(path.join(site, path.normalize(name)));
        } catch {
            return response.writeHead(404).end();
        }
        response.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream", "Content-Length": body.length });
        if (name !== "/kelmora-typing.wasm" || dropped >= n) return response.end(body);
        ++dropped;
        response.write(body.subarray(0, body.length >> 1), () => setTimeout(() => request.socket.destroy(), 100));
    });
    return new Promise((resolve) => server.listen(0, "127.0.0.1", () =>
        resolve({ url: `http://127.0.0.1:${server.address().port}/`, stop: () => server.close() })));
}

test("the game's code fetched again whole when its stream fails, a message when it cannot come", { timeout: testTimeout }, async () => {
    const { browser, close } = await launchBrowser();
    const servers = [];
    try {
        const open = async (n) => {
            const server = await serveDropping(n);
            servers.push(server);
            const page = await browser.newPage();
            page.warnings = [];
            page.on("console", (message) => message.type() === "warn" && page.warnings.push(message.text()));
            return openGame(browser, server.url, page);
        };
        // Not counted: the browser's own line for each request that failed (Chromium's).
        const ours = (page) => page.errors.filter((text) => !/^Failed to load resource/.test(text));

        const once = await open(1);
        await waitFor("the title after the code's stream failed", 10, () => onTitle(once));
        assert.deepEqual(ours(once), []);
        assert.equal(once.warnings.filter((text) => /kelmora-typing\.wasm not streamed/.test(text)).length, 1, once.warnings.join("\n"));

        const never = await open(Infinity);
        await waitFor("the message that the game could not be loaded", 10, () => never.evaluate(() =>
            !document.getElementById("load-failed").hidden && document.getElementById("loading").hidden));
        assert.equal(ours(never).length, 1, never.errors.join("\n"));
        assert.match(ours(never)[0], /kelmora-typing\.wasm not loaded/);
    } finally {
        await close();
        for (const server of servers) server.stop();
    }
});
