// The Windows model, written once: the order in which a backend's loop delivers what
// waits (rule 1 of platform.h), and which messages a message box holds off (rule 5).
// Knows no toolkit.
#pragma once

#include <platform/platform.h>

enum class Turn { Input, Paint, Timer, Idle };

// Input first; a paint only when no input waits; a timer tick only when neither does.
constexpr Turn nextTurn(bool inputWaits, bool paintWaits, bool tickWaits) {
    return inputWaits   ? Turn::Input
           : paintWaits ? Turn::Paint
           : tickWaits  ? Turn::Timer
                        : Turn::Idle;
}

// The window's input, dropped while a message box is up: keys, clicks, menu commands
// and close requests. Paints and ticks go on.
constexpr bool isWindowInput(uint32_t message) {
    return message == MsgChar || message == MsgLButtonDown || message == MsgRButtonDown ||
           message == MsgCommand || message == MsgClose;
}
