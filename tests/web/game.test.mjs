// A player's session in headless Chromium, checked by the canvas' pixels against
// the pictures: the opening wipe onto the title; Enter and the countdown; typing
// with a slip (the red "MISS!", then the blue echo); the Esc box with the clock going on
// under it and the window's keys dropped; time over and the records screen with the
// beaten records in red; Esc, Yes and the "ended" page; the records once the game is
// opened again.
// The two minutes of play pass on Chromium's virtual clock (timers, Date and
// performance.now all follow it), so the game runs unchanged and the test is quick;
// Firefox has no such clock, and there they pass in real time.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
    serveSite, launchBrowser, openGame, watchFrames, markedFrame, canvasPixels, picture, countColour, differing, waitFor, waitForTimeOver, client, firefox, gameTestTimeout,
} from "./lib.mjs";

const site = process.env.KELMORA_SITE;
const orange = [255, 150, 0], blue = [0, 0, 255], red = [255, 0, 0], gold = [255, 200, 0];
// Layout rectangles as [x, y, w, h].
const rcTyped = [0, 170, client.width, 60], rcRomaji = [0, 110, client.width, 60];
const rcReaction = [340, 320, 200, 30], rcTimeLeft = [180, 360, 120, 30];
const rcCountdown = [150, 150, 340, 40];
const rcHiScore = [30, 310, 580, 30], rcBestCombo = [30, 350, 580, 30], rcPressReturn = [60, 330, 520, 30];

const openBox = (page) => page.evaluate(() => {
    const box = document.querySelector("dialog.box[open]");
    return box ? { caption: box.querySelector(".box-caption").textContent, text: box.querySelector(".box-text").textContent } : null;
});

test("a session from the opening wipe to the records with the game opened again", { timeout: gameTestTimeout }, async () => {
    assert.ok(site, "KELMORA_SITE names the built site");
    const server = await serveSite(site);
    const { browser, close } = await launchBrowser();
    try {
        const top = picture("top"), game = picture("game"), hiscore = picture("hiscore");
        // The moments that pass in a second or two, caught by the page in every frame
        // (no picture has orange or red where the countdown shows).
        let page = await browser.newPage();
        await watchFrames(page, [
            { name: "wipe", blackShare: [0.05, 0.98] },
            { name: "digit", rect: rcCountdown, rgb: orange, ref: game, min: 40 },
            { name: "start", rect: rcCountdown, rgb: red, ref: game, min: 40 },
        ]);
        page = await openGame(browser, server.url, page);

        // The opening wipe: black bands first, then the title picture, untouched but for
        // the orange "press RETURN key to start".
        await waitFor("the opening wipe", 10, () => markedFrame(page, "wipe"));
        const title = await waitFor("the title screen", 10, async () => {
            const shot = await canvasPixels(page);
            return differing(shot, top, rcPressReturn, true) === 0 && shot;
        });
        assert.ok(countColour(title, rcPressReturn, orange, top) > 100, "no orange call to press Return");

        // Enter: a wipe onto the play picture, the orange digits, the red "Start!!", the prompt.
        await page.keyboard.press("Enter");
        const countdown = await waitFor("an orange countdown digit", 8, () => markedFrame(page, "digit"));
        assert.equal(differing(countdown, game, rcCountdown, true), 0, "outside the digit the play picture shows");
        await waitFor("the red Start!!", 6, () => markedFrame(page, "start"));
        await waitFor("the orange romaji prompt", 4, async () => countColour(await canvasPixels(page), rcRomaji, orange, game) >= 100);

        // Letters until a wrong one (red "MISS!") is followed by a right one (the blue
        // echo grows). A miss sets the multiplier to 1, so that right key scores and the
        // records are beaten at time over whatever the phrase; a right first key alone
        // scores nothing. The keys cycle, so each one the prompt may ask for comes round.
        const keys = "aiueoksthnmyrwgzdbpjfcvqxl1234567890,.-!?%";
        let echo = 0, missed = false, scored = false;
        for (let i = 0; i < 3 * keys.length && !scored; ++i) {
            await page.keyboard.press(keys[i % keys.length]);
            await new Promise((resolve) => setTimeout(resolve, 80));
            const shot = await canvasPixels(page);
            const now = countColour(shot, rcTyped, blue, game);
            if (now > echo) scored = missed;
            else if (countColour(shot, rcReaction, red, game) >= 30) missed = true;
            echo = now;
        }
        assert.ok(missed, "no wrong letter brought the red MISS!");
        assert.ok(scored, "no right letter after a miss showed in the blue echo");

        // Esc: the close question; under it the clock goes on and the window's keys are dropped.
        await page.keyboard.press("Escape");
        const box = await waitFor("the close question", 3, () => openBox(page));
        assert.equal(box.caption, "鯖にも事情ってもんが…");
        assert.equal(box.text, "ログアウトする？");
        const before = await canvasPixels(page);
        for (const key of "aiueo") await page.keyboard.press(key);
        await new Promise((resolve) => setTimeout(resolve, 1300));
        const under = await canvasPixels(page);
        assert.ok(differing(under, before, rcTimeLeft) > 0, "the clock stopped under the box");
        assert.equal(differing(under, before, rcTyped), 0, "keys reached the window under the box");
        await page.keyboard.press("Escape"); // No
        await waitFor("the box to go", 3, async () => !(await openBox(page)));
        const after = await canvasPixels(page);
        assert.ok(countColour(after, rcRomaji, orange, game) >= 100, "the game ended after No");

        // The rest of the two minutes on Chromium's virtual clock, which from now on
        // leaps to the next timer whenever the page waits: time over, then the records.
        if (!firefox) {
            const cdp = await page.createCDPSession();
            await cdp.send("Emulation.setVirtualTimePolicy", { policy: "advance" });
        }
        await waitForTimeOver(page);
        await page.keyboard.press("Enter");
        const beaten = (shot) => countColour(shot, rcHiScore, red, hiscore) >= 100 && countColour(shot, rcBestCombo, red, hiscore) >= 100;
        const records = await waitFor("the records screen with the beaten records in red", 20, async () => {
            const shot = await canvasPixels(page);
            return differing(shot, hiscore, [0, 60, client.width, 330], true) === 0 && beaten(shot) && shot;
        });
        if (process.env.KELMORA_SHOTS) await page.screenshot({ path: `${process.env.KELMORA_SHOTS}/records.png` });

        // Esc, Yes: the records are saved and the page says the game has ended.
        await page.keyboard.press("Escape");
        await waitFor("the close question", 3, () => openBox(page));
        await page.keyboard.press("Enter"); // Yes, the default button
        await waitFor("the ended page", 5, () => page.evaluate(() => !document.getElementById("ended").hidden));
        assert.equal(await page.evaluate(() => document.body.dataset.exitCode), "0");

        // Opened again, the game starts anew; Space on the title shows the saved records,
        // in gold. (A new tab, this one closed: a reload would keep Chromium's virtual
        // time, under which the page's start never settled on a busy machine.)
        const errors = page.errors;
        await page.close();
        page = await openGame(browser, server.url);
        await waitFor("the title, opened again", 10, async () => differing(await canvasPixels(page), top, rcPressReturn, true) === 0);
        await page.keyboard.press(" ");
        const reloaded = await waitFor("the saved records", 10, async () => {
            const shot = await canvasPixels(page);
            return differing(shot, hiscore, [0, 60, client.width, 330], true) === 0 &&
                countColour(shot, rcHiScore, gold, hiscore, 30) >= 100 && countColour(shot, rcBestCombo, gold, hiscore, 30) >= 100 && shot;
        });
        for (const [name, rect] of [["high score", rcHiScore], ["best combo", rcBestCombo]])
            assert.ok(countColour(reloaded, rect, red, hiscore, 30) < 20, `the saved ${name} is still red`);
        if (process.env.KELMORA_SHOTS) await page.screenshot({ path: `${process.env.KELMORA_SHOTS}/reloaded.png` });
        // The same figures as before the reload: the texts cover the same pixels.
        const mask = (shot, rect) => {
            const on = [];
            for (let y = rect[1]; y < rect[1] + rect[3]; ++y)
                for (let x = rect[0]; x < rect[0] + rect[2]; ++x) {
                    const [r, g, b] = shot.rgb(x, y), [pr, pg, pb] = hiscore.rgb(x, y);
                    on.push(Math.abs(r - pr) + Math.abs(g - pg) + Math.abs(b - pb) > 60 ? 1 : 0);
                }
            return on.join("");
        };
        for (const rect of [rcHiScore, rcBestCombo]) {
            const a = mask(reloaded, rect), b = mask(records, rect);
            const unlike = [...a].filter((bit, i) => bit !== b[i]).length, on = [...b].filter((bit) => bit === "1").length;
            assert.ok(on > 100 && unlike < on / 8, `the records after the reload are other figures (${unlike} of ${on} pixels)`);
        }
        assert.deepEqual([...errors, ...page.errors], []);
    } finally {
        await close();
        server.stop();
    }
});
