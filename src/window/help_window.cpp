/*
 * Builds the help dialog entirely in its constructor. Two pictures are first painted from the
 * game's own pixmaps and registered in the text view's document; then small lambdas assemble one
 * HTML string, section by section, which the view receives in a single call. Sentences pass
 * through Texts::tr while most of the markup stays outside them. Nothing is rebuilt afterwards, so
 * the language and the pixel ratio are those found when the window was created.
 */
#include "window/help_window.h"

#include <QImage>
#include <QPainter>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/texts.h"
#include "window/pictures.h"

namespace aligno {

namespace {

// A corner of the board at the end of a game: green has lined up four on the bottom row, its
// tokens marked with the cross, above the holes still empty.
QImage boardPicture(Pictures& pictures, qreal ratio) {
    // The side of a cell in logical pixels. The constructor repeats 4 * 47 as the size of the
    // table cell holding this picture, so both must change together.
    constexpr int cell = 47;
    // One string for each row from the top, one character for each column. R is a red token, G a
    // winning green one, and any other character an empty hole.
    const char* rows[] = {"    ", " R  ", " RR ", "GGGG"};
    // The image is allocated in device pixels: at a ratio of 2, the 188 by 188 logical pixels
    // become 376 by 376. Setting the ratio before the painter starts lets the drawing below keep
    // logical coordinates.
    QImage image(QSize(4 * cell, 4 * cell) * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const char code = rows[r][c];
            const Picture picture = code == 'R'   ? Picture::imjetonR
                                    : code == 'G' ? Picture::ImVertGagn
                                                  : Picture::imvide;
            // The column gives x and the row gives y: the R at r = 2, c = 1 is drawn at x = 47, y
            // = 94.
            painter.drawPixmap(c * cell, r * cell, pictures.pixmap(picture, ratio));
        }
    return image;
}

// The token offered above the board, with its arrow.
QImage tokenPicture(Pictures& pictures, qreal ratio) {
    const QPixmap& token = pictures.pixmap(Picture::imverte, ratio);
    // A pixmap's size is already in device pixels, so it is not multiplied by the ratio as the
    // board's size is.
    QImage image(token.size(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels; they are cleared so that the transparent parts of the
    // token show the page behind.
    image.fill(Qt::transparent);
    // The painter is a temporary that ends with this statement, so painting is over before the
    // image is returned.
    QPainter(&image).drawPixmap(0, 0, token);
    return image;
}

} // namespace

HelpWindow::HelpWindow(Pictures& pictures, QWidget* parent) : QDialog(parent), texte_(new QTextEdit(this)) {
    setObjectName(QStringLiteral("aide"));
    setWindowTitle(Texts::tr("Aide d'ALIGNO"));
    setModal(false);
    texte_->setObjectName(QStringLiteral("texteaide"));
    texte_->setReadOnly(true);
    // Read once for both pictures; they are not painted again if the window moves to a screen with
    // another ratio.
    const qreal ratio = devicePixelRatioF();
    // The aide: addresses are mere keys, matched with the url() in the HTML and leading to no
    // file. The pictures must be registered before setHtml, which looks them up.
    texte_->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("aide:plateau")),
                                    boardPicture(pictures, ratio));
    texte_->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("aide:jeton")),
                                    tokenPicture(pictures, ratio));

    const auto section = [](const QString& title, const QString& body) {
        // Passing both values to one arg call fills the two places in a single pass, so a percent
        // sign followed by a digit in the title is not taken for a marker.
        return QStringLiteral("<h3>%1</h3>%2").arg(title, body);
    };
    // The text goes in as HTML, unescaped: a literal < in a sentence must be written as an entity,
    // as the history section does.
    const auto para = [](const QString& text) { return QStringLiteral("<p>%1</p>").arg(text); };
    const auto key = [](const QString& keys, const QString& what) {
        return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(keys, what);
    };
    QString html;
    // A picture is the background of a cell of its size, so that the text read aloud holds no
    // object in its place; the sentence beside it says what it shows.
    const auto picture = [](const char* url, QSize size) {
        // The inner cell gets its height from the padding plus a line one pixel high: for 188
        // pixels, 187 of padding and 1 of text. The caller must have opened a table and a row, and
        // must close the last cell, left open here for the sentences beside the picture. Each arg
        // fills the lowest marker left, so the order is width, address, padding.
        return QStringLiteral("<td valign=\"top\"><table cellspacing=\"0\" cellpadding=\"0\"><tr><td "
                              "width=\"%1\" style=\"background-image: url(%2); padding-top: %3px; "
                              "font-size: 1px\">&nbsp;</td></tr></table></td><td>")
            .arg(size.width())
            .arg(QLatin1String(url))
            .arg(size.height() - 1);
    };
    // The closing cell, row and table tags at the end match the table opened here and the cell
    // left open by picture().
    html += section(
        Texts::tr("La règle"),
        QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr>") +
            picture("aide:plateau", {4 * 47, 4 * 47}) +
            para(Texts::tr("Image : un coin de la grille en fin de partie, les quatre jetons verts alignés "
                           "sur la ligne du bas marqués d'une croix, deux jetons rouges au-dessus.")) +
            para(Texts::tr(
                "Deux joueurs, les verts et les rouges, lâchent tour à tour un jeton dans l'une des sept "
                "colonnes.")) +
            para(Texts::tr("Le jeton tombe au plus bas de sa colonne.")) +
            para(Texts::tr(
                "Le premier qui aligne quatre jetons de sa couleur gagne : en ligne, en colonne ou en "
                "diagonale. Ses quatre jetons sont marqués d'une croix jaune.")) +
            para(Texts::tr(
                "Une grille pleine sans alignement est une égalité. La partie suivante, l'autre couleur "
                "commence.")) +
            QStringLiteral("</td></tr></table>"));
    // picture() does not look at the image, so 46 by 73 must be kept in step by hand with the size
    // of the token's pixmap.
    html += section(
        Texts::tr("Jouer un coup"),
        QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr>") + picture("aide:jeton", {46, 73}) +
            para(Texts::tr("Image : le jeton à jouer, vert, avec sa flèche vers la grille.")) +
            para(Texts::tr("Choisissez COMMENCER. Le jeton à jouer suit la souris au-dessus de la grille.")) +
            para(Texts::tr("Cliquez dans une colonne, sur la grille ou sur le jeton : le jeton y tombe.")) +
            para(Texts::tr(
                "Au clavier, les flèches déplacent le jeton, Entrée ou Espace le lâchent, les chiffres 1 "
                "à 7 le lâchent dans leur colonne.")) +
            QStringLiteral("</td></tr></table>"));
    // The two button signs are written as entities, since a bare < would be read as the start of a
    // tag.
    html += section(
        Texts::tr("L'historique"),
        para(Texts::tr("Les boutons « &lt; » et « &gt; » montrent le coup précédent et le suivant.")) +
            para(Texts::tr("Au clavier : Alt+← et Alt+→, ou Ctrl+Z et Ctrl+Y.")) +
            para(Texts::tr("En monoposte, on peut reprendre la partie d'une position passée : les coups "
                           "qui la suivaient sont effacés.")));
    html += section(
        Texts::tr("L'ordinateur"),
        para(Texts::tr(
            "OPTIONS, Adversaire : l'ordinateur joue les rouges, au niveau débutant, moyen, fort ou "
            "parfait.")) +
            para(Texts::tr("Débutant se trompe souvent. Parfait joue toujours le meilleur coup.")) +
            para(Texts::tr(
                "Son dernier coup est entouré d'un anneau jaune, comme celui de l'adversaire en réseau.")) +
            para(Texts::tr("Ctrl+Z revient à la dernière position où c'est à vous de jouer.")));
    // The list tags are kept apart from the translated sentences: each piece between two sentences
    // closes one item and opens the next.
    html += section(
        Texts::tr("L'analyse"),
        para(Texts::tr(
            "OPTIONS, Afficher l'analyse, ou la touche A : une marque au-dessus de chaque colonne dit ce "
            "que vaut le coup pour celui qui joue, si chacun joue ensuite au mieux.")) +
            QStringLiteral("<ul><li>") + Texts::tr("« +3 » : le coup gagne, en 3 coups de celui qui joue.") +
            QStringLiteral("</li><li>") + Texts::tr("« = » : la partie sera nulle.") +
            QStringLiteral("</li><li>") + Texts::tr("« -5 » : le coup perd, en 5 coups.") +
            QStringLiteral("</li></ul>") +
            para(Texts::tr(
                "Les meilleures colonnes sont entourées. La souris posée sur une marque en donne la "
                "phrase.")));
    // The two file names are spelled out inside the sentence rather than taken from NetworkPlay,
    // so renaming a file means changing this text and its translations.
    html += section(
        Texts::tr("Le réseau"),
        para(Texts::tr(
            "CONTEXTE, RESEAU : deux copies du programme, lancées depuis un même dossier partagé, jouent "
            "l'une contre l'autre.")) +
            para(Texts::tr(
                "La première attend. La seconde la rejoint, et la partie commence : les verts attendaient, "
                "les rouges ont rejoint.")) +
            para(Texts::tr(
                "Les deux copies ne se parlent que par deux fichiers de ce dossier, Alignoconnectes.txt et "
                "AlignoJeu.txt.")));
    // The keys described here must agree with KeyInput::press, where C, G and S give the readings
    // and do nothing with Shift held. Row 1 being at the top also fits the cursor, whose Up key
    // moves by -1.
    html += section(
        Texts::tr("Au clavier et avec un lecteur d'écran"),
        para(Texts::tr("Tout se joue au clavier, et un lecteur d'écran comme Orca dit ce qui se passe : le "
                       "jeton offert et la ligne où il tombera, chaque coup, la fin de la partie, chaque "
                       "touche refusée et pourquoi (colonne pleine, tour de l'ordinateur, bord de la "
                       "grille).")) +
            para(Texts::tr("La grille est un tableau de 6 lignes et 7 colonnes, la ligne 1 en haut. Ctrl et "
                           "les flèches, ou Alt+Maj et les flèches, y promènent un curseur qui dit chaque "
                           "case : « colonne 4, ligne 6 : vert ».")) +
            para(
                Texts::tr("C lit la colonne sous le jeton, du bas vers le haut : « colonne 4 : vert, rouge, "
                          "libre à la ligne 4 ». G lit toute la grille, ligne par ligne depuis le bas. S dit "
                          "à qui c'est le tour, le coup, les jetons et les scores, l'adversaire et le "
                          "dernier coup.")) +
            para(Texts::tr("F10 ouvre les menus ; les flèches y passent de l'un à l'autre, Entrée choisit, "
                           "Échap revient à la grille. Dans cette aide, les flèches et Page suivante la "
                           "parcourent, Échap la ferme.")));
    // This table is written by hand, not derived from KeyInput, so a key changed there must be
    // changed here too. F10 has no case in KeyInput::press.
    html += section(
        Texts::tr("Les touches"),
        QStringLiteral("<table cellspacing=\"2\">") + key(Texts::tr("← →"), Texts::tr("déplacer le jeton")) +
            key(Texts::tr("Entrée, Espace"), Texts::tr("lâcher le jeton")) +
            key(Texts::tr("1 à 7"), Texts::tr("jouer dans cette colonne")) +
            key(Texts::tr("Ctrl+Z"), Texts::tr("coup précédent")) +
            key(Texts::tr("Ctrl+Y, Ctrl+Maj+Z"), Texts::tr("coup suivant")) +
            key(Texts::tr("Alt+← Alt+→"), Texts::tr("coup précédent, coup suivant")) +
            key(Texts::tr("Ctrl+N"), Texts::tr("NOUVELLE PARTIE")) +
            key(Texts::tr("A"), Texts::tr("afficher ou cacher l'analyse")) +
            key(Texts::tr("C"), Texts::tr("lire la colonne sous le jeton")) +
            key(Texts::tr("G"), Texts::tr("lire toute la grille")) +
            key(Texts::tr("S"), Texts::tr("dire l'état de la partie")) +
            key(Texts::tr("Ctrl+flèches, Alt+Maj+flèches"), Texts::tr("parcourir les cases de la grille")) +
            key(Texts::tr("Ctrl+C, Ctrl+V"), Texts::tr("copier la partie, coller une partie")) +
            key(Texts::tr("F10"), Texts::tr("les menus, puis les flèches, Entrée et Échap")) +
            key(Texts::tr("F1"), Texts::tr("cette aide")) +
            key(Texts::tr("F11"), Texts::tr("plein écran ; Échap ou F11 pour en sortir")) +
            QStringLiteral("</table>"));
    texte_->setHtml(html);
    // A caret that the arrows and Page Down move, line by line, for a screen reader to follow.
    texte_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    texte_->setAccessibleName(Texts::tr("Aide d'ALIGNO"));
    // The window is not shown yet; Qt keeps the request and gives the view the focus once it
    // appears, so the arrows move the caret without a click first.
    texte_->setFocus(Qt::OtherFocusReason);

    auto* layout = new QVBoxLayout(this);
    // Without margins the text view fills the whole dialog and follows its resizing; the size set
    // below is only the starting one.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(texte_);
    resize(520, 600);
}

// Read back from the document rather than from the HTML, so tags are gone and entities are
// decoded: the button written &lt; comes out as <.
QString HelpWindow::plainText() const {
    return texte_->toPlainText();
}

} // namespace aligno
