#include <game/texts.h>
#include <state/state.h>

#include <cstring>

namespace {

// before, the decimal digits of value (with '-' when negative), after, into a
// 32-byte buffer; every text here fits with room to spare.
void formatNumber(char (&buffer)[32], const char* before, int32_t value, const char* after) {
    char digits[12];
    int count = 0;
    // Work on the magnitude as unsigned so that -2147483648 needs no special case.
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    size_t length = std::strlen(before);
    std::memcpy(buffer, before, length);
    if (value < 0) buffer[length++] = '-';
    while (count > 0)
        buffer[length++] = digits[--count];
    std::strcpy(buffer + length, after);
}

} // namespace

void formatReaction(int32_t milliseconds) {
    formatNumber(game.reactionText, "反応時間[", milliseconds, "ミリ秒]");
}

void formatScore() {
    formatNumber(game.scoreText, "", game.score, "点");
}

void formatCombo() {
    formatNumber(game.comboText, "", game.combo, "Combo");
}

void formatTimeLeft() {
    formatNumber(game.timeLeftText, "残り　", game.secondsLeft, "秒");
}
