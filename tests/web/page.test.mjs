// The browser page around the game, in headless Chromium at a device pixel ratio
// of 2: the canvas has the device's pixels with the pictures' pixels doubled; the
// menu bar's drop-downs grey their items by the game's rules when they open, by
// Alt+letter and by the mouse; Alt+Z asks to close; a second tab is refused with
// the second-copy warning while the first plays on (a click starts its game).
import { test } from "node:test";
import assert from "node:assert/strict";
import { serveSite, launchBrowser, openGame, canvasPixels, picture, waitFor, client } from "./lib.mjs";

const site = process.env.KELMORA_SITE;

// The canvas' size once the window is shown.
const canvasSize = (page) => page.evaluate(() => {
    const canvas = document.getElementById("client");
    return document.getElementById("frame").hidden ? null : [canvas.width, canvas.height];
});
const dropDown = (page) => page.evaluate(() => {
    const open = document.querySelector(".bar-entry.open");
    if (!open) return null;
    return [...open.querySelectorAll(".item")].map((item) => `${item.textContent}${item.classList.contains("grayed") ? " (grayed)" : ""}`);
});
const openBox = (page) => page.evaluate(() => {
    const box = document.querySelector("dialog.box[open]");
    return box ? { caption: box.querySelector(".box-caption").textContent, text: box.querySelector(".box-text").textContent } : null;
});
// The whole title picture, but for the call to press Return, each of its pixels a
// square of four device pixels.
const titleShown = async (page) => {
    const top = picture("top"), shot = await canvasPixels(page);
    for (let y = 0; y < client.height; ++y)
        for (let x = 0; x < client.width; ++x) {
            if (y >= 330 && y < 360) continue; // rcPressReturn
            const want = top.rgb(x, y);
            for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) {
                const got = shot.rgb(2 * x + dx, 2 * y + dy);
                if (got[0] !== want[0] || got[1] !== want[1] || got[2] !== want[2]) return false;
            }
        }
    return true;
};

test("the page: HiDPI canvas, the menu bar's rules, a second tab refused", { timeout: 60000 }, async () => {
    assert.ok(site, "KELMORA_SITE names the built site");
    const server = await serveSite(site);
    const { browser, close } = await launchBrowser({ scale: 2 });
    try {
        const page = await openGame(browser, server.url);
        const size = await waitFor("the window", 10, () => canvasSize(page));
        assert.deepEqual(size, [1268, 868], "the canvas does not have the device's pixels");
        await waitFor("the title, each picture pixel doubled", 10, () => titleShown(page));

        // Drop-downs open after the game's rules have greyed their items.
        await page.keyboard.down("Alt");
        await page.keyboard.press("h");
        await page.keyboard.up("Alt");
        assert.deepEqual(await waitFor("the high-score drop-down", 3, () => dropDown(page)),
            ["ハイスコアを見る(L)", "初期化(I) (grayed)"]);
        await page.keyboard.press("i"); // grayed: nothing happens, the drop-down stays
        assert.ok(await dropDown(page), "a grayed item was chosen");
        await page.keyboard.press("Escape");
        assert.equal(await dropDown(page), null, "Esc left the drop-down open");
        assert.equal(await openBox(page), null, "the Esc that closed the menu reached the game");
        await page.click(".bar-entry:first-child");
        assert.deepEqual(await waitFor("the game drop-down", 3, () => dropDown(page)),
            ["ゲームスタート(S)", "タイトルに戻る(T) (grayed)"]);
        await page.keyboard.press("Escape");

        // Alt+Z, the command on the bar: the close question; No keeps the game.
        await page.keyboard.down("Alt");
        await page.keyboard.press("z");
        await page.keyboard.up("Alt");
        const question = await waitFor("the close question", 3, () => openBox(page));
        assert.equal(question.text, "ログアウトする？");
        await page.click("dialog.box button:last-child"); // いいえ
        await waitFor("the box to go", 3, async () => !(await openBox(page)));

        // A second tab: the second-copy warning, then the page says the game runs elsewhere.
        const second = await openGame(browser, server.url);
        const warning = await waitFor("the second-copy warning", 10, () => openBox(second));
        assert.deepEqual(warning, { caption: "二重起動", text: "index.html\n二重起動しちゃだめだよ？" });
        await second.keyboard.press("Enter");
        await waitFor("the refusal page", 5, () => second.evaluate(() => !document.getElementById("ended-refused").hidden));
        assert.ok(await second.evaluate(() => document.getElementById("frame").hidden), "the refused tab shows a window");
        assert.equal(await second.evaluate(() => document.body.dataset.exitCode), "0");

        // The first tab plays on: a left click on the title starts the wipe to a game.
        await page.bringToFront();
        await page.mouse.click(300, 300);
        await waitFor("the wipe in the first tab", 5, async () => !(await titleShown(page)));
        assert.deepEqual([...page.errors, ...second.errors], []);
    } finally {
        await close();
        server.stop();
    }
});
