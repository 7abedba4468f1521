// The browser backend's test seam: what a test page may read and reset. The program
// never calls these. Pixels are read from the page's canvas itself.
#pragma once

#include <platform/platform.h>

#include <functional>
#include <vector>

std::vector<Rect> webPendingRegion(); // the update region waiting for a paint
int webPaintsDelivered();             // MsgPaint deliveries so far
bool webBoxUp();                      // a message box is up: window input is dropped
// A fresh backend: the window gone unannounced, no timers, no quit, the page's queue
// and menu bar emptied.
void webResetBackend();
// Runs the loop (quit or not) until condition holds, timeoutMs at most; condition().
bool webRunUntil(const std::function<bool()>& condition, int timeoutMs);
