// Players the desktop builds never meet, in headless Chromium: the Japanese input
// method on (keys arrive as "Process", 229, with the physical key's code); a phone
// (393 by 852 CSS pixels at a ratio of 2.75, touch, no hardware keyboard) whose soft
// keyboard types through insertText; a screen of device pixel ratio 1.5, where
// layout edges fall inside device pixels; the page opened from disk.
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import {
    serveSite, launchBrowser, openGame, canvasPixels, picture, countColour, differing, blackShare, waitFor, client, firefox,
} from "./lib.mjs";

const site = process.env.KELMORA_SITE;
const orange = [255, 150, 0], blue = [0, 0, 255], red = [255, 0, 0];
const rcPressReturn = [60, 330, 520, 30], rcRomaji = [0, 110, 634, 60], rcTyped = [0, 170, 634, 60];
const rcReaction = [340, 320, 200, 30];
const letters = "abcdefghijklmnopqrstuvwxyz";

// The canvas at layout pixels: the device pixel at each one's centre.
async function layoutPixels(page) {
    const shot = await canvasPixels(page), ratio = shot.width / client.width;
    return { ...shot, rgb: (x, y) => shot.rgb(Math.floor((x + 0.5) * ratio), Math.floor((y + 0.5) * ratio)) };
}
const onTitle = async (page) => differing(await canvasPixels(page), picture("top"), rcPressReturn, true) === 0;
const shownAfterWipe = async (page) => blackShare(await canvasPixels(page)) < 0.02;
const playing = async (page) => countColour(await layoutPixels(page), rcRomaji, orange, picture("game")) >= 100;
// Letters through type(letter) until the game shows one: the blue echo or the red MISS!.
async function lettersReachTheGame(page, type) {
    const game = picture("game");
    for (const letter of letters) {
        await type(letter);
        await new Promise((resolve) => setTimeout(resolve, 60));
        const shot = await layoutPixels(page);
        if (countColour(shot, rcTyped, blue, game) > 0 || countColour(shot, rcReaction, red, game) >= 30) return true;
    }
    return false;
}
// The share of layout pixels of the window's top rows (no text there) that are
// close to the picture's.
function likeness(shot, ref) {
    let like = 0;
    for (let y = 0; y < 100; ++y)
        for (let x = 0; x < client.width; ++x) {
            const a = shot.rgb(x, y), b = ref.rgb(x, y);
            if (Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]) < 40) ++like;
        }
    return like / (100 * client.width);
}
const shown = (page, id) => page.evaluate((id) => !document.getElementById(id).hidden, id);

test("the input method on, a phone with a soft keyboard, the page from disk", { timeout: 90000 }, async (t) => {
    assert.ok(site, "KELMORA_SITE names the built site");
    const server = await serveSite(site);
    const { browser, close } = await launchBrowser();
    try {
        // Keys as Process, touch and insertText are sent through Chromium's DevTools protocol.
        const devTools = { skip: firefox && "needs Chromium's DevTools protocol" };
        await t.test("keys as Process reach the game by their physical key, and the page asks for direct input", devTools, async () => {
            const page = await openGame(browser, server.url);
            await waitFor("the title", 10, () => onTitle(page));
            assert.equal(await shown(page, "ime-note"), false, "the input-method line before any such key");
            const cdp = await page.createCDPSession();
            const process = (code, modifiers = 0) => Promise.all(["keyDown", "keyUp"].map((type) =>
                cdp.send("Input.dispatchKeyEvent", { type, key: "Process", code, windowsVirtualKeyCode: 229, modifiers })));
            await process("Enter");
            await waitFor("the play screen", 20, () => playing(page));
            assert.ok(await shown(page, "ime-note"), "no line asks for direct input");
            assert.ok(await lettersReachTheGame(page, (letter) => process(`Key${letter.toUpperCase()}`)), "no letter reached the game");
            await page.close();
        });

        await t.test("a phone: the window fits, a tap brings up the soft keyboard, it plays a whole game", devTools, async () => {
            const page = await browser.newPage();
            await page.emulate({
                viewport: { width: 393, height: 852, deviceScaleFactor: 2.75, isMobile: true, hasTouch: true },
                userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36",
            });
            await openGame(browser, server.url, page);
            await waitFor("the title after its wipe", 20, () => shownAfterWipe(page));
            const boxes = await page.evaluate(() => ["frame", "menubar", "client"].map((id) => {
                const r = document.getElementById(id).getBoundingClientRect();
                return [id, Math.round(r.left), Math.round(r.right), Math.round(r.top), Math.round(r.bottom)];
            }));
            for (const [id, left, right, top, bottom] of boxes)
                assert.ok(left >= 0 && right <= 393 && top >= 0 && bottom <= 852, `${id} is off the screen: ${[left, right, top, bottom]}`);
            const [, left, right, top, bottom] = boxes[2];
            await page.touchscreen.tap((left + right) / 2, (top + bottom) / 2); // a tap on the title starts a game
            assert.deepEqual(await page.evaluate(() => [document.activeElement.id, document.activeElement.tagName]), ["soft-keys", "INPUT"],
                "the tap focused no text field: no soft keyboard comes up");
            await waitFor("the play screen", 20, () => playing(page));
            const cdp = await page.createCDPSession();
            assert.ok(await lettersReachTheGame(page, (letter) => cdp.send("Input.insertText", { text: letter })), "no typed letter reached the game");
            assert.equal(await page.evaluate(() => document.getElementById("soft-keys").value), "", "the field keeps what was typed");
            // The rest of the game on Chromium's virtual clock; the soft keyboard's Enter
            // (a keydown, as soft keyboards send it) leads from time over to the records.
            await cdp.send("Emulation.setVirtualTimePolicy", { policy: "advance" });
            const rcTimeOver = [150, 230, 340, 40];
            await waitFor("the red TimeOver", 20, async () => countColour(await layoutPixels(page), rcTimeOver, red, picture("game")) >= 100);
            for (const type of ["keyDown", "keyUp"])
                await cdp.send("Input.dispatchKeyEvent", { type, key: "Enter", code: "Enter", windowsVirtualKeyCode: 13, text: type === "keyDown" ? "\r" : undefined });
            await waitFor("the records screen", 20, async () => likeness(await layoutPixels(page), picture("hiscore")) > 0.9);
            await page.close();
        });

        await t.test("at a device pixel ratio of 1.5 the play screen has no seam at the prompt's edge", async () => {
            // The calendar stands still, so the first phrase is one whose prompt starts
            // at an odd layout column (half a device pixel).
            const page = await browser.newPage();
            await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1.5 });
            await page.evaluateOnNewDocument(() => (Date.now = () => 1000));
            await openGame(browser, server.url, page);
            await waitFor("the title after its wipe", 20, () => shownAfterWipe(page));
            await page.keyboard.press("Enter");
            await waitFor("the play screen", 20, () => playing(page));
            await new Promise((resolve) => setTimeout(resolve, 300));
            const first = await canvasPixels(page);
            // Hidden and shown again: the whole window painted at once, no edges inside it.
            await page.evaluate(() => {
                kelmoraPage.post(1001, 1, 0);
                kelmoraPage.post(1001, 0, 0);
            });
            await new Promise((resolve) => setTimeout(resolve, 300));
            const whole = await canvasPixels(page);
            // Each device column's mean over the romaji and the echo rows, both ways.
            let worst = [0, 0];
            for (let x = 0; x < first.width; ++x) {
                let sum = 0;
                for (let y = 165; y < 345; ++y) {
                    const [r, g, b] = first.rgb(x, y), [wr, wg, wb] = whole.rgb(x, y);
                    sum += (r + g + b - wr - wg - wb) / 3;
                }
                if (Math.abs(sum / 180) > worst[0]) worst = [Math.abs(sum / 180), x];
            }
            assert.ok(worst[0] < 2, `device column ${worst[1]} is ${worst[0].toFixed(1)} darker or lighter than when painted whole`);
            await page.close();
        });

        await t.test("opened from disk, the page says at once how to start it", async () => {
            const page = await browser.newPage();
            await page.goto(`file://${path.join(site, "index.html")}`);
            assert.ok(await waitFor("the advice", 2, () => shown(page, "from-disk")));
            assert.equal(await shown(page, "loading"), false, "it still says it is loading");
            assert.match(await page.evaluate(() => document.getElementById("from-disk").textContent), /python3 -m http\.server/);
            await page.close();
        });
    } finally {
        await close();
        server.stop();
    }
});
