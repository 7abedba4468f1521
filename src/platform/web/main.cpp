// The browser program's entry: the page has loaded the records, the fonts and the
// pictures before main runs (kelmora-page.js holds main back until then).
//
// Implements: main. A page opened in a background tab starts as a minimised window
// would. When the game ends (Esc, Yes) or refuses to start (a second tab), the page
// shows an "ended" notice with a way to start again.
// Depends on: emscripten (Asyncify), the page script, the core's programMain.
//
// Implemented features (each line names the tests of tests/conformance that prove it):
//  [X] Rule 1, order: one C++ loop (web_loop.cpp) takes, each turn, the oldest queued input, else a
//      paint (region set, page visible), else the most overdue timer; a timer that fell behind
//      ticks once; invalidations merge into one region.
//      Proved by Conformance.AfterABusyTickInputThenPaintThenOneLateTick,
//      Conformance.InputArrivesInItsOwnOrder,
//      Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion.
//  [X] Rule 2, clipping: the canvas is the retained picture; a paint is clipped to the region's
//      rectangles; a new window and a restored page start erased to black.
//      Proved by Conformance.NewWindowIsPaintedWholeAndStartsBlack,
//      Conformance.RequestsMergeIntoOnePaintClippedToTheirUnion,
//      Drawing.SurfaceCopyLandsInEachRectangleOfTheRegionOnly.
//  [X] Rule 3, unvalidated paint: a paint without beginPaint leaves the region, and is delivered
//      again.
//      Proved by Conformance.UnvalidatedPaintIsDeliveredAgainUntilValidated,
//      Conformance.UnvalidatedPaintComesAgainOnceInputIsHandled.
//  [X] Rule 4, minimised: a hidden page is the minimised window: no paints; visible again, all of
//      the client area is invalid and erased.
//      Proved by Conformance.MinimisedGetsNoPaintsAndRestoringRepaintsAllErased.
//  [X] Rule 5, boxes: messageBox is an HTML <dialog> while the same loop runs (Asyncify suspends it
//      whenever it waits), dropping the window's input until the answer is in.
//      Proved by Conformance.BoxRunsTimersAndPaintsDropsInputAndAnswers,
//      Conformance.BoxInsideABoxAnswersInnerFirst.
//  [X] Rule 6, destroy: destroyWindow sends MsgDestroy before it returns; postQuit ends the loop,
//      and the page then shows that the game has ended, with a way to start again.
//      Proved by Conformance.DestroyDeliversDestroyAtOnceAndQuitEndsTheLoop,
//      Conformance.CloseButtonByDefaultDestroysAndEndsTheLoop.
//  [X] Rule 7, quiet timer: a quiet timer is never due and the loop does not wait for it; cleared,
//      its next tick is the next point of its grid.
//      Proved by QuietTimer.ClearedItTicksAtTheNextPointOfItsGrid,
//      QuietTimer.ItIsKilledAndRestartedAsARunningOne.
//  [X] Events in: the page's key handler gives the contract's table (keys under an input method by
//      their physical key), buttons and menu choices, all queued for the loop (kelmora-input.js).
//      Proved by Conformance.InputArrivesInItsOwnOrder; the key table: tests/web/reach.test.mjs,
//      game.test.mjs.
//  [X] Window: the page's frame: a caption, an HTML menu bar (Alt mnemonics, MsgInitMenuPopup
//      before a drop-down opens) and a canvas of the client area (web_window.cpp).
//      Proved by Conformance.NewWindowIsPaintedWholeAndStartsBlack,
//      Conformance.DestroyDeliversDestroyAtOnceAndQuitEndsTheLoop; the page:
//      tests/web/page.test.mjs.
//  [X] Painting: canvas 2D at the device pixel ratio, fillText of CP932 decoded by TextDecoder
//      (web_paint.cpp).
//      Proved by Drawing.SurfaceCopyLandsInEachRectangleOfTheRegionOnly,
//      Drawing.TextIsCentredOrLeftAlignedAndClippedToItsRectangle.
//  [X] Resources: the site's cuts of IPA Gothic and Mincho; the pictures as the site's PNGs (1x,
//      2x), decoded before the core starts; menu items in HTML.
//      Proved by Drawing.TextIsCentredOrLeftAlignedAndClippedToItsRectangle,
//      Conformance.MenuCheckMarkShowsWhatTheCoreSetAndChoosingLeavesIt; pictures at 1x and 2x:
//      tests/web/reach.test.mjs.
//  [X] Time: performance.now and Date (web_loop.cpp).
//      Proved by QuietTimer.ClearedItTicksAtTheNextPointOfItsGrid,
//      Conformance.AfterABusyTickInputThenPaintThenOneLateTick.
//  [X] Boxes and sound: an HTML <dialog>; a WebAudio tone (web_system.cpp).
//      Proved by Conformance.BoxRunsTimersAndPaintsDropsInputAndAnswers.
//  [X] Process: a Web Lock (a BroadcastChannel handshake without Web Locks) as the guard;
//      myscore.ini through the portable INI code, its bytes in IndexedDB, one awaited transaction
//      per write (web_system.cpp).
//      No conformance test; tests/web/tabs.test.mjs, page.test.mjs, records.test.mjs.
// Missing features:
//  [ ] Asking before the tab closes: a closing page gets no time for a box (no nested loop can run
//      there), so what the game had not saved is lost; the browser's own "leave the page?" stands
//      in.
//  [ ] Moving or minimising the browser's window: moveWindow records the place, and a hidden tab
//      stands for minimised.
//  [ ] Turning an input method off: keys it takes are read by their physical key.
//  [ ] Ticks on time in a hidden tab: browsers slow its timers; ticks that fell behind fold into
//      one.
//  [ ] Sound before the first key or click (browsers keep audio off until then).
#include <platform/web/web_internal.h>

#include <emscripten.h>

// clang-format off
EM_JS(int, pageStartsHidden, (), { return document.hidden ? 1 : 0; });
EM_JS(void, pageEnded, (int exitCode, int refused), { kelmoraPage.ended(exitCode, refused != 0); });
// clang-format on

int main() {
    int exitCode = programMain(pageStartsHidden() ? ShowMinimised : ShowNormal);
    pageEnded(exitCode, web.quitPosted ? 0 : 1);
    return exitCode;
}
