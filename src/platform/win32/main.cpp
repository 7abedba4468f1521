// The Windows program's entry: the Win32 backend of the platform contract.
//
// Implements: WinMain. Stores the module, decides where the records live, maps the
// show command the program was started with onto the contract's two, and runs the
// game's start-up (programMain), whose result is the process exit code.
// Cannot: read the command line (the game takes none).
// Depends on: the Windows API (USER, GDI, kernel, multimedia, IMM, shell), the core's
// programMain, src/platform/ini for the records file.
//
// Implemented features (each line names the tests of tests/conformance that prove it):
//  [X] Rule 1, order: Windows' own queue: WM_PAINT and WM_TIMER are made only when no posted
//      message or input waits, WM_PAINT first; WM_TIMER is a flag, so a late timer ticks once.
//      Proved by Conformance.AfterABusyTickInputThenPaintThenOneLateTick,
//      Conformance.InputArrivesInItsOwnOrder,
//      Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion.
//  [X] Rule 2, clipping: BeginPaint clips to the update region; the window keeps what it showed
//      elsewhere; the class's black brush erases (WM_ERASEBKGND).
//      Proved by Conformance.NewWindowIsPaintedWholeAndStartsBlack,
//      Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion,
//      Drawing.SurfaceCopyLandsInEachRectangleOfTheRegionOnly.
//  [X] Rule 3, unvalidated paint: a paint without BeginPaint leaves the region: Windows sends
//      WM_PAINT again.
//      Proved by Conformance.UnvalidatedPaintIsDeliveredAgainUntilValidated,
//      Conformance.UnvalidatedPaintComesAgainOnceInputIsHandled.
//  [X] Rule 4, minimised: no WM_PAINT while iconic; restoring exposes and erases the whole client
//      area.
//      Proved by Conformance.MinimisedGetsNoPaintsAndRestoringRepaintsAllErased.
//  [X] Rule 5, boxes: MessageBoxW disables its owner and runs the system's modal loop, which goes
//      on dispatching the main window's WM_TIMER and WM_PAINT.
//      Proved by Conformance.BoxRunsTimersAndPaintsDropsInputAndAnswers,
//      Conformance.BoxInsideABoxAnswersInnerFirst.
//  [X] Rule 6, destroy: DestroyWindow sends WM_DESTROY before it returns; PostQuitMessage ends
//      GetMessageW's loop with the code.
//      Proved by Conformance.DestroyDeliversDestroyAtOnceAndQuitEndsTheLoop,
//      Conformance.CloseButtonByDefaultDestroysAndEndsTheLoop.
//  [X] Rule 7, quiet timer: the timer is killed; cleared, it fires once at the next point of its
//      grid and is then set to its period again (win32_loop.cpp).
//      Proved by QuietTimer.ClearedItTicksAtTheNextPointOfItsGrid,
//      QuietTimer.ItIsKilledAndRestartedAsARunningOne.
//  [X] Events in: WM_CHAR (UTF-16, turned into CP932 bytes), mouse buttons, WM_COMMAND, the IME
//      switched off for the window (win32_window.cpp).
//      Proved by Conformance.InputArrivesInItsOwnOrder; WM_CHAR's bytes:
//      tests/win32/input_test.cpp.
//  [X] Window: RegisterClassExW, CreateWindowExW, ShowWindow, UpdateWindow, DestroyWindow,
//      IsWindow, GetSystemMetrics, GetWindowRect, MoveWindow (win32_window.cpp); InvalidateRect,
//      the GetMessageW loop, PostQuitMessage (win32_loop.cpp).
//      Proved by Conformance.NewWindowIsPaintedWholeAndStartsBlack,
//      Conformance.DestroyDeliversDestroyAtOnceAndQuitEndsTheLoop; centring: no test.
//  [X] Painting: BeginPaint and EndPaint, BitBlt from memory DCs, SelectObject, SetTextColor,
//      SetBkMode, DrawTextW, CreatePen, MoveToEx and LineTo (win32_paint.cpp).
//      Proved by Drawing.SurfaceCopyLandsInEachRectangleOfTheRegionOnly,
//      Drawing.TextIsCentredOrLeftAlignedAndClippedToItsRectangle.
//  [X] Resources: CreateFontW with the faces win32_fonts.cpp finds; LoadImageW of the .exe's own
//      BITMAP and ICON resources (resources.rc); the bar built from the core's table with
//      CreateMenu and AppendMenuW, EnableMenuItem, CheckMenuItem, DrawMenuBar, WM_INITMENUPOPUP
//      (win32_window.cpp).
//      Proved by Drawing.TextIsCentredOrLeftAlignedAndClippedToItsRectangle,
//      Conformance.MenuCheckMarkShowsWhatTheCoreSetAndChoosingLeavesIt; faces:
//      tests/win32/fonts_test.cpp; pictures: tests/e2e-windows.
//  [X] Time: SetTimer and KillTimer, timeGetTime, time (win32_loop.cpp).
//      Proved by QuietTimer.ClearedItTicksAtTheNextPointOfItsGrid,
//      Conformance.AfterABusyTickInputThenPaintThenOneLateTick.
//  [X] Boxes and sound: MessageBoxW, MessageBeep (win32_system.cpp).
//      Proved by Conformance.BoxRunsTimersAndPaintsDropsInputAndAnswers.
//  [X] Process: CreateMutexW, GetModuleFileNameW, the records folder and the INI code on wide paths
//      (win32_system.cpp).
//      No conformance test; tests/records and tests/ini under Wine, tests/e2e-windows.
// Missing features:
//  [ ] Esc in a Yes/No box: the system's box ignores it (Return and the buttons answer).
//  [ ] Characters CP932 has no bytes for: they are dropped.
#include <platform/win32/win32_internal.h>

namespace {

bool minimisedShow(int show) {
    return show == SW_MINIMIZE || show == SW_SHOWMINIMIZED || show == SW_SHOWMINNOACTIVE ||
           show == SW_FORCEMINIMIZE;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    win32State.instance = instance;
    win32State.startShow = show;
    recordsFolder(); // decided once, at start-up
    return programMain(minimisedShow(show) ? ShowMinimised : ShowNormal);
}
