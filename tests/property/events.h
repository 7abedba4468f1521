// The property test's events: what a player (and the machine around the game) can
// do, drawn from a seed, replayed on the simulated platform, and printed.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

enum class EventKind : uint8_t {
    CorrectKey, // the key for the next romaji character, whatever it is then (with
                // every spelling accepted: one of the keys some spelling goes on with)
    Char,       // one character code (value)
    Escape,     // Esc, the close box answered `answer`, up `upMs`
    LeftClick,
    RightClick,
    Command,     // the drop-down opened, then command `value` if it is enabled
    CloseButton, // the caption's button, the box answered `answer`, up `upMs`
    Minimise,
    Restore,
    Uncover,       // another window moved off ours
    Advance,       // `value` ms of virtual time
    BlockFolder,   // a file where the records folder should be: saves fail
    UnblockFolder, // the folder back, with the file it held
};

struct Event {
    EventKind kind;
    uint32_t value = 0;
    int answer = 0;    // first box's answer; for IDM_RESET, bit i set: stage i Yes
    uint32_t upMs = 0; // how long each box of the event stays up
};

// A run's events from its seed: 50 to 400 draws, a draw of the correct key now
// and then followed by a run of them.
std::vector<Event> drawEvents(uint32_t seed);
// One line, as a reader reproducing it would want it.
std::string describe(const Event& event);

// Where a run keeps its records file, and the blocked state of that folder.
struct RecordsPlace {
    std::string folder; // the folder the simulated platform writes to
    std::string away;   // where the folder waits while a file blocks its place
    bool blocked = false;
};
// Sends the event to the simulated platform (the window must exist). Returns the
// character code it typed, 0 for events that type none.
uint32_t applyEvent(const Event& event, RecordsPlace& place);
