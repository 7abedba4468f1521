// Drawing, replaying and printing the property test's events.
#include "events.h"
#include "spellings.h"

#include <support/fixture.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

uint32_t pick(std::mt19937& random, uint32_t below) {
    return uint32_t(random() % below);
}

// The answer of a close box: mostly No, sometimes Yes (the run ends), now and then
// a box that could not be shown.
int closeAnswer(std::mt19937& random) {
    uint32_t roll = pick(random, 20);
    return roll == 0 ? AnswerYes : roll == 1 ? AnswerNone : AnswerNo;
}

uint32_t upTime(std::mt19937& random) {
    uint32_t roll = pick(random, 8); // now and then long enough for a time over
    return roll == 0  ? 0
           : roll < 4 ? pick(random, 200)
           : roll < 7 ? pick(random, 3000)
                      : pick(random, 130000);
}

uint32_t anyCode(std::mt19937& random) {
    static const char punctuation[] = "!%,-.?_'\"#$&()*+/:;<=>@[\\]^`{|}~";
    switch (pick(random, 9)) {
    case 0: return 'a' + pick(random, 26);
    case 1: return 'A' + pick(random, 26);
    case 2: return '0' + pick(random, 10);
    case 3: return uint8_t(punctuation[pick(random, sizeof punctuation - 1)]);
    case 4: return 32;
    case 5: return 13;
    case 6: { // control characters other than Esc, and Delete
        uint32_t code = 1 + pick(random, 32);
        return code == 27 ? 127 : code == 32 ? 9 : code;
    }
    case 7: return 0x80 + pick(random, 0x80); // bytes of double-byte characters
    default: return 1 + pick(random, 255);
    }
}

Event drawEvent(std::mt19937& random) {
    static const uint16_t commands[] = {IDM_START, IDM_TITLE, IDM_RECORDS,
                                        IDM_RESET, IDM_EXIT,  IDM_SPELLING};
    uint32_t roll = pick(random, 1000);
    if (roll < 330) return {EventKind::CorrectKey};
    if (roll < 360) return {EventKind::Char, 13}; // Enter: on to the next screen
    if (roll < 470) return {EventKind::Char, anyCode(random)};
    if (roll < 600) return {EventKind::Advance, 1 + pick(random, 120)};
    if (roll < 690) return {EventKind::Advance, 100 + pick(random, 3000)};
    if (roll < 790) return {EventKind::Advance, 3000 + pick(random, 60000)};
    if (roll < 810) return {EventKind::LeftClick};
    if (roll < 830) return {EventKind::RightClick};
    if (roll < 870) {
        uint16_t command = commands[pick(random, 6)];
        // A reset's four stages: each Yes four times in five.
        int answer = 0;
        for (int stage = 0; stage < 4; ++stage)
            if (pick(random, 5) != 0) answer |= 1 << stage;
        if (command == IDM_EXIT) answer = closeAnswer(random);
        return {EventKind::Command, command, answer, upTime(random)};
    }
    if (roll < 890) return {EventKind::Escape, 27, closeAnswer(random), upTime(random)};
    if (roll < 910) return {EventKind::CloseButton, 0, closeAnswer(random), upTime(random)};
    if (roll < 940) return {EventKind::Minimise};
    if (roll < 970) return {EventKind::Restore};
    if (roll < 985) return {EventKind::Uncover};
    if (roll < 993) return {EventKind::BlockFolder};
    return {EventKind::UnblockFolder};
}

void queueResetAnswers(int stages, uint32_t upMs) {
    for (int stage = 0; stage < 4; ++stage) {
        bool yes = stages & (1 << stage);
        simQueueBoxAnswer(yes ? AnswerYes : AnswerNo, upMs);
        if (!yes) break; // the reply to the No: Ok at once
    }
    if (stages == 0xF) simQueueBoxAnswer(AnswerOk, upMs); // the final box
}

} // namespace

std::vector<Event> drawEvents(uint32_t seed) {
    std::mt19937 random(seed);
    size_t count = 50 + pick(random, 351);
    std::vector<Event> events;
    while (events.size() < count) {
        events.push_back(drawEvent(random));
        // Now and then a run of correct keys, so long phrases get typed to their end.
        if (events.back().kind == EventKind::CorrectKey && pick(random, 3) == 0)
            events.insert(events.end(), 10 + pick(random, 60), Event{EventKind::CorrectKey});
    }
    return events;
}

std::string describe(const Event& e) {
    auto box = [&] {
        return " answered " + std::to_string(e.answer) + ", up " + std::to_string(e.upMs) + " ms";
    };
    switch (e.kind) {
    case EventKind::CorrectKey: return "the correct key";
    case EventKind::Char: return "character " + std::to_string(e.value);
    case EventKind::Escape: return "Esc," + box();
    case EventKind::LeftClick: return "left click";
    case EventKind::RightClick: return "right click";
    case EventKind::Command:
        return "command " + std::to_string(e.value) +
               (e.value == IDM_RESET ? ", stages answered Yes: mask " + std::to_string(e.answer) +
                                           ", up " + std::to_string(e.upMs) + " ms"
                : e.value == IDM_EXIT ? box()
                                      : "");
    case EventKind::CloseButton: return "close button," + box();
    case EventKind::Minimise: return "minimise";
    case EventKind::Restore: return "restore";
    case EventKind::Uncover: return "uncover";
    case EventKind::Advance: return "advance " + std::to_string(e.value) + " ms";
    case EventKind::BlockFolder: return "block the records folder";
    case EventKind::UnblockFolder: return "unblock the records folder";
    }
    return "?";
}

namespace {

// With every spelling accepted: one of the keys that some spelling of the rest of the
// phrase goes on with, picked by the virtual time (so a run replays alike).
char anySpelledKey() {
    static const char keys[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!%,-.?";
    std::string typed(game.echoText, size_t(game.echoLength));
    std::vector<char> fitting;
    for (const char* k = keys; *k; ++k)
        if (spellingFits(game.romajiText, typed + *k, false)) fitting.push_back(*k);
    return fitting.empty() ? 'A' : fitting[(simNow() / 7 + typed.size()) % fitting.size()];
}

} // namespace

uint32_t applyEvent(const Event& e, RecordsPlace& place) {
    switch (e.kind) {
    case EventKind::CorrectKey: {
        char next = game.romajiText[game.cursor];
        if (game.anySpelling && game.screen == ScreenPlaying) next = anySpelledKey();
        uint32_t code = next ? uint8_t(keyFor(next)) : 'a';
        simChar(code);
        return code;
    }
    case EventKind::Char: simChar(e.value); return e.value;
    case EventKind::Escape:
        simQueueBoxAnswer(e.answer, e.upMs);
        simChar(27);
        break;
    case EventKind::LeftClick: simLeftClick(); break;
    case EventKind::RightClick: simRightClick(); break;
    case EventKind::Command:
        simOpenMenu(); // what a player can choose is what the drop-down enables
        if (!simMenuEnabled(uint16_t(e.value))) break;
        // Answers only for boxes that will come: a command during a wipe is dropped.
        if (e.value == IDM_RESET && !game.transitionActive) queueResetAnswers(e.answer, e.upMs);
        if (e.value == IDM_EXIT && !game.transitionActive) simQueueBoxAnswer(e.answer, e.upMs);
        simCommand(uint16_t(e.value));
        break;
    case EventKind::CloseButton:
        simQueueBoxAnswer(e.answer, e.upMs);
        simCloseButton();
        break;
    case EventKind::Minimise: simMinimise(); break;
    case EventKind::Restore: simRestore(); break;
    case EventKind::Uncover: simUncover(); break;
    case EventKind::Advance: simAdvance(e.value); break;
    case EventKind::BlockFolder:
        if (place.blocked) break;
        fs::rename(place.folder, place.away);
        std::ofstream(place.folder) << "in the way";
        place.blocked = true;
        break;
    case EventKind::UnblockFolder:
        if (!place.blocked) break;
        fs::remove(place.folder);
        fs::rename(place.away, place.folder);
        place.blocked = false;
        break;
    }
    return 0;
}
