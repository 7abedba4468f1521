// The browser page around the game, in headless Chromium at a device pixel ratio
// of 2: the canvas has the device's pixels, the pictures drawn from their 2x PNGs; the
// menu bar's drop-downs grey their items by the game's rules when they open, by
// Alt+letter and by the mouse; Alt+Z asks to close; a second tab is refused with
// the second-copy warning while the first plays on (a click starts its game).
import { test } from "node:test";
import assert from "node:assert/strict";
import { serveSite, launchBrowser, openGame, canvasPixels, picture, drawing, titleShown2x, waitFor, client, testTimeout } from "./lib.mjs";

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
// A few device pixels where the 2x drawing is not the 640 by 480 one doubled.
const ownPixels2x = () => {
    const top = picture("top"), top2x = drawing("top", 2), points = [];
    for (let y = 0; y < 2 * client.height && points.length < 5; y += 7)
        for (let x = 0; x < 2 * client.width && points.length < 5; x += 13)
            if (String(top2x.rgb(x, y)) !== String(top.rgb(x >> 1, y >> 1))) points.push([x, y, top2x.rgb(x, y)]);
    return points;
};

test("the page: HiDPI canvas, the menu bar's rules, a second tab refused", { timeout: testTimeout }, async () => {
    assert.ok(site, "KELMORA_SITE names the built site");
    const server = await serveSite(site);
    const { browser, close } = await launchBrowser({ scale: 2 });
    try {
        const page = await openGame(browser, server.url);
        const size = await waitFor("the window", 10, () => canvasSize(page));
        assert.deepEqual(size, [1268, 868], "the canvas does not have the device's pixels");
        await waitFor("the title from its 2x drawing", 10, () => titleShown2x(page));
        const points = ownPixels2x();
        assert.equal(points.length, 5, "the 2x title drawing is the 1x one doubled: nothing to tell them apart");
        const shot = await canvasPixels(page);
        for (const [x, y, want] of points) assert.deepEqual(shot.rgb(x, y), want, `device pixel ${x},${y}`);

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
            ["ゲームスタート(S)", "タイトルに戻る(T) (grayed)", "ローマ字の打ち方を選ばない(R)"]);
        await page.keyboard.press("Escape");

        // Alt+Z, the command on the bar: the close question; No keeps the game.
        await page.keyboard.down("Alt");
        await page.keyboard.press("z");
        await page.keyboard.up("Alt");
        const question = await waitFor("the close question", 3, () => openBox(page));
        assert.equal(question.text, "ログアウトする？");
        await page.click("dialog.box button:last-child"); // いいえ
        await waitFor("the box to go", 3, async () => !(await openBox(page)));
        // A key typed after the answer, before the game has closed the box (both in one
        // turn of the page here; a loaded machine can make it so), reaches the window.
        await page.keyboard.down("Alt");
        await page.keyboard.press("z");
        await page.keyboard.up("Alt");
        await waitFor("the close question again", 3, () => openBox(page));
        await page.evaluate(() => {
            const box = document.querySelector("dialog.box[open]");
            box.dataset.answered = "";
            box.querySelector("button:last-child").click();
            document.activeElement.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", code: "Escape", keyCode: 27, bubbles: true, cancelable: true }));
        });
        assert.equal(await waitFor("the Esc typed ahead to ask again", 3, () => page.evaluate(() =>
            document.querySelector("dialog.box[open]:not([data-answered]) .box-text")?.textContent)), "ログアウトする？");
        await page.click("dialog.box button:last-child");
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
        await waitFor("the wipe in the first tab", 5, async () => !(await titleShown2x(page)));
        assert.deepEqual([...page.errors, ...second.errors], []);
    } finally {
        await close();
        server.stop();
    }
});
