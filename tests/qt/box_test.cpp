// Message boxes on the Qt backend: the nested loop keeps the window's timers and
// paints going, holds off its input, and maps the keys to the answers.
#include "qt_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// Presses key in the box that is up, if any.
void pressInBox(Qt::Key key) {
    if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, key);
}

} // namespace

using BoxTest = QtWindowTest;

// The box is opened from inside a tick, as a failed timer stop at time over opens
// it: both timers (the opening one too) and the paints their ticks ask for go on,
// while keys and clicks aimed at the window are dropped.
TEST_F(BoxTest, BoxKeepsTimersAndPaintsGoingAndHoldsInput) {
    struct Counts {
        int frameTicks = 0, clockTicks = 0, paints = 0;
    };
    static Counts counts;
    static Counts atOpen, whileUp;
    static int answer = -1;
    counts = atOpen = whileUp = Counts{};
    answer = -1;
    handler = [](Window w, uint32_t message, uintptr_t wp, intptr_t lp) -> int32_t {
        switch (message) {
        case MsgTimer:
            if (wp == 1) {
                ++counts.frameTicks;
                invalidate(w, nullptr, false);
            } else if (wp == 2 && ++counts.clockTicks == 1) {
                atOpen = counts;
                answer = messageBox(w, "Close?", "Box", BoxYesNo | BoxIconQuestion);
            }
            return 0;
        case MsgPaint: ++counts.paints; return defaultWindowProc(w, message, wp, lp);
        default: return defaultWindowProc(w, message, wp, lp);
        }
    };
    setTimer(window, 1, 20);
    setTimer(window, 2, 100);
    QTimer::singleShot(400, [] {
        QWindow* main = qtFrame()->windowHandle();
        QTest::keyClick(main, Qt::Key_A);
        QTest::keyClick(main, Qt::Key_Return);
        QTest::mouseClick(main, Qt::LeftButton, {}, QPoint(300, 300));
    });
    QTimer::singleShot(700, [] {
        whileUp = counts;
        pressInBox(Qt::Key_Return);
    });
    ASSERT_TRUE(runUntil([] { return answer != -1; }, 3000));
    EXPECT_EQ(answer, AnswerYes);
    EXPECT_GE(whileUp.frameTicks - atOpen.frameTicks, 10);
    EXPECT_GE(whileUp.clockTicks - atOpen.clockTicks, 3);
    EXPECT_GE(whileUp.paints - atOpen.paints, 10);
    EXPECT_TRUE(eventsOf(MsgChar).empty());
    EXPECT_TRUE(eventsOf(MsgLButtonDown).empty());

    int ticks = counts.clockTicks;
    runFor(250);
    EXPECT_GE(counts.clockTicks - ticks, 1);
}

TEST_F(BoxTest, ReturnAnswersTheDefaultAndEscTheEscapeButton) {
    struct Case {
        uint32_t style;
        Qt::Key key;
        int answer;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {BoxYesNo | BoxIconQuestion, Qt::Key_Return, AnswerYes, QMessageBox::Question},
        {BoxYesNo | BoxIconQuestion, Qt::Key_Escape, AnswerNo, QMessageBox::Question},
        {BoxOk | BoxIconWarning, Qt::Key_Return, AnswerOk, QMessageBox::Warning},
        {BoxOk | BoxIconInformation, Qt::Key_Escape, AnswerOk, QMessageBox::Information},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        static QMessageBox::Icon shown;
        shown = QMessageBox::NoIcon;
        Qt::Key key = c.key;
        QTimer::singleShot(50, [key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box) shown = box->icon();
            pressInBox(key);
        });
        EXPECT_EQ(messageBox(window, "Text", "Caption", c.style), c.answer);
        EXPECT_EQ(shown, c.icon);
    }
    // No owner: the second-copy warning is shown before any window exists.
    QTimer::singleShot(50, [] { pressInBox(Qt::Key_Return); });
    EXPECT_EQ(messageBox(nullptr, "Text", "Caption", BoxOk | BoxIconWarning), AnswerOk);
}
