#include "window/pal1.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <utility>

#include "network/gestion_rezo.h"
#include "opponent/opponent.h"
#include "platform/pause.h"
#include "platform/placement.h"
#include "platform/preferences.h"
#include "platform/program_folder.h"
#include "platform/pseudo.h"
#include "platform/silent_dialogs.h"
#include "rules/notation.h"
#include "window/analysis_view.h"
#include "window/board_view.h"
#include "window/gestion_affichage.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

namespace aligno {

namespace {

QFont makeFont(const QStringList& families, int pixels, bool bold = false) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Liberation Sans first: its metrics are those the labels are laid out for, so that ten wide
// letters of a pseudo stay clear of the counts.
const QStringList msSansSerif{"Liberation Sans", "MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans"};
const QStringList tahoma{"Liberation Sans", "Tahoma", "DejaVu Sans"};

// Network play through the shared folder, whose polls are parented to `window`.
std::unique_ptr<Transport> sharedFolder(Game& game, std::function<Dialogs&()> dialogs, QObject* window,
                                        const WindowOptions& options) {
    // Empty when the folder cannot be known: network play is then refused.
    const QString repertoire = QFile::decodeName(QByteArray::fromStdString(repertoireOf(options.dossier)));
    return std::make_unique<NetworkPlay>(
        game, std::move(dialogs), window,
        NetworkPlay::Options{options.timerIntervalMs, options.sharedFilesLimitMs, options.leaveCheckMs,
                             options.fileOperations, repertoire, options.livenessMs,
                             options.signOfLifeWriteMs});
}

} // namespace

Tpal::Tpal(WindowOptions options, std::unique_ptr<Dialogs> dialogs)
    : QMainWindow(nullptr,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      game_([this] { pause(options_.pauseMs); }), options_(std::move(options)), dialogs_(std::move(dialogs)),
      partner_(sharedFolder(
          game_, [this]() -> Dialogs& { return *dialogs_; }, this, options_)) {
    if (!dialogs_) dialogs_ = std::make_unique<QtDialogs>(this);
    buildLayout();
    buildMenu();
    nameControls();
    connect(&game_, &Game::cellChanged, this, [this](int c, int r, const QString& code) {
        grilleVue->repaintCell(c, r);
        emit cellChanged(c, r, code);
    });
    connect(&game_, &Game::controlsChanged, this, [this] { afficher(game_, *this); });
    const auto marquerDernierCoup = [this] { grilleVue->setLastMove(game_.lastMove()); };
    connect(&game_, &Game::tokenLanded, this, marquerDernierCoup);
    connect(&game_, &Game::positionShown, this, marquerDernierCoup);
    opponent_ = std::make_unique<Opponent>(game_, options_.computerDelayMs, options_.computerSeed);
    connect(opponent_.get(), &Opponent::analysisComputing, analyse, &AnalysisView::setComputing);
    connect(opponent_.get(), &Opponent::analysisScores, analyse, &AnalysisView::setScores);
    connect(opponent_.get(), &Opponent::analysisCleared, analyse, &AnalysisView::clear);
    FormCreate();
    reprendreReglages();
}

Tpal::~Tpal() = default;

void Tpal::buildLayout() {
    setWindowTitle(QStringLiteral("ALIGNO Monoposte/Réseau par Quennvar"));
    setWindowIcon(Pictures::applicationIcon());
    setFont(makeFont(msSansSerif, 11));

    auto* client = new QWidget(this);
    client->setFixedSize(365, 476);
    setCentralWidget(client);

    const auto image = [&](Picture picture, QWidget* parent, int left, int top, int width, int height) {
        auto* box = new PictureBox(pictures_, picture, parent);
        box->setGeometry(left, top, width, height);
        box->hide();
        return box;
    };

    Paneljeton = new TokenPanel(client);
    Paneljeton->setGeometry(17, 9, 329, 77);
    Paneljeton->setFont(makeFont(msSansSerif, 13, true));
    connect(Paneljeton, &TokenPanel::pointerMoved, this, [this](int x) { PaneljetonMouseMove(x); });

    Imrouge = image(Picture::Imrouge, Paneljeton, 0, 4, 47, 74);
    imverte = image(Picture::imverte, Paneljeton, 0, 4, 47, 74);
    for (PictureBox* token : {Imrouge, imverte}) {
        token->setCursor(Qt::PointingHandCursor);
        connect(token, &PictureBox::clicked, this, [this] { ImrougeClick(); });
    }
    imjetonV = image(Picture::imjetonV, Paneljeton, 0, 15, 47, 47);
    imjetonR = image(Picture::imjetonR, Paneljeton, 0, 15, 47, 47);

    grilleVue = new BoardView(game_.grille(), pictures_, client);
    grilleVue->setGeometry(17, 91, 329, 282);
    grilleVue->setEnabled(false);

    const auto button = [&](const QString& caption, const QString& tip, int left, Tag tag) {
        auto* b = new QPushButton(caption, client);
        b->setGeometry(left, 385, 33, 33);
        b->setFont(makeFont(msSansSerif, 24));
        b->setToolTip(tip);
        b->setEnabled(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, tag] { btncoupprecClick(tag); });
        return b;
    };
    btncoupprec = button(QStringLiteral("<"), QStringLiteral("Coup précédent"), 273, Tag::previousMove);
    btncoupsuiv = button(QStringLiteral(">"), QStringLiteral("Coup suivant"), 313, Tag::nextMove);

    const auto label = [&](const QString& text, int left, int top) {
        auto* l = new QLabel(text, client);
        // A pseudo is shown as typed, never read as markup.
        l->setTextFormat(Qt::PlainText);
        l->setFont(makeFont(tahoma, 12));
        l->move(left, top);
        l->adjustSize();
        l->setFixedHeight(14);
        return l;
    };
    Label1 = label(QStringLiteral("Jetons      Score"), 151, 397);
    Label1->setFixedWidth(std::max(91, Label1->sizeHint().width()));
    iminiat1 = image(Picture::iminiat1, client, 118, 417, 17, 36);
    iminiat1->show();
    pseudoV = label(QString(), 25, 418);
    pseudoR = label(QString(), 25, 437);
    labelnbjetonsV = label(QStringLiteral("21"), 162, 418);
    labelnbjetonsR = label(QStringLiteral("21"), 162, 438);
    scoreV = label(QStringLiteral("0"), 221, 418);
    scoreR = label(QStringLiteral("0"), 221, 438);
    // A pseudo of ten wide letters reaches under the colour markers: they stay whole above it.
    iminiat1->raise();

    StatusBar = statusBar();
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFixedHeight(19);
    labelstatut = new QLabel(texteStatut);
    labelstatut->setTextFormat(Qt::PlainText);
    StatusBar->addWidget(labelstatut, 1);

    for (QWidget* w : client->findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Tpal::buildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setNativeMenuBar(false);

    mengo = MainMenu1->addAction(QStringLiteral("NOUVELLE PARTIE"));
    onMenu(mengo, [this] { mengoClick(); });

    mencontexte = new QMenu(QStringLiteral("CONTEXTE"), this);
    MainMenu1->addMenu(mencontexte);
    menmonoposte = mencontexte->addAction(QStringLiteral("MONOPOSTE"));
    menreseau = mencontexte->addAction(QStringLiteral("RESEAU"));
    radioPair(menmonoposte, Tag::singleStation, menreseau, Tag::network, &Tpal::menmonoposteClick);

    menoptions = new QMenu(QStringLiteral("OPTIONS"), this);
    MainMenu1->addMenu(menoptions);
    menvertsdab = menoptions->addAction(QStringLiteral("Les VERTS commencent"));
    menrougesdab = menoptions->addAction(QStringLiteral("Les ROUGES commencent"));
    radioPair(menvertsdab, Tag::greenStarts, menrougesdab, Tag::redStarts, &Tpal::menvertsdabClick);
    menoptions->addSeparator();
    menpseudos = menoptions->addAction(QStringLiteral("Choisir les pseudos (mode monoposte)"));
    onMenu(menpseudos, [this] { menpseudosClick(); });
    buildOpponentMenu();
    mencontrastes = menoptions->addAction(QStringLiteral("Jetons contrastés"));
    mencontrastes->setCheckable(true);
    connect(mencontrastes, &QAction::toggled, &pictures_, &Pictures::setContrasted);
    connect(mencontrastes, &QAction::triggered, this, [this] { retenirReglages(); });

    menbye = MainMenu1->addAction(QStringLiteral("QUITTER"));
    onMenu(menbye, [this] { menbyeClick(); });
}

// Chosen at once, even while a token falls: the computer plays only the position shown.
void Tpal::buildOpponentMenu() {
    menoptions->addSeparator();
    menadversaire = menoptions->addMenu(QStringLiteral("Adversaire"));
    auto* group = new QActionGroup(this);
    mendeuxjoueurs = menadversaire->addAction(QStringLiteral("Deux joueurs"));
    const char* niveaux[] = {"débutant", "moyen", "fort", "parfait"};
    for (std::size_t i = 0; i < menordinateur.size(); ++i)
        menordinateur[i] =
            menadversaire->addAction(QStringLiteral("L'ordinateur (%1)").arg(QString::fromUtf8(niveaux[i])));
    Choice c = Choice::deuxJoueurs;
    for (QAction* item : menadversaire->actions()) {
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, c] {
            game_.choisirAdversaire(c);
            retenirReglages();
        });
        c = static_cast<Choice>(static_cast<int>(c) + 1);
    }
    mendeuxjoueurs->setChecked(true);
    menanalyse = menoptions->addAction(QStringLiteral("Afficher l'analyse"));
    menanalyse->setCheckable(true);
    connect(menanalyse, &QAction::triggered, this, [this](bool checked) {
        game_.setAnalysisShown(checked);
        retenirReglages();
    });

    analyse = new AnalysisView(Paneljeton);
    analyse->raise();
    analyse->show();
}

// A command chosen while the window is busy runs once it is free, if its item can still be chosen
// then. A radio item has already checked itself: the check marks are drawn again at once from the
// game, so that the mode and the starter stay those of the game under way until its handler runs.
void Tpal::onMenu(QAction* item, std::function<void()> command) {
    connect(item, &QAction::triggered, this, [this, item, command = std::move(command)] {
        Hold& held = game_.hold();
        if (held.held() && item->actionGroup()) afficher(game_, *this);
        held.submit(item, [this, item, command] {
            if (choosable(item)) command();
        });
    });
}

bool Tpal::choosable(const QAction* item) const {
    if (!item->isEnabled()) return false;
    for (const QMenu* menu : {mencontexte, menoptions})
        if (menu->actions().contains(item)) return menu->menuAction()->isEnabled();
    return true;
}

// Two radio items sharing one handler, told apart by their tags; the first starts checked.
void Tpal::radioPair(QAction* first, Tag firstTag, QAction* second, Tag secondTag,
                     void (Tpal::*handler)(QAction*)) {
    auto* group = new QActionGroup(this);
    first->setData(firstTag);
    second->setData(secondTag);
    for (QAction* item : {first, second}) {
        item->setCheckable(true);
        group->addAction(item);
        onMenu(item, [this, item, handler] { (this->*handler)(item); });
    }
    first->setChecked(true);
}

void Tpal::nameControls() {
    const std::pair<QObject*, const char*> named[] = {
        {grilleVue, "grilleVue"},
        {Imrouge, "Imrouge"},
        {Paneljeton, "Paneljeton"},
        {imverte, "imverte"},
        {btncoupsuiv, "btncoupsuiv"},
        {btncoupprec, "btncoupprec"},
        {MainMenu1, "MainMenu1"},
        {StatusBar, "StatusBar"},
        {labelstatut, "labelstatut"},
        {menbye, "menbye"},
        {imjetonR, "imjetonR"},
        {imjetonV, "imjetonV"},
        {labelnbjetonsV, "labelnbjetonsV"},
        {menoptions, "menoptions"},
        {menvertsdab, "menvertsdab"},
        {menrougesdab, "menrougesdab"},
        {iminiat1, "iminiat1"},
        {labelnbjetonsR, "labelnbjetonsR"},
        {menmonoposte, "menmonoposte"},
        {menreseau, "menreseau"},
        {mencontexte, "mencontexte"},
        {mengo, "mengo"},
        {Label1, "Label1"},
        {pseudoV, "pseudoV"},
        {pseudoR, "pseudoR"},
        {scoreV, "scoreV"},
        {scoreR, "scoreR"},
        {menpseudos, "menpseudos"},
        {menadversaire, "menadversaire"},
        {mendeuxjoueurs, "mendeuxjoueurs"},
        {menordinateur[0], "menordinateur0"},
        {menordinateur[1], "menordinateur1"},
        {menordinateur[2], "menordinateur2"},
        {menordinateur[3], "menordinateur3"},
        {menanalyse, "menanalyse"},
        {mencontrastes, "mencontrastes"},
        {analyse, "analyse"},
    };
    for (const auto& [control, name] : named)
        control->setObjectName(QString::fromLatin1(name));
}

void Tpal::FormCreate() {
    grilleVue->setColWidth(0, 0);
    grilleVue->setColWidth(Grille::ColCount - 1, 0);
    grilleVue->setRowHeight(0, 0);
    grilleVue->setRowHeight(Grille::RowCount - 1, 0);
    game_.demarrer();
    grilleVue->update();
    placeOnScreen();
}

// The laid-out place, unless the screen's free area is too small to show the whole window there:
// the status bar would be lost below a 600-pixel screen.
void Tpal::placeOnScreen() {
    const QPoint laidOut(222, 121);
    const QScreen* ecran = screen();
    if (ecran == nullptr) {
        move(laidOut);
        return;
    }
    layout()->activate();
    // Not shown yet, the window has no frame: room for a window manager's, whose title bars run up
    // to about 40 pixels.
    const QMargins cadre(4, 40, 4, 4);
    move(placeInside(ecran->availableGeometry(), size().grownBy(cadre), laidOut));
}

void Tpal::reprendreReglages() {
    const Preferences p = loadPreferences(options_.reglages);
    if (p.niveau) game_.choisirAdversaire(static_cast<Choice>(*p.niveau));
    if (p.pseudoVerts) game_.setPseudo(Colour::green, *p.pseudoVerts);
    // The computer's name stays on red while it plays.
    if (p.pseudoRouges && !game_.computerPlaysRed()) game_.setPseudo(Colour::red, *p.pseudoRouges);
    if (p.analyse) game_.setAnalysisShown(*p.analyse);
    if (p.jetonsContrastes) mencontrastes->setChecked(*p.jetonsContrastes);
    game_.affichercontexte(game_.state().etat);
}

// Only what a person chose for single-station play: nothing of network play, never the scores.
void Tpal::retenirReglages() {
    if (!game_.isSingleStation()) return;
    const PreferencesSaved saved = savePreferences(
        options_.reglages, {game_.pseudo(Colour::green), game_.pseudo(Colour::red),
                            static_cast<int>(game_.choice()), game_.analysisShown(), pictures_.contrasted()});
    if (saved.outcome == PreferencesSaved::Outcome::failed && !std::exchange(echecReglagesDit_, true))
        dialogs_->showMessage(tr("Les réglages ne peuvent pas être enregistrés dans « %1 » : %2.\n"
                                 "Ils resteront ceux d'aujourd'hui jusqu'à la fermeture du programme.")
                                  .arg(QDir::toNativeSeparators(options_.reglages), saved.raison));
}

int Tpal::pointedColumn() const {
    return imverte->x() / BoardView::DefaultColWidth + 1;
}

bool Tpal::FormCloseQuery() {
    bool CanClose = true;
    if (game_.state().etat == Phase::inPlay)
        CanClose = dialogs_->confirmation(QStringLiteral("Abandonner la partie en cours ?"));
    if (CanClose && game_.isNetwork()) partner_->deconnecter();
    return CanClose;
}

void Tpal::quitterSession() {
    if (std::exchange(sessionFinie_, true)) return;
    dialogsAvantFin_ = std::exchange(dialogs_, std::make_unique<SilentDialogs>());
    partner_->stop(true);
    if (game_.isNetwork()) partner_->deconnecter();
    close();
}

void Tpal::closeEvent(QCloseEvent* event) {
    if (sessionFinie_) {
        event->accept();
        return;
    }
    // Held like QUITTER, and asked once however often it is requested meanwhile.
    if (game_.hold().held()) {
        game_.hold().submit(menbye, [this] { close(); });
        event->ignore();
        return;
    }
    opponent_->cancelMove();
    if (FormCloseQuery()) {
        partner_->stop();
        event->accept();
    } else {
        event->ignore();
        opponent_->refresh();
    }
}

// Keyboard play beside the pointer: the arrows move the offered token, Enter or Space drop it;
// A shows or hides the analysis.
void Tpal::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copier();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        coller();
        return;
    }
    const bool offert = imverte->isVisible() || Imrouge->isVisible();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!offert) break;
        const int vers = std::clamp(pointedColumn() + (event->key() == Qt::Key_Left ? -1 : 1), 1, 7);
        PaneljetonMouseMove((vers - 1) * BoardView::DefaultColWidth);
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A drop key held down drops one token, not one for each player in turn.
        if (event->isAutoRepeat()) return;
        if (!offert) break;
        game_.jouer(pointedColumn());
        return;
    case Qt::Key_A:
        // Shows or hides the analysis in any phase of single-station play: OPTIONS is out of
        // reach while a game runs.
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) break;
        if (event->isAutoRepeat() || !game_.isSingleStation()) break;
        game_.hold().submit(menanalyse, [this] {
            if (!game_.isSingleStation()) return;
            game_.setAnalysisShown(!game_.analysisShown());
            retenirReglages();
        });
        return;
    default:
        break;
    }
    QMainWindow::keyPressEvent(event);
}

bool Tpal::confirmerAbandon() {
    // The computer does not move while the question is open.
    opponent_->cancelMove();
    const bool abandon = dialogs_->confirmation(QStringLiteral("ABANDONNER LA PARTIE EN COURS ?"));
    if (!abandon) opponent_->refresh();
    return abandon;
}

void Tpal::mengoClick() {
    game_.mengo([this] { return confirmerAbandon(); });
}

namespace {

// Why a pasted line is not a game, for the player.
QString refus(const NotAGame& raison, const QString& caractere = {}) {
    const QString debut = QStringLiteral("Cette ligne n'est pas une partie : ");
    switch (raison.why) {
    case NotAGame::Why::empty:
        return QStringLiteral(
            "Le presse-papiers ne contient pas de partie : il faut une ligne de chiffres de 1 à 7, "
            "la colonne de chaque coup, par exemple 4453.");
    case NotAGame::Why::notAColumn:
        return debut + QStringLiteral("« %1 » n'est pas une colonne ; seuls les chiffres de 1 à 7 le sont.")
                           .arg(caractere);
    case NotAGame::Why::fullColumn:
        return debut + QStringLiteral("au coup %1, la colonne %2 est déjà pleine.")
                           .arg(raison.move)
                           .arg(raison.column);
    case NotAGame::Why::afterAWin:
        return debut +
               QStringLiteral("elle continue après le coup %1, qui aligne quatre jetons.").arg(raison.move);
    }
    return debut;
}

// The key of a paste waiting for the hold to end.
const char collage = 0;

} // namespace

void Tpal::copier() {
    const GameState& s = game_.state();
    if (!game_.isSingleStation() || s.etat == Phase::noGame) return;
    QGuiApplication::clipboard()->setText(QString::fromLatin1(movesOf(s.listejeu, s.poscoup)));
}

void Tpal::coller() {
    if (!game_.isSingleStation()) return;
    game_.hold().submit(&collage, [this] {
        if (!game_.isSingleStation()) return;
        const QString ligne = QGuiApplication::clipboard()->text().trimmed();
        // Checked as text first: a character beyond Latin-1 is named as it was pasted.
        for (qsizetype i = 0; i < ligne.size(); ++i)
            if (ligne.at(i) < QLatin1Char('1') || ligne.at(i) > QLatin1Char('7')) {
                const QString caractere = ligne.mid(i, ligne.at(i).isHighSurrogate() ? 2 : 1);
                dialogs_->showMessage(
                    refus({NotAGame::Why::notAColumn, static_cast<std::size_t>(i + 1)}, caractere));
                return;
            }
        const auto lue = readMoves(ligne.toStdString());
        if (const auto* raison = std::get_if<NotAGame>(&lue)) {
            dialogs_->showMessage(refus(*raison));
            return;
        }
        game_.rejouer(std::get<std::vector<int>>(lue), [this] { return confirmerAbandon(); });
    });
}

void Tpal::menbyeClick() {
    close();
}

// Serves both starter items.
void Tpal::menvertsdabClick(QAction* Sender) {
    game_.choisirPremier(Sender->data().toInt() == Tag::redStarts ? Colour::red : Colour::green);
}

// Serves both CONTEXTE items.
void Tpal::menmonoposteClick(QAction* Sender) {
    game_.choisirContexte(Sender->data().toInt() == Tag::network ? Mode::network : Mode::singleStation);
}

void Tpal::menpseudosClick() {
    const QString verts =
        dialogs_->inputBox(QStringLiteral("Choix des pseudos"),
                           QStringLiteral("Pseudo joueur verts (10 car. maxi)"), game_.pseudo(Colour::green));
    // Line breaks and other control characters of a paste are dropped: a pseudo holds one line.
    game_.setPseudo(Colour::green, firstCharacters(withoutControlCharacters(verts)));
    const QString rouges =
        dialogs_->inputBox(QStringLiteral("Choix des pseudos"),
                           QStringLiteral("Pseudo joueur rouges (10 car. maxi)"), game_.pseudo(Colour::red));
    game_.setPseudo(Colour::red, firstCharacters(withoutControlCharacters(rouges)));
    game_.affichercontexte(game_.state().etat);
    retenirReglages();
}

// Serves both arrows.
void Tpal::btncoupprecClick(Tag tag) {
    game_.parcourir(tag == Tag::nextMove);
}

void Tpal::PaneljetonMouseMove(int X) {
    if (X < Paneljeton->width() - 2) {
        const int L =
            (X / BoardView::DefaultColWidth) * (BoardView::DefaultColWidth + BoardView::GridLineWidth);
        Imrouge->move(L, Imrouge->y());
        imverte->move(L, imverte->y());
    }
}

// Drops either colour's token: the column is the one under it.
void Tpal::ImrougeClick() {
    game_.jouer(pointedColumn());
}

} // namespace aligno
