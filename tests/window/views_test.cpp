// The marks the views draw over the game: the last move, the analysis made readable, and the
// contrasted tokens, read from the pixels the widgets paint.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <cmath>
#include <map>
#include <numbers>

#include "rules/gestion_jeu.h"
#include "support/window.h"
#include "window/analysis_view.h"
#include "window/board_view.h"
#include "window/picture_box.h"
#include "window/pictures.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// ---- Colour science: how a colour-blind eye sees sRGB, and how far apart two colours look. ----

struct Rgb {
    double r, g, b; // 0..255, sRGB
};
struct Lab {
    double L, a, b;
};
using Matrix = std::array<std::array<double, 3>, 3>;

// Undoes the sRGB transfer curve, turning a 0..255 channel into linear light from 0 to 1: a
// straight line up to 0.04045 and a power curve above it. 255 gives 1 and 0 gives 0.
double toLinear(double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// Clamps first, because the negative entries of the matrices can push a channel outside 0..1. Pure
// red under deuteranopia, for example, comes out with a blue of -0.01182, which becomes 0.
double fromLinear(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return 255 * (c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

// Machado, Oliveira and Fernandes (2009), full severity, applied to linear RGB.
enum class Vision { protanopia, deuteranopia, tritanopia };
// Each row holds the weights of linear red, green and blue for one output channel. Every row sums
// to 1 within rounding, so greys and white come through the simulation practically unchanged.
const std::map<Vision, Matrix> kMachado = {
    {Vision::protanopia,
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {Vision::deuteranopia,
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {Vision::tritanopia,
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};
const char* name(Vision v) {
    return v == Vision::protanopia ? "protanopia" : v == Vision::deuteranopia ? "deuteranopia" : "tritanopia";
}

// The channels are made linear before the matrix and encoded again after it, so the result is an
// sRGB colour like the argument and can go straight to toLab.
Rgb simulate(Rgb c, Vision v) {
    const Matrix& m = kMachado.at(v);
    const double l[3] = {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
    double out[3];
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = fromLinear(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2]);
    return {out[0], out[1], out[2]};
}

// Goes from linear RGB to XYZ, then to Lab relative to the white point (0.95047, 1, 1.08883).
// White has X, Y and Z equal to that point, so all three f values are 1, which gives L = 116 - 16
// = 100 and a = b = 0.
Lab toLab(Rgb c) {
    const double r = toLinear(c.r), g = toLinear(c.g), b = toLinear(c.b);
    const double X = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double Y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double Z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29;
        // The cube root is replaced by a straight line near black. Both branches give d at t = d *
        // d * d, so there is no jump, and black gives 4/29, hence L = 116 * 4/29 - 16 = 0.
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29;
    };
    const double fx = f(X / 0.95047), fy = f(Y), fz = f(Z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// CIEDE2000, as Sharma, Wu and Dalal (2005) write it out.
double deltaE2000(Lab p, Lab q) {
    constexpr double pi = std::numbers::pi;
    const auto deg = [](double rad) { return rad * 180 / pi; };
    const auto rad = [](double d) { return d * pi / 180; };
    const double pow25_7 = std::pow(25.0, 7);
    const double cBar = (std::hypot(p.a, p.b) + std::hypot(q.a, q.b)) / 2;
    // Stretches the a axis for colours near grey: G is 0.5 when the mean chroma is 0, so a is
    // multiplied by 1.5, and it falls towards 0 as the chroma grows.
    const double G = 0.5 * (1 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + pow25_7)));
    const double a1 = (1 + G) * p.a, a2 = (1 + G) * q.a;
    const double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    // Hue angle in degrees from 0 up to 360. atan2 gives -180 to 180, so negative angles are moved
    // up by a full turn. A neutral colour has no hue and is given 0.
    const auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L, dC = c2 - c1;
    double dh = 0;
    // Takes the short way round the hue circle: from 350 to 10 the plain difference is -340, which
    // becomes 20. If either colour is neutral its hue means nothing and the difference stays 0.
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2));
    const double lBar = (p.L + q.L) / 2, cBarP = (c1 + c2) / 2;
    // With a neutral colour in the pair, whose hue is 0, the sum is simply the other colour's hue,
    // so it is left undivided.
    double hBar = h1 + h2;
    if (c1 * c2 != 0) {
        // The mean hue must lie on the short arc between the two. Hues 300 and 20 are 280 apart
        // and sum to 320, so the mean is (320 + 360) / 2 = 340; the plain average, 160, would
        // point to the opposite side of the circle.
        if (std::abs(h1 - h2) <= 180)
            hBar = (h1 + h2) / 2;
        else
            hBar = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double T = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    // A correction for blues: dTheta is 30 at a mean hue of 275 and fades quickly on both sides.
    // Through rT it ties the chroma and hue differences together in the last term of the result,
    // so that term can lower the distance as well as raise it.
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double rC = 2 * std::sqrt(std::pow(cBarP, 7) / (std::pow(cBarP, 7) + pow25_7));
    const double sL = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sC = 1 + 0.045 * cBarP, sH = 1 + 0.015 * cBarP * T;
    const double rT = -std::sin(rad(2 * dTheta)) * rC;
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

// Without a vision the colours are compared as given; with one, both go through the same
// simulation first, so the result is the distance that such an eye would see between them.
double apart(Rgb x, Rgb y, std::optional<Vision> v = std::nullopt) {
    return v ? deltaE2000(toLab(simulate(x, *v)), toLab(simulate(y, *v))) : deltaE2000(toLab(x), toLab(y));
}

TEST(ColourScience, DeltaE2000MatchesSharmasPublishedPairs) {
    struct Case {
        Lab p, q;
        double expected;
    };
    // The pairs reach the special branches: blues near hue 275, where the correction for blues is
    // strong, a neutral first colour without a hue, and two hues almost exactly opposite each
    // other, where the choice of arc matters. The tolerance fits the four decimals of the expected
    // values.
    const Case cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {50, 3.1736, 0.5854}, 1.0000},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(deltaE2000(c.p, c.q), c.expected, 1e-4) << c.expected;
}

// The figures the colour-blindness of the original tokens was first reported with.
TEST(ColourScience, DeuteranopiaTurnsBothOriginalTokensOlive) {
    // The two colours are those of the original board tokens, 1EC01B and FF0000 in hexadecimal,
    // which a later test reads from the pictures themselves.
    const Rgb green = simulate({30, 192, 27}, Vision::deuteranopia);
    const Rgb red = simulate({255, 0, 0}, Vision::deuteranopia);
    EXPECT_NEAR(green.r, 179, 1.5);
    EXPECT_NEAR(green.g, 161, 1.5);
    EXPECT_NEAR(green.b, 50, 1.5);
    EXPECT_NEAR(red.r, 163, 1.5);
    EXPECT_NEAR(red.g, 144, 1.5);
    EXPECT_NEAR(red.b, 0, 1.5);
    EXPECT_LT(apart({30, 192, 27}, {255, 0, 0}, Vision::deuteranopia), 10);
}

// ---- Pixels. ----

Rgb rgb(QColor c) {
    return {double(c.red()), double(c.green()), double(c.blue())};
}

bool inDisc(QPointF p, QPointF centre, double radius) {
    return std::hypot(p.x() - centre.x(), p.y() - centre.y()) <= radius;
}

// The colour most pixels of a disc of the image have: the token's own, whatever is drawn on it.
QColor bodyColour(const QImage& image, QPointF centre, double radius) {
    // Counts exact colours at pixel centres, hence the 0.5 offsets. The disc must cover at least
    // one pixel centre of the image, since the largest entry of the map is dereferenced without a
    // test for an empty one.
    std::map<QRgb, int> count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inDisc({x + 0.5, y + 0.5}, centre, radius)) ++count[image.pixel(x, y)];
    return QColor::fromRgba(std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first);
}

// The pixels where two pictures of the same size differ.
std::vector<QPoint> differences(const QImage& a, const QImage& b) {
    std::vector<QPoint> out;
    // Both pictures are brought to one format first, so that the comparison is between colours and
    // not between ways of storing them. The loops follow the size of the first picture.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i)
            if (x.pixel(i, j) != y.pixel(i, j)) out.emplace_back(i, j);
    return out;
}

QImage image(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// ---- The last move. ----

// A board view of its own cell table, laid out as the window's: the border ring takes no pixels.
struct Board : ::testing::Test {
    // The cell table and the pictures are declared before the view that is built from them, so
    // they are also destroyed after it.
    Grille grille;
    Pictures pictures;
    BoardView view{grille, pictures, nullptr};

    void SetUp() override {
        newBoard(grille);
        view.setColWidth(0, 0);
        view.setColWidth(Grille::ColCount - 1, 0);
        view.setRowHeight(0, 0);
        view.setRowHeight(Grille::RowCount - 1, 0);
        // Seven columns by six rows of 47 pixels: 7 * 47 = 329 and 6 * 47 = 282.
        view.resize(329, 282);
    }
    QImage shot() { return view.grab().toImage(); }
    QPointF centre(int c, int r) const { return QRectF(view.cellRect(c, r)).center(); }
};

TEST_F(Board, NoCellIsMarkedAtFirst) {
    EXPECT_FALSE(view.lastMove());
}

TEST_F(Board, LastMoveMarkRingsItsCellAndNoOther) {
    grille.setCell(4, 6, "V");
    grille.setCell(4, 5, "R");
    grille.setCell(1, 6, "R");
    const QImage plain = shot();
    // Two stacked tokens, one token in the bottom left corner, and an empty cell in the top right
    // corner: the mark has to show on all of them and stay within the cell even at the edge of the
    // board.
    const QPoint cells[] = {{4, 6}, {4, 5}, {1, 6}, {7, 1}};
    for (const QPoint cell : cells) {
        view.setLastMove(cell);
        EXPECT_EQ(view.lastMove(), cell);
        // Each shot is compared with the unmarked board, not with the previous shot. A ring left
        // behind on the cell marked before would therefore appear as a change outside the current
        // cell and fail the test.
        const auto changed = differences(plain, shot());
        const QRect rect = view.cellRect(cell.x(), cell.y());
        // A ring around the token: about 2 pi 20 pixels long.
        EXPECT_GT(changed.size(), 100u) << cell.x() << "," << cell.y();
        for (const QPoint p : changed) {
            ASSERT_TRUE(rect.contains(p))
                << cell.x() << "," << cell.y() << " changed " << p.x() << "," << p.y();
            EXPECT_GT(std::hypot(p.x() + 0.5 - centre(cell.x(), cell.y()).x(),
                                 p.y() + 0.5 - centre(cell.x(), cell.y()).y()),
                      17.5);
        }
    }
    // Taking the mark away has to restore the board to the pixel.
    view.setLastMove(std::nullopt);
    EXPECT_TRUE(differences(plain, shot()).empty());
}

// The cross of a winning four and the contrasted red's diamond are inside the disc; the ring is not.
TEST_F(Board, LastMoveMarkLeavesEveryTokenPictureWhole) {
    for (const bool contrasted : {false, true}) {
        pictures.setContrasted(contrasted);
        for (const char* code : {"V", "R", "G", "H"}) {
            grille.setCell(3, 6, code);
            // The previous round left the mark on this same cell. If it were not cleared first,
            // both shots would hold the ring, no pixel would differ and the loop below would check
            // nothing.
            view.setLastMove(std::nullopt);
            const QImage plain = shot();
            view.setLastMove(QPoint(3, 6));
            for (const QPoint p : differences(plain, shot()))
                // The disc inside its anti-aliased edge.
                ASSERT_FALSE(inDisc(QPointF(p) + QPointF(0.5, 0.5), centre(3, 6), 18))
                    << code << (contrasted ? " contrasted" : "") << " at " << p.x() << "," << p.y();
        }
    }
}

// A repaint asked of a widget is what a person sees; a grab would draw it anyway.
struct PaintCount : QObject {
    int paints = 0;
    // The union of the regions of all paint events so far, because one request may be answered by
    // several events.
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(e)->region();
        }
        // Returning false passes the event on, so the widget still paints as usual while it is
        // being watched.
        return false;
    }
};

struct Shown : ::testing::Test {
    // Declared before the window, so the folder exists when the window is built on it and is
    // removed only once the window is gone.
    QTemporaryDir dir;
    Window w{dir.path()};
    Shown() {
        // The pointer left by another test may stand where a drop aims: a move to the same place
        // would not reach the panel.
        QTest::mouseMove(w.ui.Paneljeton, QPoint(2, 70));
    }
    Ui& p() { return w.ui; }
    AnalysisView& analyse() { return *w.ui.analyse; }
    // The tip belongs to the whole application, so one left open here could carry its text into
    // the next test.
    void TearDown() override { QToolTip::hideText(); }
};

TEST_F(Shown, MovingTheLastMoveMarkRepaintsTheCellItLeavesAndTheOneItTakes) {
    w.clickMenu(p().mengo);
    play(w, "44");
    BoardView& board = *p().grilleVue;
    board.setLastMove(QPoint(4, 5));
    const QImage marked = board.grab().toImage();
    // Handles the repaint asked for by the first mark before the filter goes in; otherwise it
    // could be counted as the work of the second one.
    QCoreApplication::processEvents();
    PaintCount count;
    board.installEventFilter(&count);
    board.setLastMove(QPoint(4, 6));
    const QRegion both = QRegion(board.cellRect(4, 5)) + board.cellRect(4, 6);
    // The intersection equals both cells only when the painted region covers them completely.
    // Repainting more than that is accepted here; the pixel comparison that follows checks that
    // nothing else changed.
    EXPECT_TRUE(waitUntil([&] { return count.painted.intersected(both) == both; }));
    const auto changed = differences(marked, board.grab().toImage());
    ASSERT_FALSE(changed.empty());
    for (const QPoint pt : changed)
        EXPECT_TRUE(both.contains(pt)) << pt.x() << "," << pt.y();
}

// ---- The analysis. ----

using Scores = std::array<std::optional<int>, AnalysisView::Columns>;

// Near-black pixels along the top edge of a column's mark in the panel, where no text is drawn.
int outlinePixels(const QImage& shot, const QRectF& mark) {
    int dark = 0;
    // Samples a single row just inside the top edge and stops about six pixels short of either
    // side, which leaves the corners out of the count.
    const int y = int(mark.top()) + 1;
    for (int x = int(mark.left()) + 6; x < int(mark.right()) - 6; ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (c.red() < 60 && c.green() < 60 && c.blue() < 60) ++dark;
    }
    return dark;
}

TEST_F(Shown, BestColumnsOfTheMoverAreOutlined) {
    struct Case {
        const char* what;
        Scores scores;
        int nbMoves;
        // Columns counted from 0, as AnalysisView does, whereas pointAt and the board's cells
        // count them from 1.
        std::vector<int> best;
    };
    const std::nullopt_t none = std::nullopt;
    // The highest score present wins. In the second case, by the counting in the sentences test,
    // score 3 after 10 moves is a win in 14 moves and score 2 a win in 15, so the larger score has
    // the smaller number. In the last case -3 beats -10 because the loss comes later. Columns
    // without a score are never best.
    const Case cases[] = {
        {"one win", {-3, 2, 0, 5, 0, -3, -4}, 8, {3}},
        {"the quicker of two wins, whatever the digits", {2, 3, none, none, none, none, none}, 10, {1}},
        {"a tie", {1, 4, 4, -2, 4, 0, none}, 12, {1, 2, 4}},
        {"draws only", {0, 0, 0, 0, 0, 0, 0}, 30, {0, 1, 2, 3, 4, 5, 6}},
        {"the longest loss", {-5, -3, -10, -3, none, -7, -6}, 9, {1, 3}},
    };
    for (const Case& c : cases) {
        analyse().setScores(c.scores, c.nbMoves);
        const QImage shot = p().Paneljeton->grab().toImage();
        for (int col = 0; col < AnalysisView::Columns; ++col) {
            const bool best = std::find(c.best.begin(), c.best.end(), col) != c.best.end();
            EXPECT_EQ(analyse().best(col), best) << c.what << ", column " << col;
            if (best)
                EXPECT_GT(outlinePixels(shot, analyse().markRect(col)), 15) << c.what << ", column " << col;
            else
                EXPECT_EQ(outlinePixels(shot, analyse().markRect(col)), 0) << c.what << ", column " << col;
        }
    }
    std::array<bool, AnalysisView::Columns> open{};
    open.fill(true);
    // The last case left columns 1 and 3 outlined, so this also checks that starting a new
    // computation drops the old result.
    analyse().setComputing(open);
    for (int col = 0; col < AnalysisView::Columns; ++col)
        EXPECT_FALSE(analyse().best(col)) << "still computing, column " << col;
}

TEST(AnalysisSentences, SayTheOutcomeAndTheMoversOwnMoves) {
    struct Case {
        int score, nbMoves;
        const char* sentence;
    };
    // The expected counts fit a board of 42 cells. A win takes half the remaining cells, rounded
    // up, plus 1, minus the score: 17 after 6 moves gives 18 + 1 - 17 = 2. A loss rounds down and
    // uses the score without its sign: -6 after 1 move gives 20 + 1 - 6 = 15.
    const Case cases[] = {
        {21, 0, "Gagne en 1 coup"},  {19, 0, "Gagne en 3 coups"}, {17, 6, "Gagne en 2 coups"},
        {1, 40, "Gagne en 1 coup"},  {0, 20, "Partie nulle"},     {-18, 6, "Perd en 1 coup"},
        {-6, 1, "Perd en 15 coups"}, {-1, 39, "Perd en 1 coup"},
    };
    // The first character of the mark is dropped before the comparison, so what has to appear in
    // the sentence is the rest of it.
    for (const Case& c : cases) {
        EXPECT_EQ(AnalysisView::sentenceOf(c.score, c.nbMoves), QString::fromUtf8(c.sentence))
            << c.score << " at " << c.nbMoves;
        // The sentence and the mark count the same moves.
        EXPECT_TRUE(AnalysisView::sentenceOf(c.score, c.nbMoves)
                        .contains(AnalysisView::markOf(c.score, c.nbMoves).mid(1)));
    }
}

// A pointer at rest: the tip asked of whatever lies under it, passed on to its parents.
struct Rest {
    bool accepted;
    QString text;
};
Rest restAt(QWidget* panel, QPoint at) {
    QWidget* under = panel->childAt(at);
    // Over the bare panel childAt finds no child, and the panel itself is asked.
    if (!under) under = panel;
    const QPoint local = under->mapFrom(panel, at);
    QHelpEvent help(QEvent::ToolTip, local, under->mapToGlobal(local));
    QApplication::sendEvent(under, &help);
    // The text is read only if the event was accepted, since QToolTip::text() may otherwise still
    // return an earlier tip.
    return {help.isAccepted(), help.isAccepted() ? QToolTip::text() : QString()};
}

TEST_F(Shown, RestingOnAMarkSaysWhatItMeans) {
    w.clickMenu(p().mengo);
    play(w, "4");
    // Red to move after one token; the droppable token stands over column 3.
    w.pointAt(3);
    ASSERT_TRUE(p().Imrouge->isVisible());
    // With 41 cells left, red has 21 moves to come and green 20. So 19 reads as 21 + 1 - 19 = 3
    // moves to win, and -18 as 20 + 1 - 18 = 3 moves to lose. Column 4 has no score and stands for
    // a full one.
    analyse().setScores({-6, 1, 0, 19, std::nullopt, -18, 17}, 1);
    struct Case {
        int col;
        const char* sentence;
    };
    const Case cases[] = {{0, "Perd en 15 coups"}, {1, "Gagne en 21 coups"}, {2, "Partie nulle"},
                          {3, "Gagne en 3 coups"}, {5, "Perd en 3 coups"},   {6, "Gagne en 5 coups"}};
    for (const Case& c : cases) {
        const QPoint at = analyse().markRect(c.col).center().toPoint();
        const Rest rest = restAt(p().Paneljeton, at);
        EXPECT_TRUE(rest.accepted) << c.col;
        EXPECT_EQ(rest.text, QString::fromUtf8(c.sentence)) << c.col;
    }
    // Over the token's arrow, through its picture: the same.
    const QPoint under = analyse().markRect(2).center().toPoint();
    // Makes sure that the token's picture really lies over this mark; without it the next check
    // would not show that the tip gets through the picture.
    ASSERT_EQ(p().Paneljeton->childAt(under), p().Imrouge);
    EXPECT_EQ(restAt(p().Paneljeton, under).text, QStringLiteral("Partie nulle"));
    // A full column, beside the marks, the token's disc: nothing is said.
    for (const QPoint at :
         {analyse().markRect(4).center().toPoint(), QPoint(47 * 4 + 2, 68), QPoint(140, 20)})
        EXPECT_FALSE(restAt(p().Paneljeton, at).accepted) << at.x() << "," << at.y();
    // Marks still computing say nothing yet.
    std::array<bool, AnalysisView::Columns> open{};
    open.fill(true);
    // The scores set above must no longer answer once a new computation has begun.
    analyse().setComputing(open);
    EXPECT_FALSE(restAt(p().Paneljeton, analyse().markRect(0).center().toPoint()).accepted);
}

TEST_F(Shown, MarksAreAsTallAsThePanelsCaption) {
    analyse().setScores({-6, 1, 0, 19, std::nullopt, -18, 17}, 1);
    EXPECT_GE(analyse().font().pixelSize(), p().Paneljeton->font().pixelSize());
    EXPECT_EQ(analyse().font().bold(), p().Paneljeton->font().bold());
    const QFontMetricsF metrics(analyse().font());
    for (int col = 0; col < AnalysisView::Columns; ++col) {
        const QRectF mark = analyse().markRect(col);
        EXPECT_TRUE(QRectF(analyse().rect()).contains(mark)) << col;
        // A sign and two digits serve as the sample text, which must leave more than 4 pixels free
        // in each direction, or over 2 on each side when centred.
        const QRectF text = metrics.tightBoundingRect(QStringLiteral("+18"));
        EXPECT_LT(text.height() + 4, mark.height()) << col;
        EXPECT_LT(text.width() + 4, mark.width()) << col;
    }
}

// What the marks change in the panel, with a token picture shown: nothing of its disc.
void expectDiscUntouched(AnalysisView& analyse, QWidget* panel, const PictureBox* token, QPointF discCentre,
                         double radius, const char* what) {
    // Grabbing the panel with the marks hidden and then shown isolates the pixels that the marks
    // themselves change, whatever else is drawn there.
    analyse.hide();
    const QImage without = panel->grab().toImage();
    analyse.show();
    const auto changed = differences(without, panel->grab().toImage());
    // Proves that the marks were drawn at all; with no changed pixels the disc check below would
    // pass without testing anything.
    EXPECT_GT(changed.size(), 200u) << what;
    // The disc's centre is given in the token picture's own pixels, so the picture's position in
    // the panel is added.
    const QPointF centre = QPointF(token->pos()) + discCentre;
    for (const QPoint pt : changed)
        ASSERT_FALSE(inDisc(QPointF(pt) + QPointF(0.5, 0.5), centre, radius))
            << what << " " << pt.x() << "," << pt.y();
}

TEST_F(Shown, MarksNeverHideAToken) {
    const Scores scores{-6, 1, 0, 19, 2, -18, 17};
    // The droppable token over each column in turn, its disc with its rim.
    w.clickMenu(p().mengo);
    for (int column = 1; column <= 7; ++column) {
        w.pointAt(column);
        // Confirms that the token followed the pointer, in steps of 47 pixels: column 4 puts it at
        // x = 141. If it had stayed put, the loop would test the same place seven times.
        ASSERT_EQ(p().imverte->x(), (column - 1) * 47);
        analyse().setScores(scores, 0);
        expectDiscUntouched(analyse(), p().Paneljeton, p().imverte, {23, 22}, 21, "droppable token");
    }
    // The winner's marker at the panel's left edge, shown while a finished game is stepped back.
    play(w, "4455667");
    ASSERT_TRUE(p().imjetonV->isVisible());
    analyse().setScores(scores, 6);
    expectDiscUntouched(analyse(), p().Paneljeton, p().imjetonV, {23.5, 23.5}, 19, "marker");
}

// ---- The contrasted tokens. ----

struct Pair {
    // Filled in for the green half only; the failure messages of both halves use that one.
    const char* what;
    Picture picture;
    QPointF centre; // of the disc, in the picture's pixels
    double radius;
};
struct TokenPair {
    Pair green, red;
};
// The board token must stay first, because several tests take it as kPairs[0]. The legend's two
// tokens share one picture, so there the halves differ by their centres, at heights 8.5 and 26.5.
const TokenPair kPairs[] = {
    {{"board token", Picture::imjetonV, {23.5, 23.5}, 18.5}, {"", Picture::imjetonR, {23.5, 23.5}, 18.5}},
    {{"winning token", Picture::ImVertGagn, {23.5, 23.5}, 18.5},
     {"", Picture::ImRougeGagn, {23.5, 23.5}, 18.5}},
    {{"droppable token", Picture::imverte, {23, 22}, 18}, {"", Picture::Imrouge, {23, 22}, 18}},
    {{"legend", Picture::iminiat1, {8, 8.5}, 5.5}, {"", Picture::iminiat1, {8, 26.5}, 5.5}},
};

QColor tokenColour(Pictures& pictures, const Pair& p) {
    return bodyColour(image(pictures.pixmap(p.picture, 1)), p.centre, p.radius);
}

TEST(ContrastedTokens, StayApartUnderEachColourBlindness) {
    Pictures pictures;
    pictures.setContrasted(true);
    for (const TokenPair& pair : kPairs) {
        const Rgb green = rgb(tokenColour(pictures, pair.green)), red = rgb(tokenColour(pictures, pair.red));
        // The limit of 20 is the one the original board tokens fail to reach under deuteranopia in
        // the next test.
        EXPECT_GE(apart(green, red), 20) << pair.green.what;
        for (const Vision v : {Vision::protanopia, Vision::deuteranopia, Vision::tritanopia})
            EXPECT_GE(apart(green, red, v), 20) << pair.green.what << " under " << name(v);
        // Apart by lightness too, the green the lighter.
        EXPECT_GT(toLab(green).L - toLab(red).L, 20) << pair.green.what;
    }
}

TEST(ContrastedTokens, OriginalsDoNotUnderDeuteranopia) {
    // Left as built, without a call to setContrasted, so it draws the original set.
    Pictures pictures;
    const TokenPair& board = kPairs[0];
    EXPECT_EQ(tokenColour(pictures, board.green), QColor(0x1E, 0xC0, 0x1B));
    EXPECT_EQ(tokenColour(pictures, board.red), QColor(0xFF, 0x00, 0x00));
    EXPECT_LT(apart(rgb(tokenColour(pictures, board.green)), rgb(tokenColour(pictures, board.red)),
                    Vision::deuteranopia),
              20);
}

// Shape as well as colour: a mark inside every red that no green has, seen under each blindness.
TEST(ContrastedTokens, RedOnesCarryAMarkAGreenDoesNot) {
    Pictures pictures;
    pictures.setContrasted(true);
    // The pixels of a disc that stand apart from its body colour.
    const auto marked = [&](const Pair& p, Vision v) {
        const QImage picture = image(pictures.pixmap(p.picture, 1));
        // The body colour is taken from the picture as drawn; apart then simulates it together
        // with each pixel, so both sides of the comparison are seen by the same eye.
        const Rgb body = rgb(bodyColour(picture, p.centre, p.radius));
        int n = 0, all = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (inDisc({x + 0.5, y + 0.5}, p.centre, p.radius)) {
                    ++all;
                    if (apart(body, rgb(picture.pixelColor(x, y)), v) >= 20) ++n;
                }
        return std::pair(n, all);
    };
    for (const TokenPair& pair : kPairs)
        for (const Vision v : {Vision::protanopia, Vision::deuteranopia, Vision::tritanopia}) {
            const auto [red, all] = marked(pair.red, v);
            const int green = marked(pair.green, v).first;
            // Subtracting the green's count leaves out marks that both colours carry, such as
            // those of a winning token. What remains must exceed a twentieth of the disc: for a
            // radius of 18.5, about 1075 pixels, that is more than about 53.
            EXPECT_GT(red - green, all / 20) << pair.green.what << " under " << name(v);
        }
    // Where nothing else is drawn on it, the green is plain.
    for (const Vision v : {Vision::protanopia, Vision::deuteranopia, Vision::tritanopia})
        EXPECT_EQ(marked(kPairs[0].green, v).first, 0) << name(v);
}

TEST(ContrastedTokens, OffByDefaultAndOffDrawsTheOriginalsAgain) {
    Pictures pictures;
    EXPECT_FALSE(pictures.contrasted());
    const Picture all[] = {Picture::imvide,      Picture::imjetonV, Picture::imjetonR, Picture::ImVertGagn,
                           Picture::ImRougeGagn, Picture::imverte,  Picture::Imrouge,  Picture::iminiat1};
    // Taken before the first switch, so both later comparisons are made against what a new
    // Pictures draws.
    std::vector<QImage> originals;
    for (const Picture picture : all)
        originals.push_back(image(pictures.pixmap(picture, 1)));
    pictures.setContrasted(true);
    for (std::size_t i = 0; i < std::size(all); ++i) {
        const bool same = differences(originals[i], image(pictures.pixmap(all[i], 1))).empty();
        // Only the empty hole is the same in both sets.
        EXPECT_EQ(same, all[i] == Picture::imvide) << i;
    }
    // Going back must give the same pixels again, which would fail if pictures of the contrasted
    // set were kept and reused.
    pictures.setContrasted(false);
    for (std::size_t i = 0; i < std::size(all); ++i)
        EXPECT_TRUE(differences(originals[i], image(pictures.pixmap(all[i], 1))).empty()) << i;
}

TEST_F(Shown, JetonsContrastesIsACheckItemOffAtStart) {
    QAction* item = p().mencontrastes;
    EXPECT_EQ(item->text(), QStringLiteral("Jetons contrastés"));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    const auto items = p().menoptions->actions();
    // Guards the lookup of the item just before it. indexOf gives -1 when the item is not in the
    // menu and 0 when it comes first, and either would make the next index negative.
    ASSERT_GE(items.indexOf(item), 1);
    EXPECT_EQ(items.at(items.indexOf(item) - 1), p().menanalyse);
}

// The board, the marker in the panel and the legend each paint again with the other set.
TEST_F(Shown, JetonsContrastesRepaintsBoardPanelAndLegend) {
    QWidget* const painted[] = {p().grilleVue, p().imjetonV, p().iminiat1};
    std::vector<QImage> before;
    // Held by pointer because a QObject cannot be copied or moved, and because the widget keeps
    // the filter's address while the vector grows.
    std::vector<std::unique_ptr<PaintCount>> counts;
    for (QWidget* widget : painted) {
        // The grab comes before the filter is installed, as drawing it would itself be counted as
        // a paint.
        before.push_back(widget->grab().toImage());
        counts.push_back(std::make_unique<PaintCount>());
        widget->installEventFilter(counts.back().get());
    }
    w.clickMenu(p().mencontrastes);
    ASSERT_TRUE(p().mencontrastes->isChecked());
    for (std::size_t i = 0; i < std::size(painted); ++i)
        EXPECT_TRUE(waitUntil([&] { return counts[i]->paints > 0; })) << i;
    // The empty board looks the same; the marker and the legend do not.
    EXPECT_TRUE(differences(before[0], p().grilleVue->grab().toImage()).empty());
    // Entries 1 and 2 are the marker and the legend, in the order of the array above.
    EXPECT_FALSE(differences(before[1], p().imjetonV->grab().toImage()).empty());
    EXPECT_FALSE(differences(before[2], p().iminiat1->grab().toImage()).empty());
    // The next game's tokens are the contrasted ones.
    w.clickMenu(p().mengo);
    play(w, "4");
    const QImage board = p().grilleVue->grab().toImage();
    const QPointF centre = QRectF(p().grilleVue->cellRect(4, 6)).center();
    // A separate set, switched on directly, gives the expected colour without relying on the
    // window's own pictures.
    Pictures contrasted;
    contrasted.setContrasted(true);
    // The radius equals that of kPairs[0], so both sides take their most frequent colour from a
    // disc of the same size.
    EXPECT_EQ(bodyColour(board, centre, 18.5), tokenColour(contrasted, kPairs[0].green));
}

} // namespace
