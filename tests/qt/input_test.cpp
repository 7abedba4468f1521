// Keys, buttons and the menu on the Qt backend: the characters Windows would send,
// and the menu bar built from the program's own table.
#include "../support/menu_rules.h"
#include "qt_fixture.h"

#include <app/menu.h>
#include <state/state.h>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using InputTest = QtWindowTest;

// Calls the translation function directly, with no window or event loop, so a failure here lies in
// the key table and not in event delivery. An empty code list means that the key must give no
// character at all.
TEST(KeyTable, KeysGiveTheCharactersWindowsSends) {
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::vector<uint32_t> codes;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // A Ctrl combination gives the character's code less 64: A is 65 and gives 1, Z is 90 and
    // gives 26, [ is 91 and gives 27. The Ctrl+C row has empty text, so its 3 can only come from
    // the key and modifier. Delete and Alt+letter do carry text and must still give nothing, so
    // text alone cannot decide. Rows with key 0 have only their text to go by.
    const Case cases[] = {
        {"letter", Qt::Key_A, none, "a", {'a'}},
        {"Shift+letter", Qt::Key_A, Qt::ShiftModifier, "A", {'A'}},
        {"digit", Qt::Key_5, none, "5", {'5'}},
        {"Enter", Qt::Key_Return, none, "\r", {13}},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", {13}},
        {"Esc", Qt::Key_Escape, none, "\x1b", {27}},
        {"Space", Qt::Key_Space, none, " ", {32}},
        {"Backspace", Qt::Key_Backspace, none, "\b", {8}},
        {"Tab", Qt::Key_Tab, none, "\t", {9}},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "", {9}},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "\x01", {1}},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "\x1a", {26}},
        {"Ctrl+C without text", Qt::Key_C, Qt::ControlModifier, "", {3}},
        {"Ctrl+[", Qt::Key_BracketLeft, Qt::ControlModifier, "\x1b", {27}},
        {"Delete", Qt::Key_Delete, none, "\x7f", {}},
        {"Alt+letter", Qt::Key_G, Qt::AltModifier, "g", {}},
        {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, "", {}},
        {"F1", Qt::Key_F1, none, "", {}},
        {"kana", 0, none, QString::fromUtf8("あ"), {0x82, 0xA0}},
        {"fullwidth tilde, CP932 not Shift-JIS", 0, none, QString::fromUtf8("～"), {0x81, 0x60}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qtCharCodes(c.key, c.modifiers, c.text), c.codes) << c.what;
}

// Through the widget: repeats give characters again, releases none; Tab stays with
// the game; text from an input method arrives as its CP932 bytes; both buttons.
TEST_F(InputTest, KeyPressesButtonsAndInputMethodTextReachTheProcedure) {
    QWidget* area = qtDrawArea();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k", false);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k", true);
    // Marked as a repeat like the press before it, since a held key can produce release and press
    // pairs; only the presses may count.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier, "k", true);
    QCoreApplication::sendEvent(area, &press);
    QCoreApplication::sendEvent(area, &repeat);
    QCoreApplication::sendEvent(area, &release);
    // Sent to the window rather than to the widget, so Qt's own focus handling gets its chance at
    // Tab; the focus check below shows that it did not take the key.
    QTest::keyClick(qtFrame()->windowHandle(), Qt::Key_Tab);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("あい"));
    QCoreApplication::sendEvent(area, &commit);
    // The click goes to the whole window, so the point inside the drawing area is mapped to the
    // frame's coordinates first.
    QTest::mouseClick(qtFrame()->windowHandle(), Qt::LeftButton, {},
                      area->mapTo(qtFrame(), QPoint(5, 5)));
    QTest::mouseClick(qtFrame()->windowHandle(), Qt::RightButton, {},
                      area->mapTo(qtFrame(), QPoint(5, 5)));
    runFor(20);

    std::vector<uintptr_t> chars;
    for (const Event& event : eventsOf(MsgChar))
        chars.push_back(event.wParam);
    // Each double-byte character arrives as two messages, lead byte first: あ is 0x82 0xA0 and い is
    // 0x82 0xA2.
    EXPECT_EQ(chars, (std::vector<uintptr_t>{'k', 'k', 9, 0x82, 0xA0, 0x82, 0xA2}));
    EXPECT_TRUE(area->hasFocus());
    EXPECT_EQ(eventsOf(MsgLButtonDown).size(), 1u);
    EXPECT_EQ(eventsOf(MsgRButtonDown).size(), 1u);
}

// Swaps the base fixture's window for one with the real menu, and answers the opening of a
// drop-down by applying the enabling rules to it.
class MenuTest : public QtWindowTest {
  protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        qtResetBackend(); // again, with the program's own menu table
        registerWindowClass({testWindowProc, "menu window", "MYICON", menuTable, menuTableCount});
        window = createWindow("menu window", "KelmoraTyping", 640, 480);
        showWindow(window, 0);
        // The tests send keys to this window; a failed assertion here keeps the test body from
        // running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(qtFrame()));
        handler = [](Window w, uint32_t message, uintptr_t wp, intptr_t lp) -> int32_t {
            if (message == MsgInitMenuPopup) {
                game.menu = windowMenu(w);
                applyMenuRules(w);
                return 0;
            }
            return defaultWindowProc(w, message, wp, lp);
        };
    }
    void TearDown() override {
        // The game state is global, so a screen or menu handle set here would otherwise carry over
        // into the next test.
        game = GameState{};
        QtWindowTest::TearDown();
    }
    static QList<QAction*> bar() { return qtFrame()->menuBar()->actions(); }
};

TEST_F(MenuTest, BarHasTheTextsOrderMnemonicsAndCommandsOfTheTable) {
    struct Item {
        const char* text;
        int command; // -1: a separator
    };
    const QList<QAction*> top = bar();
    // Fatal, because the lines below index all three entries.
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->text(), QString::fromUtf8("ゲーム(&G)"));
    EXPECT_EQ(top[1]->text(), QString::fromUtf8("ハイスコア(&H)"));
    EXPECT_EQ(top[2]->text(), QString::fromUtf8("終了(&Z)"));
    EXPECT_EQ(QKeySequence::mnemonic(top[0]->text()), QKeySequence(Qt::ALT | Qt::Key_G));
    EXPECT_EQ(QKeySequence::mnemonic(top[1]->text()), QKeySequence(Qt::ALT | Qt::Key_H));
    EXPECT_EQ(QKeySequence::mnemonic(top[2]->text()), QKeySequence(Qt::ALT | Qt::Key_Z));
    EXPECT_EQ(top[2]->menu(), nullptr); // a command on the bar itself
    EXPECT_EQ(top[2]->data().toInt(), IDM_EXIT);

    const std::vector<std::vector<Item>> dropDowns = {
        {{"ゲームスタート(&S)", IDM_START},
         {"", -1},
         {"タイトルに戻る(&T)", IDM_TITLE},
         {"", -1},
         {"ローマ字の打ち方を選ばない(&R)", IDM_SPELLING}},
        {{"ハイスコアを見る(&L)", IDM_RECORDS}, {"初期化(&I)", IDM_RESET}},
    };
    // Only the first two entries have drop-downs; the third was checked above to have none.
    for (int d = 0; d < 2; ++d) {
        ASSERT_NE(top[d]->menu(), nullptr);
        const QList<QAction*> items = top[d]->menu()->actions();
        ASSERT_EQ(size_t(items.size()), dropDowns[size_t(d)].size());
        for (int i = 0; i < items.size(); ++i) {
            const Item& want = dropDowns[size_t(d)][size_t(i)];
            EXPECT_EQ(items[i]->isSeparator(), want.command == -1);
            if (want.command == -1) continue;
            EXPECT_EQ(items[i]->text(), QString::fromUtf8(want.text));
            EXPECT_EQ(items[i]->data().toInt(), want.command);
        }
    }

    // Choosing an item, the bar command, and Alt+Z give the commands, never a character.
    top[0]->menu()->actions()[2]->trigger();
    top[2]->trigger();
    QTest::keyClick(qtFrame()->windowHandle(), Qt::Key_Z, Qt::AltModifier);
    runFor(30);
    std::vector<uintptr_t> commands;
    for (const Event& event : eventsOf(MsgCommand))
        commands.push_back(event.wParam);
    // Separators count as actions, so index 2 of the first menu is the title command. The exit
    // command comes twice, once from the trigger and once from Alt+Z.
    EXPECT_EQ(commands, (std::vector<uintptr_t>{IDM_TITLE, IDM_EXIT, IDM_EXIT}));
    EXPECT_TRUE(eventsOf(MsgChar).empty());
}

// Opening a drop-down runs the enabling rules first, whichever drop-down it is.
TEST_F(MenuTest, ItemsAreEnabledByScreenWhenADropDownOpens) {
    QMenu* gameMenu = bar()[0]->menu();
    QMenu* recordsMenu = bar()[1]->menu();
    for (const MenuRule& c : menuRules) {
        SCOPED_TRACE(c.screen);
        game.screen = c.screen;
        // Odd screens open the first menu and even ones the second, while the items of both are
        // checked each time.
        QMenu* opened = c.screen % 2 ? gameMenu : recordsMenu;
        size_t before = eventsOf(MsgInitMenuPopup).size();
        // popup() returns while the menu is still open, so the message count and the item states
        // can be checked at once.
        opened->popup(qtFrame()->mapToGlobal(QPoint(10, 10)));
        EXPECT_EQ(eventsOf(MsgInitMenuPopup).size(), before + 1);
        EXPECT_TRUE(gameMenu->actions()[0]->isEnabled());
        EXPECT_EQ(gameMenu->actions()[2]->isEnabled(), c.title);
        EXPECT_EQ(recordsMenu->actions()[0]->isEnabled(), c.records);
        EXPECT_EQ(recordsMenu->actions()[1]->isEnabled(), c.reset);
        EXPECT_TRUE(bar()[2]->isEnabled());
        // Closed before the next round, since a menu already showing would not announce its
        // opening again.
        opened->hide();
        runFor(10);
    }
}
