// The backend conformance suite in headless Chromium: the rule tests, built with the
// browser backend and its driver (tests/conformance/web_driver.cpp), run in their page
// on real time; GoogleTest's verdict is the test's, its output shown on a failure.
// KELMORA_GTEST_FILTER picks some of the rules while working on them.
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { serveSite, launchBrowser, waitFor, testTimeout } from "./lib.mjs";

const conformance = process.env.KELMORA_CONFORMANCE;

test("the rules of the platform contract hold on the browser backend", { timeout: testTimeout }, async () => {
    assert.ok(conformance, "KELMORA_CONFORMANCE names the built conformance page");
    const server = await serveSite(path.dirname(conformance));
    const { browser, close } = await launchBrowser();
    try {
        const page = await browser.newPage();
        const output = [], errors = [];
        page.on("console", (message) => output.push(message.text()));
        page.on("pageerror", (error) => errors.push(String(error)));
        const filter = process.env.KELMORA_GTEST_FILTER;
        const query = filter ? `?--gtest_filter=${encodeURIComponent(filter)}` : "";
        await page.goto(`${server.url}${path.basename(conformance)}/${query}`);
        const result = await waitFor("the rule tests to end", 120, async () =>
            errors.length ? { errors } : page.evaluate(() => globalThis.kelmoraConformance));
        if (process.env.KELMORA_SHOW) console.log(output.join("\n"));
        const shown = `\n${output.join("\n")}\n${errors.join("\n")}`;
        assert.deepEqual(errors, [], shown);
        assert.deepEqual(result.failed, [], shown);
        assert.ok(result.passed, shown);
        assert.ok(output.some((line) => /\[  PASSED  \]/.test(line)), shown);
    } finally {
        await close();
        server.stop();
    }
});
