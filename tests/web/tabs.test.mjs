// Two tabs of a site served over plain HTTP from a host name that is not localhost
// (kelmora.test, mapped to 127.0.0.1): not a secure page, so no Web Locks. The game
// still runs once: a second tab gets the second-copy warning and the refusal page
// while the first plays on, and of two tabs opened at the same moment one runs.
import { test } from "node:test";
import assert from "node:assert/strict";
import { serveSite, launchBrowser, openGame, canvasPixels, picture, differing, waitFor, testTimeout } from "./lib.mjs";

const site = process.env.KELMORA_SITE;
const rcPressReturn = [60, 330, 520, 30];

const openBox = (page) => page.evaluate(() => {
    const box = document.querySelector("dialog.box[open]");
    return box ? { caption: box.querySelector(".box-caption").textContent, text: box.querySelector(".box-text").textContent } : null;
});
const onTitle = async (page) => differing(await canvasPixels(page), picture("top"), rcPressReturn, true) === 0;
const refused = (page) => page.evaluate(() => !document.getElementById("ended-refused").hidden);
// Running (its window shown: a refused tab makes none) or refused (the warning
// answered), whichever comes. A tab in the background runs minimised, unpainted.
async function outcome(page) {
    return waitFor("the game or its refusal", 10, async () => {
        const box = await openBox(page);
        if (box && box.caption === "二重起動") {
            await page.evaluate(() => document.querySelector("dialog.box[open] button").click()); // OK, in a tab behind too
            await waitFor("the refusal page", 5, () => refused(page));
            return "refused";
        }
        return (await page.evaluate(() => !document.getElementById("frame").hidden)) && "running";
    });
}

test("two tabs on a page without Web Locks: one game", { timeout: testTimeout }, async () => {
    assert.ok(site, "KELMORA_SITE names the built site");
    const server = await serveSite(site);
    const { browser, close } = await launchBrowser({ local: ["kelmora.test"] });
    const url = server.url.replace("127.0.0.1", "kelmora.test");
    try {
        const first = await openGame(browser, url);
        assert.deepEqual(await first.evaluate(() => [isSecureContext, "locks" in navigator]), [false, false],
            "the page is secure: this would test the Web Lock");
        assert.equal(await outcome(first), "running");
        await waitFor("the title", 10, () => onTitle(first));
        const second = await openGame(browser, url);
        assert.equal(await outcome(second), "refused");
        assert.ok(await second.evaluate(() => document.getElementById("frame").hidden), "the refused tab shows a window");

        // The first plays on: a click on the title starts the wipe to a game.
        await first.bringToFront();
        await first.mouse.click(300, 300);
        await waitFor("the wipe in the first tab", 5, async () => !(await onTitle(first)));
        await second.close();
        await first.close();

        // Two at once: each hears the other ask, and one of them runs.
        const pair = await Promise.all([browser.newPage(), browser.newPage()]);
        await Promise.all(pair.map((page) => openGame(browser, url, page)));
        const outcomes = await Promise.all(pair.map(outcome));
        assert.deepEqual([...outcomes].sort(), ["refused", "running"]);
        // Once those tabs are gone, a new one runs.
        for (const page of pair) await page.close();
        assert.equal(await outcome(await openGame(browser, url)), "running");
    } finally {
        await close();
        server.stop();
    }
});
