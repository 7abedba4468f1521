// Every romaji spelling, in headless Chromium: the player switches the setting on in
// the ゲーム menu (Alt+G, R: the item shows its check mark), types a game's first two
// phrases in Hepburn without one red "MISS!", plays on to the records screen, and
// with the game opened again in a new tab finds the item still checked. The page's
// calendar is fixed, so the game draws known phrases; the rest of the two minutes
// pass on the virtual clock.
import { test } from "node:test";
import assert from "node:assert/strict";
import { serveSite, launchBrowser, openGame, canvasPixels, picture, countColour, differing, waitFor, client, firefox, testTimeout } from "./lib.mjs";

const site = process.env.KELMORA_SITE;
const orange = [255, 150, 0], blue = [0, 0, 255], red = [255, 0, 0];
const rcTyped = [0, 170, client.width, 60], rcRomaji = [0, 110, client.width, 60];
const rcReaction = [340, 320, 200, 30], rcTimeOver = [150, 230, 340, 40], rcPressReturn = [60, 330, 520, 30];
const IDM_SPELLING = 40006;
// The game seeds its phrases with the calendar second; at 1700000035 the first two
// are 新記録達成！ and 今年の夏は特に暑い。, in Hepburn (kelmora-hepburn-keys 1700000035 2):
const seed = 1700000035;
const hepburn = "shinkirokutassei!kotoshinonatsuhatokuniatsui.";

const checked = (page) => page.evaluate((command) =>
    document.querySelector(`#menubar .item[data-command="${command}"]`).classList.contains("checked"), IDM_SPELLING);
const openBox = (page) => page.evaluate(() => !!document.querySelector("dialog.box[open]"));
const altKey = async (page, key) => {
    await page.keyboard.down("Alt");
    await page.keyboard.press(key);
    await page.keyboard.up("Alt");
};

test("the spellings setting on, a game in Hepburn, still on when opened again", { timeout: testTimeout }, async () => {
    assert.ok(site, "KELMORA_SITE names the built site");
    const server = await serveSite(site);
    const { browser, close } = await launchBrowser();
    try {
        let page = await browser.newPage();
        await page.evaluateOnNewDocument((ms) => { Date.now = () => ms; }, seed * 1000 + 500);
        await openGame(browser, server.url, page);
        const top = picture("top"), game = picture("game");
        const title = () => waitFor("the title screen", 10, async () => differing(await canvasPixels(page), top, rcPressReturn, true) === 0);
        await title();
        assert.equal(await checked(page), false, "the setting is on before it was chosen");

        await altKey(page, "g");
        await waitFor("the game drop-down", 3, () => page.evaluate(() => !!document.querySelector(".bar-entry.open")));
        await page.keyboard.press("r");
        await waitFor("the check mark", 3, () => checked(page));
        if (process.env.KELMORA_SHOTS) {
            await altKey(page, "g");
            await page.screenshot({ path: `${process.env.KELMORA_SHOTS}/spellings-menu.png` });
            await page.keyboard.press("Escape");
        }

        await page.keyboard.press("Enter");
        await waitFor("the orange romaji prompt", 10, async () => countColour(await canvasPixels(page), rcRomaji, orange, game) >= 100);
        let echo = 0;
        for (const key of hepburn) {
            await page.keyboard.press(key);
            await new Promise((resolve) => setTimeout(resolve, 60));
            const shot = await canvasPixels(page);
            assert.ok(countColour(shot, rcReaction, red, game) < 30, `"${key}" of ${hepburn} brought the red MISS!`);
            const now = countColour(shot, rcTyped, blue, game);
            if (now > 0) echo = now;
            if (key === "h" && process.env.KELMORA_SHOTS) await page.screenshot({ path: `${process.env.KELMORA_SHOTS}/spellings-shi.png` });
        }
        assert.ok(echo > 0, "the Hepburn keys showed no blue echo");

        // The rest of the two minutes in virtual time: Chromium's DevTools only (in
        // Firefox the game itself is played to its end by the game test).
        if (!firefox) {
            const cdp = await page.createCDPSession();
            await cdp.send("Emulation.setVirtualTimePolicy", { policy: "advance" });
            await waitFor("the red TimeOver", 20, async () => countColour(await canvasPixels(page), rcTimeOver, red, game) >= 100);
            await page.keyboard.press("Enter");
            const hiscore = picture("hiscore");
            await waitFor("the records screen", 20, async () => differing(await canvasPixels(page), hiscore, [0, 60, client.width, 330], true) === 0);
        }

        // The game opened again in a new tab, this one closed: a reload would keep
        // Chromium's virtual time, under which the page's start never settled on a busy
        // machine (its navigation timed out).
        const errors = page.errors;
        await page.close();
        page = await openGame(browser, server.url);
        await title();
        assert.equal(await checked(page), true, "opened again, the item is not checked");
        assert.equal(await openBox(page), false, "a box came with the game opened again");
        assert.deepEqual([...errors, ...page.errors], []);
    } finally {
        await close();
        server.stop();
    }
});
