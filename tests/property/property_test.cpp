// Property test: many runs of the program on the simulated platform, each driven
// by events drawn from a seed, with the state record's invariants checked after
// every event against a small model of its own. A failing run is cut down to the
// shortest event list that still fails (by deleting events) and printed with its
// seed.
//   KELMORA_PROPERTY_SECONDS=S  run seeds for S seconds (default 3)
//   KELMORA_PROPERTY_SEEDS=N    run exactly N seeds (no time limit)
//   KELMORA_PROPERTY_SEED=K     the first seed (default 1): K alone reproduces a run
#include "events.h"
#include "spellings.h"

#include <support/fixture.h>
#include <support/temp_dir.h>

#include <platform/ini/ini.h>
#include <records/records.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <time.h>

namespace {

namespace fs = std::filesystem;

const std::string noticeCaption = "せっかくの記録なのに…";
const std::string resetDoneText = "キミってそういう人だったんだね";
constexpr uint64_t wipeBoundMs = 41 * 50 + 50; // 41 frames at one per tick, and the first tick

// What the run has seen, kept apart from the game's own record.
struct Model {
    int32_t combo = 0, maxCombo = 0; // from the keys judged since the game started
    int32_t scoreFloor = 0;          // the score may not fall below what it was
    uint64_t wipeMs = 0;             // virtual time the running wipe has had, unminimised
    int notices = 0;
    int gamesStarted = 0, timeOvers = 0;
    std::string typed; // every spelling accepted: the keys right in this phrase so far
};

// The key as the judge compares it: punctuation of the romaji and the digits as
// typed, every other code 32 lower.
char normalised(uint32_t code) {
    unsigned c = code & 0xFF;
    bool kept = (c != 0 && std::strchr("!%,-.?", int(c))) || (c >= '0' && c <= '9');
    return char(kept ? c : (c - 32) & 0xFF);
}

// The records the file holds now: key "0" and "1", 0 when absent (as they load).
void fileRecords(const RecordsPlace& place, int32_t* hiScore, int32_t* bestCombo) {
    std::string path = (place.blocked ? place.away : place.folder) + "/myscore.ini";
    int32_t* fields[] = {hiScore, bestCombo};
    for (int key = 0; key < 2; ++key) {
        char text[256];
        iniRead(path.c_str(), "myHiscore", key == 0 ? "0" : "1", "Nothing", text, sizeof text);
        *fields[key] = 0;
        parseRecordValue(text, fields[key]);
    }
}

std::string checkState(const Model& m, const RecordsPlace& place) {
    if (game.screen < ScreenTitle || game.screen > ScreenTimeOver)
        return "screen " + std::to_string(game.screen) + " is none of the six";
    if (game.transitionActive != 0 && game.transitionActive != 1) return "transitionActive not 0/1";
    if (game.transitionActive && game.screen != ScreenTitle && game.screen != ScreenStarting &&
        game.screen != ScreenRecords)
        return "a wipe runs into screen " + std::to_string(game.screen);
    if (m.wipeMs > wipeBoundMs) return "a wipe has run " + std::to_string(m.wipeMs) + " ms";
    size_t romaji = std::strlen(game.romajiText), typed = std::strlen(game.typedText);
    if (romaji > 0) {
        if (game.cursor < 0 || size_t(game.cursor) >= romaji)
            return "cursor " + std::to_string(game.cursor) + " outside the romaji";
        char at = game.romajiText[game.cursor];
        if (at == '\n') return "cursor on the line break";
        if (typed != size_t(game.cursor) || std::strncmp(game.typedText, game.romajiText, typed))
            return std::string("echo \"") + game.typedText + "\" is not the romaji's first " +
                   std::to_string(game.cursor) + " bytes of \"" + game.romajiText + "\"";
    } else if (typed != 0 || game.cursor != 0) {
        return "an echo or a cursor without a phrase";
    }
    if (game.anySpelling && game.screen == ScreenPlaying) {
        std::string echo = game.echoText, prompt = game.promptText;
        if (withoutBreaks(echo) != m.typed)
            return "echo \"" + echo + "\" is not the keys typed, \"" + m.typed + "\"";
        if (prompt.compare(0, echo.size(), echo) != 0)
            return "prompt \"" + prompt + "\" does not start with the echo \"" + echo + "\"";
        if (!spellingFits(game.romajiText, prompt, true))
            return "prompt \"" + prompt + "\" is no spelling of " + game.romajiText;
        if (std::count(prompt.begin(), prompt.end(), '\n') !=
            std::count(game.romajiText, game.romajiText + romaji, '\n'))
            return "prompt \"" + prompt + "\" breaks its lines otherwise than the romaji";
    }
    if (game.score < m.scoreFloor)
        return "score fell from " + std::to_string(m.scoreFloor) + " to " +
               std::to_string(game.score);
    if (game.combo != m.combo || game.gameMaxCombo != m.maxCombo)
        return "combo " + std::to_string(game.combo) + ", largest " +
               std::to_string(game.gameMaxCombo) + "; the keys make " + std::to_string(m.combo) +
               ", " + std::to_string(m.maxCombo);
    int32_t fileHi = 0, fileCombo = 0;
    fileRecords(place, &fileHi, &fileCombo);
    if (fileHi != game.storedHiScore || fileCombo != game.storedBestCombo)
        return "the file holds " + std::to_string(fileHi) + ", " + std::to_string(fileCombo) +
               " but the game thinks " + std::to_string(game.storedHiScore) + ", " +
               std::to_string(game.storedBestCombo);
    if (game.saveFailure[0] == '\0' && (fileHi != game.hiScore || fileCombo != game.bestCombo))
        return "no save failed, yet the file holds " + std::to_string(fileHi) + ", " +
               std::to_string(fileCombo) + " and memory " + std::to_string(game.hiScore) + ", " +
               std::to_string(game.bestCombo);
    return {};
}

// The model's account of one event, from what the event did.
struct Before {
    int32_t screen;
    char next;          // romajiText[cursor]
    std::string romaji; // the phrase
    bool spelled;       // every spelling accepted
    size_t boxes;
};

// Right with every spelling accepted: some spelling of the phrase goes on with it.
bool spelledRight(const Before& b, char keyChar, Model& m) {
    if (keyChar == '\0' || keyChar == '\n' ||
        !spellingFits(b.romaji.c_str(), m.typed + keyChar, false))
        return false;
    m.typed += keyChar;
    if (spellingFits(b.romaji.c_str(), m.typed, true)) m.typed.clear(); // the next phrase
    return true;
}

void followEvent(const Event& e, uint32_t code, const Before& b, Model& m) {
    bool key = e.kind == EventKind::Char || e.kind == EventKind::CorrectKey;
    auto judge = [&](char keyChar) {
        bool right = b.spelled ? spelledRight(b, keyChar, m) : keyChar == b.next;
        if (right && e.kind != EventKind::Escape) {
            m.combo += 1;
        } else {
            if (m.maxCombo < m.combo) m.maxCombo = m.combo;
            m.combo = 0;
        }
    };
    if (key && b.screen == ScreenPlaying) judge(normalised(code));
    for (const SimText& text : simTexts()) {
        if (text.text == "Start!!") {
            m.combo = m.maxCombo = m.scoreFloor = 0;
            m.typed.clear();
            ++m.gamesStarted;
        } else if (text.text == "TimeOver") {
            if (m.maxCombo < m.combo) m.maxCombo = m.combo;
            ++m.timeOvers;
        }
    }
    for (size_t i = b.boxes; i < simBoxes().size(); ++i) {
        if (simBoxes()[i].text == resetDoneText) m.maxCombo = m.scoreFloor = 0;
        if (simBoxes()[i].caption == noticeCaption) ++m.notices;
    }
    // Esc answered No is judged after its box, on whatever screen is up then: a miss.
    if (e.kind == EventKind::Escape && simWindow() && game.screen == ScreenPlaying) judge(0);
    m.scoreFloor = game.score > m.scoreFloor ? game.score : m.scoreFloor;
}

struct RunResult {
    std::string failure; // empty: every invariant held
    size_t failedAt = 0; // the event after which it failed
    size_t eventsRun = 0;
    Model model;
};

RunResult runEvents(uint32_t seed, const std::vector<Event>& events, const std::string& root) {
    RunResult run;
    RecordsPlace place{root + "/data", root + "/away"};
    fs::remove_all(place.folder);
    fs::remove_all(place.away);
    fs::create_directories(place.folder);
    SimConfig config;
    config.recordsDir = place.folder;
    config.calendarSeconds += seed; // the game's own generator: other phrases per seed
    resetWorld(config);
    // The setting is one more input: on from the start for every other seed.
    if (seed % 2)
        std::ofstream(place.folder + "/myscore.ini") << "[mySettings]\nanyRomajiSpelling=1\n";
    if (!bootGame()) {
        run.failure = "the program did not start";
        return run;
    }
    Model& m = run.model;
    for (size_t i = 0; i < events.size() && simWindow(); ++i) {
        const Event& e = events[i];
        Before b{game.screen, game.romajiText[game.cursor], game.romajiText, game.anySpelling != 0,
                 simBoxes().size()};
        bool wipeBefore = game.transitionActive, minimised = simMinimised();
        uint32_t before = simNow();
        simClearTexts();
        uint32_t code = applyEvent(e, place);
        ++run.eventsRun;
        followEvent(e, code, b, m);
        if (!game.transitionActive)
            m.wipeMs = 0;
        else if (wipeBefore && !minimised && !simMinimised())
            m.wipeMs += simNow() - before;
        if (simWindow()) {
            run.failure = checkState(m, place);
        } else { // closed: told of lost records exactly when the file lacks them
            int32_t fileHi = 0, fileCombo = 0;
            fileRecords(place, &fileHi, &fileCombo);
            bool lost = fileHi != game.hiScore || fileCombo != game.bestCombo;
            if (m.notices != (lost ? 1 : 0))
                run.failure = std::to_string(m.notices) + " notices at a close with records " +
                              (lost ? "lost" : "kept");
            else if (!simQuitPosted() || simQuitCode() != 0 || simLiveFonts() != 0)
                run.failure = "the close did not end the program cleanly";
        }
        if (m.notices > 0 && simWindow()) run.failure = "a notice while the window stays";
        if (!run.failure.empty()) {
            run.failedAt = i;
            break;
        }
    }
    if (place.blocked) fs::remove(place.folder);
    return run;
}

// The shortest list found that still fails: the events after the failure cut,
// then ever smaller chunks deleted while the run keeps failing.
std::vector<Event> shrink(uint32_t seed, std::vector<Event> events, size_t failedAt,
                          const std::string& root) {
    events.resize(failedAt + 1);
    for (size_t chunk = events.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t start = 0; start + chunk <= events.size();) {
            std::vector<Event> fewer(events.begin(), events.begin() + long(start));
            fewer.insert(fewer.end(), events.begin() + long(start + chunk), events.end());
            RunResult run = runEvents(seed, fewer, root);
            if (!run.failure.empty()) {
                fewer.resize(run.failedAt + 1);
                events = fewer;
            } else {
                start += chunk;
            }
        }
        if (chunk == 1) break;
    }
    return events;
}

uint64_t environmentNumber(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(Property, InvariantsHoldUnderRandomPlay) {
    std::string root = makeTempDir("kelmora-property-");
    ASSERT_FALSE(root.empty());
    uint64_t seeds = environmentNumber("KELMORA_PROPERTY_SEEDS", 0);
    double seconds = double(environmentNumber("KELMORA_PROPERTY_SECONDS", 3));
    uint32_t first = uint32_t(environmentNumber("KELMORA_PROPERTY_SEED", 1));
    // (std::chrono's headers do not build with the CP932 execution character set.)
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    };
    double start = now();
    auto elapsed = [&] { return now() - start; };
    uint64_t runs = 0, events = 0, games = 0, timeOvers = 0;
    for (uint32_t seed = first; seeds ? runs < seeds : runs == 0 || elapsed() < seconds; ++seed) {
        std::vector<Event> drawn = drawEvents(seed);
        RunResult run = runEvents(seed, drawn, root);
        ++runs;
        events += run.eventsRun;
        games += uint64_t(run.model.gamesStarted);
        timeOvers += uint64_t(run.model.timeOvers);
        if (run.failure.empty()) continue;
        std::vector<Event> shortest = shrink(seed, drawn, run.failedAt, root);
        std::string list;
        for (const Event& e : shortest)
            list += "  " + describe(e) + "\n";
        ADD_FAILURE() << "seed " << seed << ": " << run.failure << " (after event "
                      << run.failedAt + 1 << ")\nshortest failing list, "
                      << runEvents(seed, shortest, root).failure << ":\n"
                      << list;
        break;
    }
    fs::remove_all(root);
    std::printf("property: %llu runs (seeds %u..%llu), %llu games started, %llu time overs, "
                "%llu events, %.1f s\n",
                (unsigned long long)runs, first, (unsigned long long)(first + runs - 1),
                (unsigned long long)games, (unsigned long long)timeOvers,
                (unsigned long long)events, elapsed());
}

} // namespace
