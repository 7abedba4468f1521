// The Qt backend's test seam: what its tests may read and swap. The program never
// calls these, apart from qtCharCodes, which is the key mapping itself.
#pragma once

#include <platform/platform.h>

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QString>

#include <vector>

class QMainWindow;
class QWidget;

using QtWindowProc = int32_t (*)(Window, uint32_t, uintptr_t, intptr_t);

// Routes the window's events to proc instead of the core (null: back to the core).
void qtSetWindowProc(QtWindowProc proc);
// The character codes (Windows' WM_CHAR) one key press gives; none for keys that
// Windows sends no character for.
std::vector<uint32_t> qtCharCodes(int key, Qt::KeyboardModifiers modifiers, const QString& text);

const QImage& qtRetainedImage(); // the window's picture, at the device pixel ratio
// The drawing of a picture copied at a device pixel ratio, and its scale (see qt_paint).
const QImage& qtPictureForRatio(Surface surface, qreal ratio, qreal* scale);
QRegion qtPendingRegion(); // the update region waiting for a paint
int qtPaintsDelivered();   // MsgPaint deliveries so far
QMainWindow* qtFrame();    // null without a window
QWidget* qtDrawArea();
QFont qtFont(Font font);
QString qtRecordsPath(const char* fileName); // where readProfileString looks
QString qtRuntimeFolder();                   // where the lock lives (empty: nowhere)
QString qtGuardPath(const char* name);       // the lock file takeInstanceGuard takes
// Between tests: the window (if any) destroyed without its procedure, the timers
// stopped, the quit flag cleared.
void qtResetBackend();
