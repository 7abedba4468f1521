// The site as an installable app in headless Chromium: after one visit its service
// worker has the site, so the game starts, ends and starts again with the network
// gone; a new version served while the old one is installed shows at the next
// load, online, and then offline too; the records in IndexedDB are kept throughout.
import { test } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { serveSite, launchBrowser, openGame, canvasPixels, picture, differing, waitFor, testTimeout } from "./lib.mjs";

const site = process.env.KELMORA_SITE;
const rcPressReturn = [60, 330, 520, 30];
const onTitle = async (page) => differing(await canvasPixels(page), picture("top"), rcPressReturn, true) === 0;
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
