// Players the desktop builds never meet, in headless Chromium and Firefox: the
// Japanese input method on (keys arrive as "Process", 229, with the physical key's
// code); a phone (393 by 852 CSS pixels at a ratio of 2.75, touch, no hardware
// keyboard) whose soft keyboard types through insertText; a screen much larger than
// the window; a screen of device pixel ratio 1.5, where layout edges fall inside
// device pixels; the page opened from disk.
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import {
    serveSite, launchBrowser, openGame, canvasPixels, picture, countColour, differing, blackShare, titleShown2x, waitFor, waitForTimeOver, rectPixels, client, firefox,
    gameTestTimeout,
} from "./lib.mjs";

const site = process.env.KELMORA_SITE;
const orange = [255, 150, 0], blue = [0, 0, 255], red = [255, 0, 0];
const rcPressReturn = [60, 330, 520, 30], rcRomaji = [0, 110, 634, 60], rcTyped = [0, 170, 634, 60];
const rcReaction = [340, 320, 200, 30];
const letters = "abcdefghijklmnopqrstuvwxyz";

const onTitle = async (page) => differing(await canvasPixels(page), picture("top"), rcPressReturn, true) === 0;
const shownAfterWipe = async (page) => blackShare(await canvasPixels(page)) < 0.02;
const playing = async (page) => countColour(await rectPixels(page, rcRomaji), rcRomaji, orange, picture("game")) >= 100;
// Letters through type(letter) until the game shows one: the blue echo or the red MISS!.
async function lettersReachTheGame(page, type) {
    const game = picture("game");
    for (const letter of letters) {
        await type(letter);
        await new Promise((resolve) => setTimeout(resolve, 60));
        if (countColour(await rectPixels(page, rcTyped), rcTyped, blue, game) > 0 ||
            countColour(await rectPixels(page, rcReaction), rcReaction, red, game) >= 30)
            return true;
    }
    return false;
}
// The share of layout pixels of the window's top rows (no text there) that are
// close to the picture's.
const rcTopRows = [0, 0, client.width, 100];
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

// Where the window's parts are, in CSS pixels: [id, left, right, top, bottom].
const windowBoxes = (page) => page.evaluate(() => ["frame", "menubar", "client"].map((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return [id, Math.round(r.left), Math.round(r.right), Math.round(r.top), Math.round(r.bottom)];
}));
function assertOnScreen(boxes, width, height) {
    for (const [id, left, right, top, bottom] of boxes)
        assert.ok(left >= 0 && right <= width && top >= 0 && bottom <= height, `${id} is off the screen: ${[left, right, top, bottom]}`);
}

test("the input method on, a phone with a soft keyboard, a large screen, the page from disk", { timeout: gameTestTimeout }, async (t) => {
    assert.ok(site, "KELMORA_SITE names the built site");
    const server = await serveSite(site);
    const { browser, close } = await launchBrowser();
    try {
        // Chromium takes keys as Process, touch and insertText through its DevTools
        // protocol, as a real input method and soft keyboard send them; Firefox has
        // none, so there the page itself dispatches the events they would.
        await t.test("keys as Process reach the game by their physical key, and the page asks for direct input", async (st) => {
            const page = await openGame(browser, server.url);
            st.after(() => page.isClosed() || page.close()); // no game left running for the next case
            await waitFor("the title", 10, () => onTitle(page));
            assert.equal(await shown(page, "ime-note"), false, "the input-method line before any such key");
            const cdp = firefox ? null : await page.createCDPSession();
            const process = (code) => firefox
                ? page.evaluate((code) => {
                    for (const type of ["keydown", "keyup"])
                        document.activeElement.dispatchEvent(new KeyboardEvent(type, { key: "Process", code, keyCode: 229, bubbles: true, cancelable: true }));
                }, code)
                : Promise.all(["keyDown", "keyUp"].map((type) =>
                    cdp.send("Input.dispatchKeyEvent", { type, key: "Process", code, windowsVirtualKeyCode: 229 })));
            await process("Enter");
            await waitFor("the play screen", 20, () => playing(page));
            assert.ok(await shown(page, "ime-note"), "no line asks for direct input");
            assert.ok(await lettersReachTheGame(page, (letter) => process(`Key${letter.toUpperCase()}`)), "no letter reached the game");
            await page.close();
        });

        await t.test("a phone: the window fits, a tap brings up the soft keyboard, it plays a whole game", async (st) => {
            const page = await browser.newPage();
            st.after(() => page.isClosed() || page.close());
            const phone = { width: 393, height: 852, deviceScaleFactor: 2.75 };
            if (firefox) await page.setViewport(phone); // Firefox emulates no touch screen nor phone
            else await page.emulate({
                viewport: { ...phone, isMobile: true, hasTouch: true },
                userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36",
            });
            await openGame(browser, server.url, page);
            await waitFor("the title after its wipe", 20, () => shownAfterWipe(page));
            const boxes = await windowBoxes(page);
            assertOnScreen(boxes, phone.width, phone.height);
            const [, left, right, top, bottom] = boxes[2];
            // A tap on the title starts a game. Firefox cannot emulate touch over BiDi
            // (synthesizeTouchAtPoint refuses): there the page dispatches the tap's
            // pointer and mouse events instead.
            if (firefox) await page.evaluate((x, y) => {
                const canvas = document.getElementById("client"), at = { clientX: x, clientY: y, bubbles: true, cancelable: true };
                canvas.dispatchEvent(new PointerEvent("pointerdown", { ...at, pointerType: "touch", isPrimary: true }));
                for (const type of ["mousedown", "mouseup", "click"]) canvas.dispatchEvent(new MouseEvent(type, at));
            }, (left + right) / 2, (top + bottom) / 2);
            else await page.touchscreen.tap((left + right) / 2, (top + bottom) / 2);
            assert.deepEqual(await page.evaluate(() => [document.activeElement.id, document.activeElement.tagName]), ["soft-keys", "INPUT"],
                "the tap focused no text field: no soft keyboard comes up");
            await waitFor("the play screen", 20, () => playing(page));
            const cdp = firefox ? null : await page.createCDPSession();
            // In Firefox, what a soft keyboard does: the field's text grows, then input.
            const insertText = (text) => firefox
                ? page.evaluate((text) => {
                    const field = document.getElementById("soft-keys"), init = { inputType: "insertText", data: text, bubbles: true };
                    if (field.dispatchEvent(new InputEvent("beforeinput", { ...init, cancelable: true }))) field.value += text;
                    field.dispatchEvent(new InputEvent("input", init));
                }, text)
                : cdp.send("Input.insertText", { text });
            assert.ok(await lettersReachTheGame(page, insertText), "no typed letter reached the game");
            assert.equal(await page.evaluate(() => document.getElementById("soft-keys").value), "", "the field keeps what was typed");
            // The rest of the game on Chromium's virtual clock (in Firefox in real time);
            // the soft keyboard's Enter (a keydown, as soft keyboards send it) leads from
            // time over to the records.
            if (cdp) await cdp.send("Emulation.setVirtualTimePolicy", { policy: "advance" });
            await waitForTimeOver(page);
            if (cdp)
                for (const type of ["keyDown", "keyUp"])
                    await cdp.send("Input.dispatchKeyEvent", { type, key: "Enter", code: "Enter", windowsVirtualKeyCode: 13, text: type === "keyDown" ? "\r" : undefined });
            else await page.keyboard.press("Enter");
            await waitFor("the records screen", 20, async () => likeness(await rectPixels(page, rcTopRows), picture("hiscore")) > 0.9);
            await page.close();
        });

        await t.test("a screen larger than the window: scaled up in half steps to fit, from the 2x drawings", async (st) => {
            const page = await browser.newPage();
            st.after(() => page.isClosed() || page.close());
            // [viewport, the window's scale there]
            const cases = [[{ width: 1600, height: 1000 }, 2], [{ width: 1000, height: 760 }, 1.5], [{ width: 900, height: 700 }, 1]];
            await page.setViewport(cases[0][0]);
            await openGame(browser, server.url, page);
            await waitFor("the title from its 2x drawing", 20, () => titleShown2x(page));
            for (const [viewport, scale] of cases) {
                await page.setViewport(viewport);
                const want = [Math.round(client.width * scale), Math.round(client.height * scale)];
                await waitFor(`the canvas at ${scale}x in ${viewport.width} by ${viewport.height}`, 10, () => page.evaluate((want) => {
                    const canvas = document.getElementById("client");
                    return canvas.width === want[0] && canvas.height === want[1];
                }, want));
                const boxes = await windowBoxes(page);
                assertOnScreen(boxes, viewport.width, viewport.height);
                const [, left, right, top, bottom] = boxes[2];
                assert.deepEqual([right - left, bottom - top], want, "the canvas is not shown at its own size: blown up or shrunk");
            }
            // Back where the window fits, pixel for pixel from the 1x drawing.
            await waitFor("the title at 1x", 10, () => onTitle(page));
            await page.setViewport(cases[0][0]);
            await waitFor("the title from its 2x drawing again", 10, () => titleShown2x(page));
            assert.deepEqual(page.errors, []);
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
