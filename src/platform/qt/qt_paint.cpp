// Qt backend: painting into the retained picture, fonts and pictures.
//
// Implements: beginPaint, endPaint, copySurface, selectFont, setTextColour,
// setTransparentMode, restoreMode, drawText, makePen, selectPen, deletePen, drawLine,
// createFont, deleteFont, loadPicture, releasePicture.
// How: a paint is a QPainter on the backend's own QImage of the client area, clipped
// to the update region that beginPaint validates (the region, not its bounding box);
// endPaint has Qt show, at once, only what the paint drew (a wipe frame's 24 rows,
// not the whole region). Fonts are QFonts whose pixel size gives
// the cell height asked for; pictures are QImages from the program's Qt resources
// (the 640 by 480 ones over their raw pixels in place, no decoded copy).
// Cannot: render a face that is not installed; the Japanese fallbacks stand in for
// MS Gothic and MS Mincho, and without any of them Qt's default face is used.
// Pictures come in the 640 by 480 drawing and denser ones (1.5x, 2x): a HiDPI screen
// gets the one that matches its device pixel ratio, so pictures are as sharp as text.
// Depends on: Qt 6 Gui and Widgets, glibc (malloc_trim); the pictures embedded as
// resources (:/res/*.bmp, their raw pixels :/res/*.rgb32, :/res/*@1.5x.png,
// :/res/*@2x.png).
#include <platform/qt/qt_internal.h>
#include <platform/qt/qt_testing.h>

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QResource>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

// The pointees of the painting handles.
struct PlatformFont {
    int height = 0, width = 0, weight = 0;
    QString face;
    QFont font; // made from the above at its first use
    bool made = false;
};
struct PlatformSurface {
    QString name;         // resource base name: :/res/<name>.bmp and its denser drawings
    QImage image;         // RGB32, the picture's own size (layout pixels); found at first use
    bool decoded = false; // image decoded (or found missing)
    QImage dense;         // the denser drawing in use, decoded on first need
    qreal denseScale = 0; // its pixels per layout pixel (0: none decoded yet)
};
struct PlatformPen {
    QColor colour;
};
struct PlatformPaint {
    QPainter painter; // on the retained image, clipped to the validated region
    QRegion clip;
    QRegion drawn; // what the paint changed, within clip: all that endPaint shows
    Font font = nullptr;
    QColor colour = Qt::black;
    bool transparent = false;
    Pen pen = nullptr;
};

namespace {

const QFont& fontOf(Font font); // the QFont, made at its first use

constexpr int modeTransparent = 1; // Windows' background modes: TRANSPARENT, OPAQUE
constexpr int modeOpaque = 2;

QColor colourOf(Colour c) {
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

QRect rectOf(const Rect& rc) {
    return QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

int cellHeight(const QFont& font) {
    QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

// The largest pixel size whose cell (ascent + descent) is no taller than asked for.
int pixelSizeForCell(QFont font, int cell) {
    for (int size = cell; size > 1; --size) {
        font.setPixelSize(size);
        if (cellHeight(font) <= cell) return size;
    }
    return 1;
}

// The faces Windows' two Japanese fonts are known by, with the fallbacks found on Linux.
QStringList familiesFor(const QString& face) {
    if (face.contains(u"ゴシック") || face.contains("Gothic", Qt::CaseInsensitive))
        return {"MS Gothic", "IPAGothic", "Noto Sans CJK JP"};
    if (face.contains(u"明朝") || face.contains("Mincho", Qt::CaseInsensitive))
        return {"MS Mincho", "IPAMincho", "Noto Serif CJK JP"};
    return {face};
}

void warnOnceIfMissing(const QFont& font, const QStringList& families) {
    if (qtState.fontWarningShown) return;
    for (const QString& family : families)
        if (QFontDatabase::hasFamily(family)) return;
    qtState.fontWarningShown = true;
    std::fprintf(stderr, "kelmora-typing: none of the fonts %s is installed; using %s\n",
                 qPrintable(families.join(", ")), qPrintable(QFontInfo(font).family()));
}

// The picture's raw RGB32 pixels in the program's read-only pages, wrapped without a
// copy (nothing draws into a picture, so the image never detaches); null when the
// raw resource is missing, compressed, misaligned or not the BMP's size.
QImage rawPicture(const QString& name) {
    if constexpr (std::endian::native != std::endian::little) return QImage();
    QResource raw(":/res/" + name + ".rgb32");
    QSize size = QImageReader(":/res/" + name + ".bmp").size();
    if (!raw.isValid() || raw.compressionAlgorithm() != QResource::NoCompression ||
        size.isEmpty() || raw.size() != qint64(size.width()) * size.height() * 4 ||
        reinterpret_cast<uintptr_t>(raw.data()) % alignof(uint32_t) != 0)
        return QImage();
    return QImage(raw.data(), size.width(), size.height(), size.width() * 4, QImage::Format_RGB32);
}

// A picture is decoded when it is first copied from, not at window set-up: the
// title's first paint (a closing frame of lines) needs none, and a picture never
// shown costs no memory.
const QImage& pictureImage(Surface surface) {
    if (!surface->decoded) {
        surface->decoded = true;
        surface->image = rawPicture(surface->name);
        if (surface->image.isNull()) {
            QImage image(":/res/" + surface->name + ".bmp");
            if (!image.isNull()) surface->image = image.convertToFormat(QImage::Format_RGB32);
            malloc_trim(0); // the decoder's buffers, freed, go back to the system
        }
    }
    return surface->image;
}

} // namespace

PaintDc beginPaint(Window window, Rect* rcPaint) {
    *rcPaint = Rect{0, 0, 0, 0};
    if (!windowExists(window)) return nullptr;
    ensureImage();
    QRegion clip = qtState.updateRegion;
    bool erase = qtState.erasePending;
    qtState.updateRegion = QRegion();
    qtState.erasePending = false;
    QRect box = clip.boundingRect();
    if (!box.isEmpty()) *rcPaint = Rect{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    auto* dc = new PlatformPaint;
    dc->clip = clip;
    if (dc->painter.begin(&qtState.image)) {
        dc->painter.setClipRegion(clip);
        if (erase) {
            dc->painter.fillRect(box, Qt::black);
            dc->drawn = clip;
        }
    }
    return dc;
}

void endPaint(Window window, PaintDc dc) {
    if (!dc) return;
    if (dc->painter.isActive()) dc->painter.end();
    // Shown at once, in this turn of the loop, not at the next (update would wait for it):
    // a key's echo reaches the screen as soon as it is painted.
    if (windowExists(window) && !dc->drawn.isEmpty()) window->area->repaint(dc->drawn);
    delete dc;
}

// The picture to copy from on a screen of ratio device pixels per layout pixel,
// with its pixels per layout pixel in *scale: the 640 by 480 picture at ratio 1 (or
// when no denser drawing is embedded), else the least dense drawing (1.5x, 2x) that
// is at least as dense as the screen, or the densest; decoded at its first use.
const QImage& qtPictureForRatio(Surface surface, qreal ratio, qreal* scale) {
    *scale = 1;
    if (ratio <= 1) return pictureImage(surface);
    qreal wanted = ratio <= 1.5 ? 1.5 : 2;
    if (surface->denseScale != wanted) {
        // Only the size of the 640 by 480 drawing: a HiDPI screen never decodes it.
        QSize size = QImageReader(":/res/" + surface->name + ".bmp").size();
        QImage drawn(QString(":/res/%1@%2x.png").arg(surface->name).arg(wanted));
        if (size.isEmpty() || drawn.size() != size * wanted) return pictureImage(surface);
        surface->dense = drawn.convertToFormat(QImage::Format_RGB32);
        surface->denseScale = wanted;
        malloc_trim(0);
    }
    *scale = surface->denseScale;
    return surface->dense;
}

// The region's rectangles are copied one by one with clipping off: a QPainter
// clipped to a region of several rectangles takes a much slower path.
void copySurface(PaintDc dc, int x, int y, int width, int height, Surface source, int srcX,
                 int srcY) {
    if (!dc || !dc->painter.isActive() || width <= 0 || height <= 0) return;
    QRect target(x, y, width, height);
    qreal ratio = qtState.image.devicePixelRatio(), scale = 1;
    const QImage* picture = source ? &qtPictureForRatio(source, ratio, &scale) : nullptr;
    QRect layoutRect =
        picture ? QRect(QPoint(0, 0), (QSizeF(picture->size()) / scale).toSize()) : QRect();
    QRect available = QRect(srcX, srcY, width, height) & layoutRect;
    QPoint offset(srcX - x, srcY - y);
    QPainter& painter = dc->painter;
    // Pixel for pixel when the drawing's density is the screen's; smoothed otherwise.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale != ratio);
    painter.setClipping(false);
    for (const QRect& part : dc->clip) {
        QRect piece = target & part;
        if (piece.isEmpty()) continue;
        dc->drawn += piece;
        QRect fromPicture = piece.translated(offset) & available;
        if (fromPicture != piece.translated(offset)) painter.fillRect(piece, Qt::black);
        if (!fromPicture.isEmpty())
            painter.drawImage(
                QRectF(fromPicture.translated(-offset)), *picture,
                QRectF(QRectF(fromPicture).topLeft() * scale, QRectF(fromPicture).size() * scale));
    }
    painter.setClipping(true);
}

Font selectFont(PaintDc dc, Font font) {
    if (!dc) return nullptr;
    Font previous = dc->font;
    dc->font = font;
    return previous;
}

void setTextColour(PaintDc dc, Colour colour) {
    if (dc) dc->colour = colourOf(colour);
}

int setTransparentMode(PaintDc dc) {
    if (!dc) return modeOpaque;
    int previous = dc->transparent ? modeTransparent : modeOpaque;
    dc->transparent = true;
    return previous;
}

void restoreMode(PaintDc dc, int mode) {
    if (dc) dc->transparent = mode == modeTransparent;
}

// Top-aligned lines, one per '\n', each left-aligned or centred in rc; the cell height
// is the line step, as Windows' DrawText steps. An opaque mode fills behind the text
// in white, Windows' default background colour.
void drawText(PaintDc dc, const char* text, const Rect& rc, uint32_t flags) {
    if (!dc || !text || !dc->painter.isActive()) return;
    // Most texts of a partial repaint lie outside the region: skip them whole, and clip
    // the rest to region and rectangle at once (often one rectangle, the fast path).
    QRegion clip = dc->clip.intersected(rectOf(rc));
    if (clip.isEmpty()) return;
    dc->drawn += clip;
    QPainter& painter = dc->painter;
    QFont font = dc->font ? fontOf(dc->font) : QFont();
    QFontMetrics metrics(font);
    int step = metrics.ascent() + metrics.descent();
    painter.save();
    painter.setClipRegion(clip);
    painter.setFont(font);
    painter.setPen(dc->colour);
    int y = rc.top;
    const QStringList lines = fromCp932(text).split(u'\n');
    for (const QString& line : lines) {
        int width = metrics.horizontalAdvance(line);
        int x = (flags & DrawCenter) ? (rc.left + rc.right - width) / 2 : rc.left;
        if (!dc->transparent) painter.fillRect(QRect(x, y, width, step), Qt::white);
        painter.drawText(QPoint(x, y + metrics.ascent()), line);
        y += step;
    }
    painter.restore();
}

Pen makePen(Colour colour) {
    return new PlatformPen{colourOf(colour)};
}

Pen selectPen(PaintDc dc, Pen pen) {
    if (!dc) return nullptr;
    Pen previous = dc->pen;
    dc->pen = pen;
    return previous;
}

void deletePen(Pen pen) {
    delete pen;
}

// Horizontal and vertical lines are filled rows or columns, whole pixels at any
// pixel ratio; others are drawn to the pixel before the end point.
void drawLine(PaintDc dc, int x0, int y0, int x1, int y1) {
    if (!dc || !dc->painter.isActive() || (x0 == x1 && y0 == y1)) return;
    QColor colour = dc->pen ? dc->pen->colour : QColor(Qt::black);
    QPainter& painter = dc->painter;
    if (y0 == y1) {
        QRect row(std::min(x0, x1 + 1), y0, std::abs(x1 - x0), 1);
        painter.fillRect(row, colour);
        dc->drawn += dc->clip.intersected(row);
    } else if (x0 == x1) {
        QRect column(x0, std::min(y0, y1 + 1), 1, std::abs(y1 - y0));
        painter.fillRect(column, colour);
        dc->drawn += dc->clip.intersected(column);
    } else {
        dc->drawn += dc->clip.intersected(QRect(QPoint(std::min(x0, x1), std::min(y0, y1)),
                                                QPoint(std::max(x0, x1), std::max(y0, y1))));
        int dx = x1 - x0, dy = y1 - y0;
        bool wide = std::abs(dx) >= std::abs(dy);
        int steps = (wide ? std::abs(dx) : std::abs(dy)) - 1;
        int ex = x0 + (steps * dx) / (wide ? std::abs(dx) : std::abs(dy));
        int ey = y0 + (steps * dy) / (wide ? std::abs(dx) : std::abs(dy));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(colour, 0));
        painter.drawLine(x0, y0, ex, ey);
        painter.restore();
    }
}

namespace {

// A positive height is the cell height (ascent + descent), a negative one the
// character height; a width asks for that average character width.
QFont makeQFont(int height, int width, int weight, const QString& face) {
    QStringList families = familiesFor(face);
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
    font.setWeight(weight >= 600 ? QFont::Bold : QFont::Normal); // as Windows emboldens
    if (height > 0)
        font.setPixelSize(pixelSizeForCell(font, height));
    else if (height < 0)
        font.setPixelSize(-height);
    if (width > 0) {
        int natural = QFontMetrics(font).averageCharWidth();
        if (natural > 0) font.setStretch(std::clamp(int(100.0 * width / natural + 0.5), 1, 4000));
    }
    warnOnceIfMissing(font, families);
    return font;
}

// A font is matched and measured when it is first drawn with, not at window set-up:
// the title's first paint draws no text, and the play screen's Mincho face is not
// opened until a game.
const QFont& fontOf(Font font) {
    if (!font->made) {
        font->made = true;
        font->font = makeQFont(font->height, font->width, font->weight, font->face);
    }
    return font->font;
}

} // namespace

Font createFont(int height, int width, int weight, int, const char* face) {
    return new PlatformFont{height, width, weight, fromCp932(face ? face : ""), QFont(), false};
}

void deleteFont(Font font) {
    delete font;
}

// Only checks that the picture is there; pictureImage decodes it when first needed.
Surface loadPicture(Instance, const char* name) {
    if (!name) return nullptr;
    QString base = QString::fromLatin1(name).toLower();
    if (!QFile::exists(":/res/" + base + ".bmp")) return nullptr;
    auto* surface = new PlatformSurface;
    surface->name = base;
    return surface;
}

void releasePicture(Surface surface) {
    delete surface;
}

QFont qtFont(Font font) {
    return font ? fontOf(font) : QFont();
}
