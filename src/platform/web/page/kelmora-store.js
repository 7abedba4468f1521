// What the game keeps beyond one tab: the records file in IndexedDB, and the
// single-copy guard between tabs.
//   budgets · opening and reading · writing · the note to the player · the guard
// Implements: myscore.ini's bytes as one entry of an object store of the game's own
// ("kelmora-typing", store "files", key "myscore.ini"), read once before the game
// starts into the page's file system (/records, in memory), where the INI code reads
// and writes it; each write of the file is then one IndexedDB transaction, awaited,
// that ends the write however it ends (complete, error, abort) or fails it once its
// time budget is spent. A store that could not be read is never written, nor one
// that another tab changed meanwhile. Records kept by the earlier builds (emscripten's
// file-system database "/records") are read when the game's own store has none; that
// database is never written. The guard is a Web Lock where the page has them, else a
// BroadcastChannel handshake.
// Cannot: keep records where the browser keeps no IndexedDB (the page says so once),
// nor guard tabs that share no BroadcastChannel (another browser profile).
// Depends on: IndexedDB, BroadcastChannel, emscripten's FS (after the module loads).
"use strict";

const kelmoraStore = (() => {
    const dbName = "kelmora-typing", storeName = "files", fileName = "myscore.ini";
    const folder = "/records", path = `${folder}/${fileName}`;
    const largest = 64 << 20; // a file above this is told and left as it is
    const $ = (id) => document.getElementById(id);

    // ---- Budgets: every wait on IndexedDB ends, answered or not ----
    // Long enough for a cold store on a busy machine or a slow phone (a fresh Firefox
    // profile beside a build took over a second to open), short enough that a store
    // that never answers holds the start, or a save, for a moment only.
    const openMs = 5000;
    // Three seconds, and one more for each 8 MB of a large file.
    const budgetFor = (size) => 3000 + Math.floor(size / (8 << 20)) * 1000;
    // Measured on message turns rather than by a timer: each turn looks at the clock
    // and lets IndexedDB's answers in. (A timer would let a browser on virtual time,
    // as headless runs use, leap past the budget while IndexedDB is still working.)
    function withBudget(promise, ms, what) {
        return new Promise((resolve, reject) => {
            const start = performance.now(), turns = new MessageChannel();
            let ended = false;
            const end = (settle, value) => {
                if (ended) return;
                ended = true;
                turns.port1.close();
                settle(value);
            };
            promise.then((value) => end(resolve, value), (error) => end(reject, error));
            turns.port1.onmessage = () => {
                if (ended) return;
                if (performance.now() - start < ms) return turns.port2.postMessage(0);
                end(reject, new Error(`${what}: no answer within ${ms} ms`));
            };
            turns.port2.postMessage(0);
        });
    }
    const asked = (request) => new Promise((resolve, reject) => {
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error || new Error("request failed"));
    });
    const words = (error) => String((error && (error.message || error.name)) || error).replace(/\s+/g, " ");

    // ---- Opening and reading ----
    let db = null;
    let state = "none";  // "kept": read and writable; "none": no store; "unread": not read; "taken": changed by another tab
    let reason = "";     // why the state is not "kept"
    let known = null;    // the file's bytes as IndexedDB holds them (null: no file)
    let inStore = null;  // what the game's own store holds (null: no entry; the earlier builds' file is not in it)
    let outstanding = 0; // writes past their budget that have not ended yet
    let lastSave = "";   // "" no save yet, "ok", else why the last one failed

    function openDb() {
        return new Promise((resolve, reject) => {
            if (!self.indexedDB) throw new Error("this browser has no IndexedDB");
            const request = indexedDB.open(dbName, 1);
            request.onupgradeneeded = () => request.result.createObjectStore(storeName);
            request.onsuccess = () => {
                const opened = request.result;
                opened.onversionchange = () => {
                    opened.close();
                    if (db === opened) db = null;
                };
                resolve(opened);
            };
            request.onerror = () => reject(request.error || new Error("IndexedDB did not open"));
            request.onblocked = () => reject(new Error("IndexedDB is blocked by another tab"));
        });
    }
    // Bytes, null for no entry; anything else cannot be the file.
    function asBytes(value) {
        if (value === undefined) return null;
        if (value instanceof Uint8Array) return value;
        if (value instanceof ArrayBuffer) return new Uint8Array(value);
        throw new Error(`the stored entry is no file (${Object.prototype.toString.call(value)})`);
    }
    async function readEntry(from) {
        return asked(from.transaction(storeName, "readonly").objectStore(storeName).get(fileName));
    }
    // The earlier builds' file-system database, read only: opened without a version,
    // and not created where it never was (its upgrade is aborted).
    function readEarlier() {
        return new Promise((resolve, reject) => {
            const request = indexedDB.open(folder);
            request.onupgradeneeded = () => request.transaction.abort();
            request.onerror = (event) => {
                event.preventDefault();
                resolve(null);
            };
            request.onsuccess = () => {
                const earlier = request.result;
                if (!earlier.objectStoreNames.contains("FILE_DATA")) {
                    earlier.close();
                    return resolve(null);
                }
                asked(earlier.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").get(path))
                    .then((entry) => resolve(entry === undefined ? null : asBytes(entry && entry.contents)))
                    .catch(reject)
                    .finally(() => earlier.close());
            };
        });
    }
    function mirror(bytes) {
        if (bytes) FS.writeFile(path, bytes);
        else if (FS.analyzePath(path).exists) FS.unlink(path);
    }

    // How long the records held the start, and each save the game, goes to the page's
    // performance timeline ("kelmora-typing: records read", "...: records saved").
    async function load() {
        const began = performance.now();
        await read();
        performance.measure("kelmora-typing: records read", { start: began });
    }
    async function read() {
        FS.mkdir(folder);
        try {
            db = await withBudget(openDb(), openMs, "IndexedDB did not open");
        } catch (error) {
            return fail("none", error);
        }
        try {
            let bytes = asBytes(await withBudget(readEntry(db), openMs, "IndexedDB did not answer"));
            const fromStore = bytes !== null;
            if (!fromStore) bytes = await withBudget(readEarlier(), openMs, "the earlier records did not answer");
            if (bytes && bytes.length > largest) throw new Error(`the records file is too large (${bytes.length} bytes)`);
            known = bytes && new Uint8Array(bytes);
            inStore = fromStore ? known : null;
            mirror(known);
            state = "kept";
        } catch (error) {
            fail("unread", error);
        }
    }
    function fail(kind, error) {
        state = kind;
        reason = words(error);
        console.error(`kelmora-typing: records not loaded: ${reason}`);
        note(kind === "none" ? "none" : "unread", reason);
    }

    // ---- Writing: one transaction per write, that checks what it replaces ----
    const same = (a, b) => {
        if (!a || !b) return a === b;
        if (a.length !== b.length) return false;
        for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
        return true;
    };
    function writeEntry(into, bytes) {
        return new Promise((resolve, reject) => {
            const transaction = into.transaction(storeName, "readwrite");
            const store = transaction.objectStore(storeName);
            let failure = null;
            const read = store.get(fileName);
            read.onsuccess = () => {
                try {
                    if (!same(asBytes(read.result), inStore)) throw new Error("another tab has changed the records");
                    store.put(bytes, fileName);
                } catch (error) {
                    failure = error;
                    transaction.abort();
                }
            };
            transaction.oncomplete = () => resolve();
            transaction.onabort = () => reject(failure || transaction.error || new Error("the write was aborted"));
        });
    }
    // After the INI code changed the file in memory (iniFailure: why it could not):
    // "" once IndexedDB has the new bytes; else why not, the file in memory put back.
    async function save(iniFailure) {
        const began = performance.now();
        const failure = await saveBytes(iniFailure).catch((error) => `records not saved: ${words(error)}`);
        performance.measure("kelmora-typing: records saved", { start: began });
        lastSave = failure || "ok";
        if (failure) {
            mirror(known);
            console.error(`kelmora-typing: records not saved: ${failure}`);
            if (state === "kept" || state === "taken") note("unsaved", failure); // else the note says why already
        } else if (noteKind === "unsaved") note("", "");
        return failure;
    }
    async function saveBytes(iniFailure) {
        if (iniFailure) return iniFailure;
        if (state !== "kept") return `records not kept: ${reason}`;
        if (outstanding) return "IndexedDB has not finished the last write";
        const bytes = FS.readFile(path);
        if (bytes.length > largest) return `the records file is too large (${bytes.length} bytes)`;
        try {
            if (!db) db = await withBudget(openDb(), openMs, "IndexedDB did not open");
            const write = writeEntry(db, bytes);
            write.then(() => (known = inStore = bytes), () => {});
            try {
                await withBudget(write, budgetFor(bytes.length), "IndexedDB did not finish the write");
            } catch (error) {
                if (/^IndexedDB did not finish/.test(error.message)) {
                    // It may end later: then the store (and so the file) has what it wrote.
                    ++outstanding;
                    write.then(() => mirror(bytes), () => {}).finally(() => --outstanding);
                }
                throw error;
            }
            return "";
        } catch (error) {
            if (/another tab/.test(words(error))) {
                state = "taken";
                reason = words(error);
            }
            return `IndexedDB: ${words(error)}`;
        }
    }

    // ---- The note under the window: what the player should know about the records ----
    let noteKind = "";
    const notes = {
        none: ["このブラウザーでは記録を残せません。遊べますが、記録は保存されません。",
            "This browser keeps no records here: you can play, but nothing is saved."],
        unread: ["保存されている記録を読み込めませんでした。その記録はそのまま残し、今回の記録は保存しません。",
            "The stored records could not be read: they are left as they are, and this game's records are not saved."],
        unsaved: ["記録を保存できませんでした。", "The records could not be saved."],
    };
    function note(kind, detail) {
        noteKind = kind;
        const element = $("records-note");
        if (!element) return;
        element.hidden = !kind;
        element.dataset.kind = kind;
        if (!kind) return;
        const [japanese, english] = notes[kind];
        element.replaceChildren(japanese, document.createElement("br"), Object.assign(document.createElement("span"), {
            lang: "en", textContent: `${english} (${detail})`,
        }));
    }

    // ---- The single-copy guard: a Web Lock, else a handshake on a BroadcastChannel ----
    // 1 taken, 2 held by another tab, 0 no guard at all.
    let releaseHeld = null;
    function takeGuard(name) {
        if (navigator.locks) return takeLock(name);
        if (self.BroadcastChannel) return takeChannel(name);
        return Promise.resolve(0);
    }
    // A page reloaded while its game runs starts before the browser has let go of the
    // old page's lock: a lock held is waited for a moment before it counts as another
    // tab's. The moment is measured as the budgets are, on message turns: a timer
    // would end it at once in a browser on virtual time, and a busy machine can take
    // over a second to let the old page go.
    const reloadMs = 3000;
    function takeLock(name) {
        const hold = (resolve) => (lock) => {
            if (!lock) return resolve(2);
            resolve(1);
            return new Promise((release) => (releaseHeld = release));
        };
        return new Promise((resolve) => {
            navigator.locks
                .request(name, { ifAvailable: true }, (lock) =>
                    lock ? hold(resolve)(lock) : "busy")
                .then((result) => {
                    if (result !== "busy") return;
                    const giveUp = new AbortController();
                    let granted;
                    const given = new Promise((grant) => (granted = grant));
                    withBudget(given, reloadMs, "the lock").catch(() => giveUp.abort());
                    return navigator.locks.request(name, { signal: giveUp.signal }, (lock) => {
                        granted();
                        return hold(resolve)(lock);
                    });
                })
                .catch((error) => resolve(error && error.name === "AbortError" ? 2 : 0));
        });
    }
    // A tab that starts asks on the channel; a tab that holds the guard answers. Two
    // asking at once hear each other's question, and the smaller number wins.
    // Long enough for an answer from a busy or background tab; the start waits this.
    const askMs = 800;
    function takeChannel(name) {
        const channel = new BroadcastChannel(`kelmora-guard:${name}`);
        const me = Math.random();
        let held = false, lost = false;
        // An asker that came after ours was sent has not heard it: we ask again.
        channel.onmessage = ({ data }) => {
            if (data.kind === "held") lost = true;
            if (data.kind !== "ask" || lost) return;
            if (held) channel.postMessage({ kind: "held" });
            else if (data.id < me) lost = true;
            else channel.postMessage({ kind: "ask", id: me });
        };
        channel.postMessage({ kind: "ask", id: me });
        return new Promise((resolve) =>
            setTimeout(() => {
                if (lost) {
                    channel.close();
                    return resolve(2);
                }
                held = true;
                releaseHeld = () => channel.close();
                resolve(1);
            }, askMs),
        );
    }
    function releaseGuard() {
        if (releaseHeld) releaseHeld();
        releaseHeld = null;
    }

    return {
        load, save, takeGuard, releaseGuard,
        saved: () => lastSave === "ok",
        lastFailure: () => (lastSave === "ok" ? "" : lastSave),
    };
})();
