// The records in the browser when IndexedDB fails, one case per fault, each in a
// fresh browser context: the fault injected before the page's scripts run, records
// seeded in the store first where the case needs them. Each case then starts the
// game, reads the note under the window, shows the records screen, resets the
// records (four Yes), closes the game (Esc, Yes) and checks what the player was told
// (the note, the boxes, the ended page), how long the reset's save held the game,
// and what the store holds afterwards, read from a clean page of the same origin.
import { test } from "node:test";
import assert from "node:assert/strict";
import { serveSite, launchBrowser, openGame, canvasPixels, picture, differing, waitFor, client } from "./lib.mjs";

const site = process.env.KELMORA_SITE;
const rcPressReturn = [60, 330, 520, 30], rcHiScore = [30, 310, 580, 30], rcBestCombo = [30, 350, 580, 30];
const seeded = "[myHiscore]\r\n0=81039\r\n1=360\r\n";
const zeroed = "[myHiscore]\r\n0=0\r\n1=0\r\n";
const other = "[myHiscore]\r\n0=99999\r\n1=999\r\n";

// ---- In the page: the game's store, read and written as the site keeps it ----
// Entries name -> bytes as text (each char one byte), {large: megabytes} for a big
// file made in the page (a padding section, then the seeded records), or any other
// value as it is; earlier: the old file-system database's file, as text.
async function seed(page, { entries = {}, earlier = null }) {
    await page.evaluate(async (entries, earlier) => {
        const opened = (name, version, upgrade) => new Promise((resolve, reject) => {
            const request = indexedDB.open(name, version);
            request.onupgradeneeded = () => upgrade(request.result);
            request.onsuccess = () => resolve(request.result);
            request.onerror = () => reject(request.error);
        });
        const put = (db, store, pairs) => new Promise((resolve, reject) => {
            const transaction = db.transaction(store, "readwrite");
            for (const [key, value] of pairs) transaction.objectStore(store).put(value, key);
            transaction.oncomplete = resolve;
            transaction.onabort = () => reject(transaction.error);
        });
        const bytes = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
        const made = (value) => {
            if (typeof value === "string") return bytes(value);
            if (!value.large) return value;
            const size = value.large << 20, tail = bytes(`\r\n${value.records}`), file = new Uint8Array(size + tail.length);
            const line = bytes(`k=${"x".repeat(1021)}\r\n`);
            file.set(bytes("[padding]\r\n"));
            for (let at = 11; at + line.length <= size; at += line.length) file.set(line, at);
            file.fill(0x78, size - ((size - 11) % line.length), size);
            file.set(tail, size);
            return file;
        };
        const pairs = Object.entries(entries).map(([key, value]) => [key, made(value)]);
        const db = await opened("kelmora-typing", 1, (db) => db.createObjectStore("files"));
        await put(db, "files", pairs);
        db.close();
        if (earlier === null) return;
        const old = await opened("/records", 21, (db) => db.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp"));
        await put(old, "FILE_DATA", [["/records/myscore.ini", { timestamp: new Date(), mode: 33206, contents: bytes(earlier) }]]);
        old.close();
    }, entries, earlier);
}
// Every entry of the game's store: bytes as text (a large one as its length, head and
// tail), other values described.
const stored = (page) => page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open("kelmora-typing");
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
        const db = request.result, result = {};
        if (!db.objectStoreNames.contains("files")) return resolve(result);
        const cursor = db.transaction("files").objectStore("files").openCursor();
        cursor.onsuccess = () => {
            const at = cursor.result;
            if (!at) return resolve(result);
            const value = at.value;
            const text = (part) => String.fromCharCode(...part);
            if (value instanceof Uint8Array && value.length <= 4096) result[at.key] = text(value);
            else if (value instanceof Uint8Array)
                result[at.key] = { length: value.length, head: text(value.subarray(0, 64)), tail: text(value.subarray(value.length - 64)) };
            else result[at.key] = `other: ${JSON.stringify(value)}`;
            at.continue();
        };
    };
}));

// ---- Faults, each a script run before the page's own ----
const faults = {
    noIndexedDB: () => Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true }),
    openThrows: () => {
        IDBFactory.prototype.open = () => {
            throw new DOMException("The user denied permission to access the database.", "SecurityError");
        };
    },
    openStalls: () => {
        IDBFactory.prototype.open = () => ({}); // a request that never answers
    },
    putThrowsQuota: () => {
        IDBObjectStore.prototype.put = () => {
            throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        };
    },
    clockStandsStill: () => {
        const now = Date.now();
        Date.now = () => now;
    },
    writeStalls: () => {
        const transaction = IDBDatabase.prototype.transaction;
        IDBDatabase.prototype.transaction = function (names, mode) {
            if (mode !== "readwrite") return transaction.call(this, names, mode);
            const silent = () => ({}); // requests that never answer, a transaction that never ends
            return { objectStore: () => ({ get: silent, put: silent }), abort() {} };
        };
    },
    abortAfterWrites: () => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
            const request = put.apply(this, args);
            request.addEventListener("success", () => this.transaction.abort());
            return request;
        };
    },
};

// ---- The player's side ----
const openBox = (page) => page.evaluate(() => {
    const box = document.querySelector("dialog.box[open]");
    return box ? { caption: box.querySelector(".box-caption").textContent, text: box.querySelector(".box-text").textContent } : null;
});
const boxSaying = (page, text, seconds = 5) =>
    waitFor(`the box "${text}"`, seconds, async () => ((await openBox(page)) || {}).text?.startsWith(text));
const note = (page) => page.evaluate(() => {
    const element = document.getElementById("records-note");
    return element.hidden ? null : element.dataset.kind;
});
// Which pixels of the two records' rows differ from the picture: the same figures
// cover the same pixels.
async function recordsMask(page) {
    const hiscore = picture("hiscore");
    const shot = await waitFor("the records screen", 10, async () => {
        const shot = await canvasPixels(page);
        return differing(shot, hiscore, [0, 60, client.width, 330], true) === 0 && shot;
    });
    let mask = "";
    for (const [x0, y0, w, h] of [rcHiScore, rcBestCombo])
        for (let y = y0; y < y0 + h; ++y)
            for (let x = x0; x < x0 + w; ++x) {
                const [r, g, b] = shot.rgb(x, y), [pr, pg, pb] = hiscore.rgb(x, y);
                mask += Math.abs(r - pr) + Math.abs(g - pg) + Math.abs(b - pb) > 60 ? 1 : 0;
            }
    return mask;
}
const unlike = (a, b) => [...a].filter((bit, i) => bit !== b[i]).length;

// The page's own timing of its last read or save of the records ("read", "saved"), in ms.
const lastTimed = (page, what) =>
    page.evaluate((name) => performance.getEntriesByName(name).at(-1)?.duration, `kelmora-typing: records ${what}`);

// Title, records screen, reset, close: what the player met on the way. Once the
// title shows, another tab's records may be written (meanwhile).
async function session(page, meanwhile) {
    const top = picture("top");
    await waitFor("the title", 15, async () => differing(await canvasPixels(page), top, rcPressReturn, true) === 0);
    const seen = { readMs: await lastTimed(page, "read"), note: await note(page) };
    if (meanwhile) await seed(page, { entries: meanwhile });
    await page.keyboard.press(" ");
    seen.records = await recordsMask(page);
    await page.keyboard.down("Alt");
    await page.keyboard.press("h");
    await page.keyboard.up("Alt");
    await page.keyboard.press("i");
    for (const question of ["ハイスコアを初期化するよ？", "本当にいいの？", "後悔しない？", "……もう止めないよ"]) {
        await boxSaying(page, question);
        await page.keyboard.press("Enter");
    }
    await boxSaying(page, "キミってそういう人だったんだね");
    seen.resetSaveMs = await lastTimed(page, "saved");
    seen.noteAfterReset = await note(page);
    await page.keyboard.press("Enter");
    await page.keyboard.press("Escape");
    await boxSaying(page, "ログアウトする？");
    await page.keyboard.press("Enter");
    const end = await waitFor("a notice or the ended page", 5, async () =>
        (await openBox(page)) || ((await page.evaluate(() => !document.getElementById("ended").hidden)) && "ended"));
    seen.closeNotice = end === "ended" ? null : end.caption;
    if (end !== "ended") {
        await page.keyboard.press("Enter");
        await waitFor("the ended page", 5, () => page.evaluate(() => !document.getElementById("ended").hidden));
    }
    seen.ended = await page.evaluate(() => document.getElementById("ended-closed").textContent);
    return seen;
}

const savedPage = /記録は保存されています/, unsavedPage = /記録は保存されていません/;
// A large file after the reset: the padding kept, the records zeroed at its end.
const zeroedLarge = (before, after) => {
    const was = before["myscore.ini"], now = after["myscore.ini"];
    return now.length === was.length - (seeded.length - zeroed.length) && now.head === was.head && now.tail.endsWith(zeroed);
};

// name, what is stored first, the fault, then what must hold.
const cases = [
    { name: "no IndexedDB at all", fault: "noIndexedDB", note: "none", kept: false },
    { name: "indexedDB.open throws", entries: { "myscore.ini": seeded }, fault: "openThrows", note: "none", kept: false, untouched: true },
    { name: "the store never opens (an unwritable profile)", entries: { "myscore.ini": seeded }, fault: "openStalls", note: "none", kept: false, untouched: true, quick: true },
    { name: "every write throws a quota error", entries: { "myscore.ini": seeded }, fault: "putThrowsQuota", note: null, shown: true, failedSaves: true, untouched: true },
    { name: "a clock that stands still", entries: { "myscore.ini": seeded }, fault: "clockStandsStill", note: null, shown: true, after: zeroed },
    { name: "a write that never ends", entries: { "myscore.ini": seeded }, fault: "writeStalls", note: null, shown: true, failedSaves: true, untouched: true, quick: true },
    { name: "a transaction aborted after its writes", entries: { "myscore.ini": seeded }, fault: "abortAfterWrites", note: null, shown: true, failedSaves: true, untouched: true },
    {
        name: "a stored entry that is no file", note: "unread", kept: false, untouched: true,
        entries: { "myscore.ini": { timestamp: 1, mode: 33206, contents: "[myHiscore]\n0=99999\n" }, "other.ini": "[other]\r\nkept=1\r\n" },
    },
    {
        name: "another tab writes the records meanwhile", entries: { "myscore.ini": seeded }, shown: true, failedSaves: true,
        meanwhile: { "myscore.ini": other }, note: null, after: other,
    },
    { name: "records kept by the earlier builds", earlier: seeded, note: null, shown: true, after: zeroed },
    { name: "a 4 MB records file", entries: { "myscore.ini": { large: 4, records: seeded } }, note: null, shown: true, grown: true },
    { name: "a 50 MB records file", entries: { "myscore.ini": { large: 50, records: seeded } }, note: null, shown: true, grown: true },
    { name: "a records file too large to handle (65 MB)", entries: { "myscore.ini": { large: 65, records: seeded } }, note: "unread", kept: false, untouched: true },
];

test("the records when IndexedDB fails", { timeout: 280000 }, async (t) => {
    assert.ok(site, "KELMORA_SITE names the built site");
    const server = await serveSite(site);
    const { browser, close } = await launchBrowser();
    const play = async (entry) => {
        const context = await browser.createBrowserContext();
        try {
            const page = await context.newPage();
            await page.goto(`${server.url}fonts/README.txt`); // the origin, without the game
            if (entry.entries || entry.earlier) await seed(page, entry);
            const before = entry.entries || entry.earlier ? await stored(page) : {};
            if (entry.fault) await page.evaluateOnNewDocument(faults[entry.fault]);
            await openGame(context, server.url, page);
            const seen = await session(page, entry.meanwhile);
            const clean = await context.newPage();
            await clean.goto(`${server.url}fonts/README.txt`);
            seen.before = before;
            seen.after = await stored(clean);
            seen.errors = page.errors;
            return seen;
        } finally {
            await context.close();
        }
    };
    try {
        const blank = await play({ entries: { "myscore.ini": "" } });
        const shownRecords = await play({ entries: { "myscore.ini": seeded } });
        assert.ok(unlike(blank.records, shownRecords.records) > 100, "81039 and 360 look like 0 and 0");
        for (const entry of cases) {
            await t.test(entry.name, async () => {
                const seen = await play(entry);
                assert.equal(seen.note, entry.note, "the note under the window at the start");
                // A store that never opens holds the start for the open's budget (5 s), no
                // longer: the page's own timing, with 3 s for its turns on a loaded machine.
                assert.ok(seen.readMs < 8000, `reading the records held the start ${Math.round(seen.readMs)} ms`);
                if (entry.shown) assert.ok(unlike(seen.records, shownRecords.records) < 40, "the stored records are not shown");
                if (entry.kept === false) assert.ok(unlike(seen.records, blank.records) < 40, "records shown that were not read");
                // A write that never ends holds the game for the write's budget (3 s), no
                // longer, with 5 s for a loaded machine.
                if (entry.quick) assert.ok(seen.resetSaveMs < 8000, `the reset's save held the game ${Math.round(seen.resetSaveMs)} ms`);
                const told = entry.failedSaves || entry.kept === false;
                // A failed save is told: the note (unless it already said why), a box at the
                // close, the ended page; a good one says the records are saved.
                if (entry.failedSaves) assert.equal(seen.noteAfterReset, "unsaved");
                // The box at the close comes when the memory's records are not the file's.
                assert.equal(seen.closeNotice, entry.failedSaves ? "せっかくの記録なのに…" : null);
                assert.match(seen.ended, told ? unsavedPage : savedPage);
                if (entry.untouched) assert.deepEqual(seen.after, seen.before, "the store was written");
                if (entry.after) assert.equal(seen.after["myscore.ini"], entry.after, "the reset's zeros did not reach the store");
                if (entry.grown) assert.ok(zeroedLarge(seen.before, seen.after), JSON.stringify([seen.before, seen.after]));
                assert.ok(seen.errors.every((line) => /records not (loaded|saved)|myscore\.ini/.test(line)), seen.errors.join("\n"));
            });
        }
    } finally {
        await close();
        server.stop();
    }
});
