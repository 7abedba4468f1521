// The browser program's entry: the page has loaded the records, the fonts and the
// pictures before main runs (kelmora-page.js holds main back until then).
//
// Implements: main. A page opened in a background tab starts as a minimised window
// would. When the game ends (Esc, Yes) or refuses to start (a second tab), the page
// shows an "ended" notice with a way to start again.
// Cannot: ask before the tab closes: a browser gives a closing page no time for a
// box (no nested loop can run there), so closing the tab ends the game unasked and
// whatever the game had not yet saved is lost; the browser's own "leave the page?"
// question is asked instead, where the browser allows it.
// Depends on: emscripten (Asyncify), the page script, the core's programMain.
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
