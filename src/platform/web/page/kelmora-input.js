// The page's input side of the browser backend: the menu bar built from the core's
// table, keys and mouse turned into the messages Windows would send, and message
// boxes. Events go to the backend's queue (kelmora-page.js, loaded before this).
//   menu bar · keys and mouse · soft keyboards · boxes
// Implements: the bar's drop-downs (opened only once the backend has delivered
// MsgInitMenuPopup, so the greying is already right), '&' mnemonics as underlined
// letters with Alt+letter, arrows, Return and Esc in an open drop-down; WM_CHAR's
// codes (Enter 13, Esc 27, Ctrl+A 1, non-ASCII as CP932 bytes); the buttons'
// messages; a modal <dialog> per box, Return for its default button, Esc for No.
// With an input method on, keys come as "Process" (229): the character is taken from
// the physical key (letters, digits, - , . / and the space) as a US or JIS keyboard
// has it, and a line under the window asks for direct input, since the rest (Shift
// with a digit, other signs) differs between layouts and is not sent.
// A tap (touch) on the window focuses a text field over it, so a phone's soft keyboard
// comes up; the characters it adds are sent as keys.
// Cannot: turn an input method off, nor catch keys the browser keeps (Alt+F4, Ctrl+W).
// Depends on: a browser with <dialog> and TextDecoder's shift_jis; kelmora-page.js.
"use strict";

Object.assign(kelmoraPage, (() => {
    const page = kelmoraPage;
    const { decoder, post, wake, unlockAudio } = page;
    const $ = (id) => document.getElementById(id);
    // The core's message codes, and the backend's own page event (web_internal.h).
    const MsgClose = 4, MsgChar = 5, MsgLButtonDown = 6, MsgRButtonDown = 7, MsgCommand = 8;
    const PageOpenDropDown = 1000;
    const AnswerOk = 1, AnswerYes = 6, AnswerNo = 7;

    // ---- The menu bar, from the core's table: '&' marks the mnemonic letter ----
    const dropDowns = []; // {button, list, items: [{element, command, key}]}
    const barCommands = []; // {element, command, key}
    const items = new Map(); // command -> [elements]
    let currentDropDown = null;
    let openPosition = -1, highlighted = -1;

    function labelled(element, text) {
        let key = "";
        for (let i = 0; i < text.length; ++i) {
            if (text[i] === "&" && i + 1 < text.length) {
                ++i;
                if (text[i] !== "&" && !key) {
                    key = text[i].toUpperCase();
                    const letter = document.createElement("u");
                    letter.textContent = text[i];
                    element.append(letter);
                    continue;
                }
            }
            element.append(text[i]);
        }
        return key;
    }
    function menuAdd(kind, text, command) {
        const bar = $("menubar");
        if (kind === 0 || kind === 3) {
            const button = document.createElement("button");
            button.className = "bar-entry";
            button.tabIndex = -1;
            const key = labelled(button, text);
            bar.append(button);
            if (kind === 3) {
                barCommands.push({ element: button, command, key });
                button.addEventListener("click", () => choose(command));
                currentDropDown = null;
                return;
            }
            const position = dropDowns.length;
            const list = document.createElement("div");
            list.className = "drop-down";
            list.hidden = true;
            button.append(list);
            currentDropDown = { button, list, items: [], key };
            dropDowns.push(currentDropDown);
            button.addEventListener("mousedown", (event) => {
                if (event.target.closest(".drop-down")) return;
                event.preventDefault();
                if (openPosition === position) closeMenu();
                else if (!overlay()) post(PageOpenDropDown, position, 0);
            });
            button.addEventListener("mouseenter", () => {
                if (openPosition >= 0 && openPosition !== position) post(PageOpenDropDown, position, 0);
            });
            return;
        }
        if (!currentDropDown) return;
        const element = document.createElement("div");
        if (kind === 2) {
            element.className = "separator";
            currentDropDown.list.append(element);
            return;
        }
        element.className = "item";
        element.dataset.command = command;
        const entry = { element, command, key: labelled(element, text) };
        const owner = currentDropDown;
        owner.items.push(entry);
        owner.list.append(element);
        if (!items.has(command)) items.set(command, []);
        items.get(command).push(element);
        element.addEventListener("mouseup", (event) => {
            event.stopPropagation();
            if (!element.classList.contains("grayed")) choose(command);
        });
        element.addEventListener("mouseenter", () => highlight(owner.items.indexOf(entry)));
    }
    function enableItem(command, enabled) {
        for (const element of items.get(command) || []) element.classList.toggle("grayed", !enabled);
    }
    function checkItem(command, checked) {
        for (const element of items.get(command) || []) element.classList.toggle("checked", checked);
    }
    function openDropDown(position) {
        closeMenu();
        const dropDown = dropDowns[position];
        if (!dropDown || overlay()) return;
        openPosition = position;
        dropDown.button.classList.add("open");
        dropDown.list.hidden = false;
        highlight(keyboardOpened ? 0 : -1);
        keyboardOpened = false;
    }
    function closeMenu() {
        if (openPosition < 0) return;
        const dropDown = dropDowns[openPosition];
        dropDown.button.classList.remove("open");
        dropDown.list.hidden = true;
        highlight(-1);
        openPosition = -1;
    }
    function highlight(index) {
        const dropDown = dropDowns[openPosition];
        if (!dropDown) return;
        dropDown.items.forEach((item, i) => item.element.classList.toggle("highlighted", i === index));
        highlighted = index;
    }
    function choose(command) {
        closeMenu();
        post(MsgCommand, command, 0);
    }
    let keyboardOpened = false;
    // Keys while a drop-down is open: its mnemonics, arrows, Return, Esc.
    function menuKey(event) {
        const dropDown = dropDowns[openPosition];
        const count = dropDown.items.length;
        const key = event.key.length === 1 ? event.key.toUpperCase() : event.key;
        if (key === "Escape") return closeMenu();
        if (key === "ArrowDown" || key === "ArrowUp")
            return highlight((highlighted + (key === "ArrowDown" ? 1 : count - 1) + (highlighted < 0 && key === "ArrowUp" ? 1 : 0)) % count);
        if (key === "ArrowLeft" || key === "ArrowRight") {
            keyboardOpened = true;
            const step = key === "ArrowRight" ? 1 : dropDowns.length - 1;
            return post(PageOpenDropDown, (openPosition + step) % dropDowns.length, 0);
        }
        const item = key === "Enter" ? dropDown.items[highlighted] : dropDown.items.find((i) => i.key === key);
        if (item && !item.element.classList.contains("grayed")) choose(item.command);
    }
    // Alt+letter: a drop-down opens, or a command on the bar is chosen.
    function altKey(event) {
        const key = event.key.length === 1 ? event.key.toUpperCase() : "";
        const command = barCommands.find((entry) => entry.key === key);
        if (command) return choose(command.command);
        const position = dropDowns.findIndex((entry) => entry.key === key);
        if (position >= 0) {
            keyboardOpened = true;
            post(PageOpenDropDown, position, 0);
        }
    }

    // ---- Keys and the mouse: what Windows' WM_CHAR and button messages give ----
    let cp932 = null; // character -> its CP932 bytes, made at the first non-ASCII key
    function cp932Bytes(character) {
        if (!cp932) {
            cp932 = new Map();
            for (let b = 0xa1; b <= 0xdf; ++b) cp932.set(decoder.decode(new Uint8Array([b])), [b]);
            // NEC's selection of IBM's characters (rows ED, EE) only where IBM's own row has none.
            for (const late of [false, true])
                for (let lead = 0x81; lead <= 0xfc; ++lead) {
                    if ((lead > 0x9f && lead < 0xe0) || (lead === 0xed || lead === 0xee) !== late) continue;
                    for (let trail = 0x40; trail <= 0xfc; ++trail) {
                        if (trail === 0x7f) continue;
                        const c = decoder.decode(new Uint8Array([lead, trail]));
                        if (c.length === 1 && c !== "\ufffd" && !cp932.has(c)) cp932.set(c, [lead, trail]);
                    }
                }
        }
        return cp932.get(character) || [];
    }
    // The key's character where every layout an input method runs on agrees.
    const sameOnEveryLayout = { Minus: "-", Comma: ",", Period: ".", Slash: "/", Space: " " };
    const namedKeys = { Enter: 13, NumpadEnter: 13, Escape: 27, Backspace: 8, Tab: 9 };
    // (A soft keyboard names no key: its text comes as input events, see below.)
    function physicalCodes(event) {
        const code = event.code || "";
        if (!code) return [];
        imeNote();
        if (code in namedKeys) return [namedKeys[code]];
        if (event.ctrlKey || event.altKey) return [];
        const letter = /^Key([A-Z])$/.exec(code);
        if (letter) return [(event.shiftKey ? letter[1] : letter[1].toLowerCase()).charCodeAt(0)];
        const digit = /^(?:Digit|Numpad)(\d)$/.exec(code);
        if (digit && !(event.shiftKey && code.startsWith("Digit"))) return [digit[1].charCodeAt(0)];
        if (code in sameOnEveryLayout && !event.shiftKey) return [sameOnEveryLayout[code].charCodeAt(0)];
        return [];
    }
    function imeNote() {
        const note = $("ime-note");
        if (note) note.hidden = false;
    }
    function charCodes(event) {
        if (event.key === "Process" || event.keyCode === 229) return physicalCodes(event);
        if (event.isComposing) return [];
        switch (event.key) {
            case "Enter": return [13];
            case "Escape": return [27];
            case "Backspace": return [8];
            case "Tab": return [9];
            default: break;
        }
        const key = event.key;
        if (event.ctrlKey) {
            if (/^[a-z]$/i.test(key)) return [key.toUpperCase().charCodeAt(0) - 64];
            return key === "[" ? [27] : [];
        }
        if ([...key].length !== 1) return []; // a named key: Delete, arrows, F1...
        return characterCodes(key);
    }
    function characterCodes(character) {
        const code = character.codePointAt(0);
        if (code < 0x80) return code === 127 ? [] : [code];
        return cp932Bytes(character);
    }
    // A box that has its answer takes no more keys: those typed before the backend has
    // closed it go to the window, as Windows queues them for after the box.
    const overlay = () => [...boxes.values()].some((box) => !box.answer) || page.over();

    function onKeyDown(event) {
        if (overlay() || !page.running()) return; // a box takes its own keys
        unlockAudio();
        if (openPosition >= 0) {
            event.preventDefault();
            return menuKey(event);
        }
        if (event.altKey) {
            if (event.key !== "Alt") event.preventDefault();
            return altKey(event);
        }
        const codes = charCodes(event);
        if (!event.ctrlKey && !event.metaKey && (codes.length || event.key === "Tab")) event.preventDefault();
        const flags = 1 | (event.repeat ? 1 << 30 : 0);
        for (const code of codes) post(MsgChar, code, flags);
    }
    let touched = false; // the press that comes is a finger's
    function onMouseDown(event) {
        unlockAudio();
        $(touched ? "soft-keys" : "client").focus({ preventScroll: true });
        if (touched) event.preventDefault(); // else the press focuses the canvas after all
        touched = false;
        if (openPosition >= 0) return closeMenu(); // the click only closes the menu
        if (overlay() || event.button === 1) return;
        const x = Math.floor(event.offsetX), y = Math.floor(event.offsetY);
        const buttons = event.buttons;
        const keys = (buttons & 1 ? 1 : 0) | (buttons & 2 ? 2 : 0) | (buttons & 4 ? 0x10 : 0) |
            (event.shiftKey ? 4 : 0) | (event.ctrlKey ? 8 : 0);
        post(event.button === 2 ? MsgRButtonDown : MsgLButtonDown, keys, ((y & 0xffff) << 16) | (x & 0xffff));
    }

    // ---- Soft keyboards: what they add to the field over the window, as keys ----
    // Only additions count (an input method's rewrites of its own text do not); the
    // field is emptied whenever no composition is under way. Enter and the hardware
    // keys come as keydown, handled above.
    let softText = "";
    function onSoftInput(event) {
        const field = $("soft-keys"), now = field.value;
        let common = 0;
        while (common < softText.length && common < now.length && softText[common] === now[common]) ++common;
        if (!overlay() && page.running())
            for (const character of now.slice(common)) for (const code of characterCodes(character)) post(MsgChar, code, 1);
        softText = now;
        if (!event.isComposing) field.value = softText = "";
    }

    // ---- Message boxes: a modal <dialog>, answered by its buttons, Return or Esc ----
    const boxes = new Map(); // id -> {dialog, answer}
    let nextBox = 1;
    function openBox(message, caption, style) {
        const yesNo = (style & 0x0f) === 4;
        const id = nextBox++;
        const box = { dialog: document.createElement("dialog"), answer: 0 };
        const answer = (value) => {
            if (box.answer) return; // the first answer holds
            box.answer = value;
            wake();
        };
        box.dialog.className = "box";
        const icon = { 0x30: "warning", 0x20: "question", 0x40: "information" }[style & 0xf0] || "";
        box.dialog.innerHTML = `<div class="box-caption"></div><div class="box-body"><div class="box-icon ${icon}"></div><div class="box-text"></div></div><div class="box-buttons"></div>`;
        box.dialog.querySelector(".box-caption").textContent = caption;
        box.dialog.querySelector(".box-text").textContent = message;
        const buttons = box.dialog.querySelector(".box-buttons");
        const choices = yesNo ? [["はい(&Y)", AnswerYes], ["いいえ(&N)", AnswerNo]] : [["OK", AnswerOk]];
        const keys = new Map();
        for (const [label, value] of choices) {
            const button = document.createElement("button");
            keys.set(labelled(button, label), value);
            button.addEventListener("click", () => answer(value));
            buttons.append(button);
        }
        box.dialog.addEventListener("cancel", (event) => {
            event.preventDefault(); // Esc answers; the box stays until the backend closes it
            answer(yesNo ? AnswerNo : AnswerOk);
        });
        box.dialog.addEventListener("keydown", (event) => {
            const value = keys.get(event.key.toUpperCase());
            if (value && !event.ctrlKey) answer(value);
        });
        closeMenu();
        document.body.append(box.dialog);
        box.dialog.showModal();
        buttons.firstChild.focus(); // the default button: Return
        boxes.set(id, box);
        return id;
    }
    function boxAnswer(id) {
        const box = boxes.get(id);
        return box ? box.answer : 0;
    }
    function closeBox(id) {
        const box = boxes.get(id);
        if (!box) return;
        box.dialog.close();
        box.dialog.remove();
        boxes.delete(id);
        if (page.running()) $("client").focus();
    }


    document.addEventListener("keydown", onKeyDown);
    document.addEventListener("mousedown", (event) => {
        if (!event.target.closest || !event.target.closest("#menubar")) closeMenu();
    });
    window.addEventListener("DOMContentLoaded", () => {
        $("client").addEventListener("mousedown", (event) => {
            event.stopPropagation();
            onMouseDown(event);
        });
        $("client").addEventListener("contextmenu", (event) => event.preventDefault());
        $("client").addEventListener("pointerdown", (event) => (touched = event.pointerType === "touch"));
        $("soft-keys").addEventListener("input", onSoftInput);
        $("soft-keys").addEventListener("compositionend", () => ($("soft-keys").value = softText = ""));
        $("caption-close").addEventListener("click", () => {
            if (!overlay()) post(MsgClose, 0, 0);
        });
    });

    return { menuAdd, enableItem, checkItem, openDropDown, closeMenu, openBox, boxAnswer, closeBox };
})());
