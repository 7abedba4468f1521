// The Qt backend's test seam: what its tests may read and reset. The program never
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

// The character codes (Windows' WM_CHAR) one key press gives; none for keys that
// Windows sends no character for.
std::vector<uint32_t> qtCharCodes(int key, Qt::KeyboardModifiers modifiers, const QString& text);

const QImage& qtRetainedImage(); // the window's picture, at the device pixel ratio
// The drawing of a picture copied at a device pixel ratio, and its scale (see qt_paint).
const QImage& qtPictureForRatio(Surface surface, qreal ratio, qreal* scale);
QRegion qtPendingRegion(); // the update region waiting for a paint
int qtPaintsDelivered();   // MsgPaint deliveries so far
Window qtWindow();         // the main window's handle, null without a window
QMainWindow* qtFrame();    // null without a window
QWidget* qtDrawArea();
QFont qtFont(Font font);
QString qtRecordsPath(const char* fileName); // where readProfileString looks
QString qtRuntimeFolder();                   // where the lock lives (empty: nowhere)
QString qtGuardPath(const char* name);       // the lock file takeInstanceGuard takes
// Between tests: the window (if any) destroyed without its procedure, the timers
// stopped, the quit flag cleared.
void qtResetBackend();
