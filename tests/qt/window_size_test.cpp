// The main window's size on the Qt backend: one size, whatever the window manager asks.
#include "qt_fixture.h"

// One size: minimum = maximum (no maximise offered), and a full-screen or maximised
// state the window manager imposes is left again at once, at the same size.
TEST_F(QtWindowTest, TheWindowHasOneSizeAndLeavesFullScreenAndMaximised) {
    QWidget* frame = qtFrame();
    const QSize size = frame->size();
    EXPECT_EQ(frame->minimumSize(), size);
    EXPECT_EQ(frame->maximumSize(), size);
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "full screen" : "maximised");
        full ? frame->showFullScreen() : frame->showMaximized();
        EXPECT_TRUE(runUntil([frame] { return frame->windowState() == Qt::WindowNoState; }));
        runFor(20);
        EXPECT_EQ(frame->size(), size);
        EXPECT_EQ(qtDrawArea()->size(), QSize(634, 434));
    }
}
