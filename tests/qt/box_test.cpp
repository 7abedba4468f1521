// Message boxes on the Qt backend: the keys that answer them and their icons. (That a
// box keeps timers and paints going and holds off input is a rule of every backend:
// tests/conformance.)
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
