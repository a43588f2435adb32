/*
 * Checks the main window as it stands when freshly built, then reads back painted pixels. All the
 * tests but one build a Window over a temporary folder of their own and reach its widgets and game
 * state through ui; the cell-code test paints a bare BoardView over its own Grille. The pixel
 * positions rest on one layout: square cells of 47 pixels, seven across and six down, with the
 * border columns and rows collapsed to nothing. A cell (col, row), counted from 1, therefore
 * starts at ((col - 1) * 47, (row - 1) * 47).
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include "rules/gestion_jeu.h"
#include "support/window.h"
#include "window/board_view.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// Outside the image Qt returns an invalid colour, which equals none of the expected ones, so a
// wrong position fails the comparison.
QColor pixelAt(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

} // namespace

TEST(Start, WindowOpensInPhaseZeroWithGreenAsStarter) {
    // Declared before the window so that the folder is removed only after the window using it is
    // destroyed.
    QTemporaryDir dir;
    Window w(dir.path());
    Ui& p = w.ui;
    EXPECT_EQ(p.window.windowTitle(), QStringLiteral("ALIGNO Monoposte/Réseau par Quennvar"));
    QStringList bar;
    for (QAction* a : p.MainMenu1->actions())
        bar << a->text();
    EXPECT_EQ(bar, (QStringList{"COMMENCER", "CONTEXTE", "OPTIONS", "?", "QUITTER"}));
    EXPECT_TRUE(p.menmonoposte->isChecked());
    EXPECT_FALSE(p.menreseau->isChecked());
    EXPECT_TRUE(p.menvertsdab->isChecked());
    EXPECT_FALSE(p.menrougesdab->isChecked());
    EXPECT_EQ(p.Paneljeton->caption(), QStringLiteral("                COMMENCE"));
    // isVisible() is true only if every ancestor is shown as well, so this also proves that the
    // window is up; the checks for hidden pictures alone would pass on a window never shown.
    EXPECT_TRUE(p.imjetonV->isVisible());
    EXPECT_FALSE(p.imjetonR->isVisible());
    EXPECT_FALSE(p.imverte->isVisible());
    EXPECT_FALSE(p.Imrouge->isVisible());
    EXPECT_FALSE(p.btncoupprec->isEnabled());
    EXPECT_FALSE(p.btncoupsuiv->isEnabled());
    for (QLabel* l : {p.labelnbjetonsV, p.labelnbjetonsR, p.scoreV, p.scoreR})
        EXPECT_EQ(l->text(), "0");
    EXPECT_EQ(p.pseudoV->text(), "");
    EXPECT_EQ(p.pseudoR->text(), "");
    EXPECT_EQ(p.state.etat, Phase::noGame);
    EXPECT_EQ(p.state.joueur, Colour::green);
    EXPECT_EQ(p.state.macouleur, Colour::noColour);
    EXPECT_FALSE(p.network.TimerRezo->isActive());
    EXPECT_FALSE(p.network.Timerjeurezo->isActive());
    // The interval is set even though the timer is stopped, so a start() without argument would
    // run at 10 ms.
    EXPECT_EQ(p.network.TimerRezo->interval(), 10);
    EXPECT_TRUE(p.network.repertoire.endsWith(u'/'));
}

TEST(Start, ControlsStandAtTheirPlaces) {
    QTemporaryDir dir;
    Window w(dir.path());
    Ui& p = w.ui;
    // rect is relative to the widget's parent, as geometry() gives it, not to the window or the
    // screen.
    struct Place {
        QWidget* widget;
        QRect rect;
    };
    const Place places[] = {
        {p.Paneljeton, {17, 9, 329, 77}},    {p.grilleVue, {17, 91, 329, 282}},
        {p.btncoupprec, {273, 385, 33, 33}}, {p.btncoupsuiv, {313, 385, 33, 33}},
        {p.iminiat1, {118, 417, 17, 36}},    {p.imverte, {0, 4, 47, 74}},
        {p.Imrouge, {0, 4, 47, 74}},         {p.imjetonV, {0, 15, 47, 47}},
        {p.imjetonR, {0, 15, 47, 47}},
    };
    for (const Place& place : places)
        EXPECT_EQ(place.widget->geometry(), place.rect) << place.widget->metaObject()->className();
    EXPECT_EQ(p.window.centralWidget()->size(), QSize(365, 476));
    EXPECT_EQ(p.StatusBar->height(), 19);
    EXPECT_EQ(p.Label1->text(), QStringLiteral("Jetons      Score"));
    EXPECT_EQ(p.Label1->pos(), QPoint(151, 397));
    EXPECT_EQ(p.pseudoR->pos(), QPoint(25, 437));
    EXPECT_EQ(p.scoreR->pos(), QPoint(221, 438));
    EXPECT_EQ(p.btncoupprec->toolTip(), QStringLiteral("Coup précédent"));
    EXPECT_EQ(p.btncoupsuiv->toolTip(), QStringLiteral("Coup suivant"));
    // The board holds the focus, for the keys and for a screen reader, and takes clicks.
    EXPECT_EQ(p.grilleVue->focusPolicy(), Qt::StrongFocus);
    // pixelSize() gives -1 for a font sized in points, so these checks also require sizes set in
    // pixels.
    EXPECT_EQ(p.Label1->font().pixelSize(), 12);
    EXPECT_EQ(p.Paneljeton->font().pixelSize(), 13);
    EXPECT_TRUE(p.Paneljeton->font().bold());
    EXPECT_EQ(p.btncoupprec->font().pixelSize(), 24);
    QStringList options;
    // Separators become "-", so the comparison fixes the grouping of the entries as well as their
    // order.
    for (QAction* a : p.menoptions->actions())
        options << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(options,
              (QStringList{"Les VERTS commencent", "Les ROUGES commencent", "-",
                           "Choisir les pseudos (mode monoposte)", "-", "Adversaire", "Afficher l'analyse",
                           "Jetons contrastés", "Sons", "Statistiques", "Dossier du jeu en réseau..."}));
    for (QAction* a : p.window.findChildren<QAction*>())
        EXPECT_TRUE(a->shortcut().isEmpty());
    EXPECT_FALSE(p.StatusBar->isSizeGripEnabled());
}

TEST(Start, BoardGrabShowsFortyTwoEmptyHolesAndNoBorder) {
    QTemporaryDir dir;
    Window w(dir.path());
    const QImage image = w.ui.grilleVue->grab().toImage();
    // Stops here on another size, since the positions below assume one image pixel per layout
    // pixel: 7 * 47 = 329 and 6 * 47 = 282.
    ASSERT_EQ(image.size(), QSize(329, 282));
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 6; ++r) {
            // Centre of the hole is off-white, its corner is the board's blue.
            EXPECT_EQ(pixelAt(image, c * 47 + 23, r * 47 + 23), QColor("#FFFFF0")) << c << "," << r;
            EXPECT_EQ(pixelAt(image, c * 47 + 1, r * 47 + 1), QColor("#002AE0")) << c << "," << r;
        }
    EXPECT_EQ(w.ui.grilleVue->cellRect(1, 1), QRect(0, 0, 47, 47));
    // Column 0 and row 7 belong to the border, which has no area.
    EXPECT_TRUE(w.ui.grilleVue->cellRect(0, 3).isEmpty());
    EXPECT_TRUE(w.ui.grilleVue->cellRect(4, 7).isEmpty());
}

TEST(Start, CellsArePaintedFromTheirCodes) {
    struct Pixel {
        int x, y;
        const char* colour;
    };
    const int y = 5 * 47;
    // cells holds column, row and code, counted from 1; pixels holds image positions counted from
    // 0. With y = 5 * 47 = 235, the top of row 6, the pixel (47 + 23, y + 23 - 8) is (70, 250):
    // column 2, 8 pixels above the middle of the token.
    const struct {
        const char* what;
        std::vector<std::tuple<int, int, const char*>> cells;
        std::vector<Pixel> pixels;
    } cases[] = {
        // The yellow cross passes through the middle of a winning token.
        {"the five codes",
         {{1, 6, "G"}, {2, 6, "V"}, {3, 6, "R"}, {4, 6, "H"}},
         {{23, y + 23, "#FFFF00"},
          {23 + 8, y + 23 - 8, "#FFFF00"},
          {47 + 23, y + 23 - 8, "#1EC01B"},
          {94 + 23, y + 23 - 8, "#FF0000"},
          {141 + 23, y + 23, "#FFFF00"},
          {141 + 23 + 3, y + 23 - 12, "#FF0000"}}},
        // Painting runs column by column; the cell after a red token shows red again.
        {"unknown code after a red token",
         {{3, 5, "R"}, {3, 6, "?"}},
         {{2 * 47 + 23, 5 * 47 + 15, "#FF0000"}}},
    };
    for (const auto& c : cases) {
        // The window's board as it is laid out, over a cell table of the test's own: codes the
        // game never writes.
        Grille grille;
        newBoard(grille);
        Pictures pictures;
        BoardView board(grille, pictures, nullptr);
        // Without collapsing the borders, column 1 and row 1 would not start at 0 and every
        // expected position would be shifted.
        for (int col : {0, Grille::ColCount - 1})
            board.setColWidth(col, 0);
        for (int row : {0, Grille::RowCount - 1})
            board.setRowHeight(row, 0);
        board.resize(329, 282);
        for (const auto& [col, row, code] : c.cells)
            grille.setCell(col, row, code);
        const QImage image = board.grab().toImage();
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(pixelAt(image, p.x, p.y), QColor(p.colour)) << c.what << " at " << p.x << "," << p.y;
    }
}

TEST(Start, DroppableTokensAreTransparentWhereTheirPictureIsWhite) {
    QTemporaryDir dir;
    Window w(dir.path());
    // The green token to drop is hidden until a game starts.
    w.clickMenu(w.ui.mengo);
    const QImage token = w.ui.imverte->grab().toImage();
    // Near the bottom left of the 47 x 74 picture, outside the round token. The expected colour
    // comes from the window's palette, so the check holds under any theme.
    const QColor corner = token.pixelColor(1, 72);
    EXPECT_EQ(corner, w.pal->palette().color(QPalette::Window));
}
