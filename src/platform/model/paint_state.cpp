// The Windows model: a paint context's font, colour, mode and pen (see paint_state.h).
// A context that cannot be drawn with changes nothing and hands back null, or 0 for
// the mode, as GDI's calls fail.
#include <platform/model/paint_state.h>

#include <utility>

namespace {

// Selects a font or pen, handing back the one selected before.
template <typename Handle> Handle select(PaintDc dc, Handle PaintState::*field, Handle handle) {
    PaintState* state = paintState(dc);
    return state ? std::exchange(state->*field, handle) : nullptr;
}

} // namespace

Font selectFont(PaintDc dc, Font font) {
    return select(dc, &PaintState::font, font);
}

Pen selectPen(PaintDc dc, Pen pen) {
    return select(dc, &PaintState::pen, pen);
}

void setTextColour(PaintDc dc, Colour colour) {
    if (PaintState* state = paintState(dc)) state->colour = colour;
}

int setTransparentMode(PaintDc dc) {
    PaintState* state = paintState(dc);
    return state ? std::exchange(state->mode, modeTransparent) : 0;
}

// Only a mode setTransparentMode can hand out; anything else changes nothing.
void restoreMode(PaintDc dc, int mode) {
    PaintState* state = paintState(dc);
    if (state && (mode == modeTransparent || mode == modeOpaque)) state->mode = mode;
}
