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
#include <QTimer>
#include <utility>

#include "dialogs/qt_dialogs.h"
#include "network/gestion_rezo.h"
#include "opponent/opponent.h"
#include "platform/placement.h"
#include "platform/preferences.h"
#include "platform/program_folder.h"
#include "platform/pseudo.h"
#include "platform/silent_dialogs.h"
#include "platform/texts.h"
#include "rules/history.h"
#include "rules/notation.h"
#include "window/accessibility.h"
#include "window/analysis_view.h"
#include "window/board_view.h"
#include "window/gestion_affichage.h"
#include "window/help_window.h"
#include "window/keyboard_access.h"
#include "window/network_folder.h"
#include "window/picture_box.h"
#include "window/pseudo_label.h"
#include "window/scaled_layout.h"
#include "window/sounds.h"
#include "window/statistics.h"
#include "window/statistics_box.h"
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

// A picture of the window, hidden until the game shows it.
PictureBox* image(Pictures& pictures, ScaledLayout& scaled, Picture picture, QWidget* parent, QRect at) {
    auto* box = new PictureBox(pictures, picture, parent);
    scaled.place(box, at);
    scaled.onScale([box](double s) { box->setScale(s); });
    box->hide();
    return box;
}

// A label of the player rows: as wide as its text (at least `minimumWidth`), at the height the
// layout gives every label.
QLabel* label(ScaledLayout& scaled, const QString& text, QWidget* parent, int left, int top,
              int minimumWidth = 0) {
    auto* l = new QLabel(text, parent);
    // A pseudo is shown as typed, never read as markup.
    l->setTextFormat(Qt::PlainText);
    scaled.scaleFont(l, makeFont(tahoma, 12));
    scaled.placeLabel(l, {left, top}, 14, minimumWidth);
    return l;
}

// Network play through the shared folder, whose polls are parented to `window`.
std::unique_ptr<Transport> sharedFolder(Game& game, Hold& hold, std::function<Dialogs&()> dialogs,
                                        QObject* window, const WindowOptions& options) {
    // Empty when the folder cannot be known: network play is then refused.
    const QString repertoire = QFile::decodeName(QByteArray::fromStdString(repertoireOf(options.dossier)));
    return std::make_unique<NetworkPlay>(
        game, hold, std::move(dialogs), window,
        NetworkPlay::Options{options.timerIntervalMs, options.sharedFilesLimitMs, options.leaveCheckMs,
                             options.fileOperations, repertoire, options.livenessMs,
                             options.signOfLifeWriteMs, options.watchFolder, options.bootId});
}

} // namespace

Tpal::Tpal(WindowOptions options, std::unique_ptr<Dialogs> dialogs)
    // Close and maximise only: the window scales to any size, and a game is not put away.
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      options_(std::move(options)), dialogs_(std::move(dialogs)),
      partner_(sharedFolder(
          game_, hold_, [this]() -> Dialogs& { return *dialogs_; }, this, options_)) {
    if (!dialogs_) dialogs_ = std::make_unique<QtDialogs>(this);
    // Before Qt first asks for the board's accessible object.
    installAccessibleFactory();
    buildLayout();
    buildMenu();
    scaledLayout_->start();
    nameControls();
    connect(&game_, &Game::cellChanged, grilleVue, &BoardView::repaintCell);
    // While a token falls, the controls stay as they were when it was dropped.
    connect(&game_, &Game::controlsChanged, this, [this] {
        if (!falling()) afficher(game_, *this);
    });
    connect(&game_, &Game::positionShown, this, [this] {
        if (!falling()) grilleVue->setLastMove(game_.lastMove());
    });
    connect(&game_, &Game::moved, this, &Tpal::montrerCoup);
    connect(grilleVue, &BoardView::fallEnded, this, &Tpal::finChute);
    opponent_ = std::make_unique<Opponent>(game_, options_.computerDelayMs, options_.computerSeed);
    connect(opponent_.get(), &Opponent::analysisComputing, analyse, &AnalysisView::setComputing);
    connect(opponent_.get(), &Opponent::analysisScores, analyse, &AnalysisView::setScores);
    connect(opponent_.get(), &Opponent::analysisCleared, analyse, &AnalysisView::clear);
    acces_ = new Accessibility(
        game_, *this, *opponent_, [this] { return colonnePointee_; }, this);
    connect(this, &Tpal::moveShown, acces_, &Accessibility::moveShown);
    reachByKeyboard(this, MainMenu1, grilleVue, btncoupprec, btncoupsuiv);
    FormCreate();
    resumeSettings();
    // Whatever changed what the window shows (a menu, a way back from network play, a box
    // cancelled), the file follows once the change is whole.
    reglagesEnregistres_ = reglagesMontres();
    connect(&game_, &Game::controlsChanged, this, [this] {
        if (std::exchange(reglagesAEnregistrer_, true)) return;
        QTimer::singleShot(0, this, [this] {
            if (reglagesAEnregistrer_) rememberSettings();
        });
    });
}

Tpal::~Tpal() = default;

void Tpal::buildLayout() {
    setWindowTitle(Texts::tr("ALIGNO Monoposte/Réseau par Quennvar"));
    setWindowIcon(Pictures::applicationIcon());
    auto* client = new QWidget(this);
    setCentralWidget(client);
    scaledLayout_ = new ScaledLayout(this, client);
    scaledLayout_->scaleFont(this, makeFont(msSansSerif, 11));
    buildPanel(client);
    buildBoard(client);
    buildArrows(client);
    buildPlayerRows(client);

    StatusBar = statusBar();
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFixedHeight(ScaledLayout::statusHeight);
    labelstatut = new QLabel(Texts::tr(texteStatut));
    labelstatut->setTextFormat(Qt::PlainText);
    StatusBar->addWidget(labelstatut, 1);

    // The keys go to the window; the board takes the focus back for them (reachByKeyboard).
    for (QWidget* w : client->findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
}

// The panel above the board: the droppable tokens that follow the pointer, and the markers.
void Tpal::buildPanel(QWidget* client) {
    Paneljeton = new TokenPanel(client);
    scaledLayout_->place(Paneljeton, {17, 9, 329, 77});
    scaledLayout_->scaleFont(Paneljeton, makeFont(msSansSerif, 13, true));
    connect(Paneljeton, &TokenPanel::pointerMoved, this, [this](int x) {
        utiliserClavier(false);
        PaneljetonMouseMove(scaledLayout_->toBase(x));
    });

    Imrouge = image(pictures_, *scaledLayout_, Picture::Imrouge, Paneljeton, {0, 4, 47, 74});
    imverte = image(pictures_, *scaledLayout_, Picture::imverte, Paneljeton, {0, 4, 47, 74});
    for (PictureBox* token : {Imrouge, imverte}) {
        token->setCursor(Qt::PointingHandCursor);
        connect(token, &PictureBox::clicked, this, [this] { ImrougeClick(); });
    }
    imjetonV = image(pictures_, *scaledLayout_, Picture::imjetonV, Paneljeton, {0, 15, 47, 47});
    imjetonR = image(pictures_, *scaledLayout_, Picture::imjetonR, Paneljeton, {0, 15, 47, 47});
}

// The board: the pointer over it moves the token as over the panel, and a click in a column drops
// there, as a click beside the token in the panel does.
void Tpal::buildBoard(QWidget* client) {
    grilleVue = new BoardView(game_.grille(), pictures_, client);
    scaledLayout_->place(grilleVue, {17, 91, 329, 282});
    scaledLayout_->onScale([this](double s) { grilleVue->setScale(s); });
    connect(grilleVue, &BoardView::pointerMoved, this, [this](int x) {
        utiliserClavier(false);
        PaneljetonMouseMove(scaledLayout_->toBase(x));
    });
    connect(grilleVue, &BoardView::clicked, this,
            [this](int x) { cliquerColonne(scaledLayout_->toBase(x)); });
    connect(Paneljeton, &TokenPanel::clicked, this,
            [this](int x) { cliquerColonne(scaledLayout_->toBase(x)); });
}

// The history buttons, which share a handler.
void Tpal::buildArrows(QWidget* client) {
    const auto button = [&](const QString& caption, const QString& tip, int left, Tag::Arrow tag) {
        auto* b = new QPushButton(caption, client);
        scaledLayout_->place(b, {left, 385, 33, 33});
        scaledLayout_->scaleFont(b, makeFont(msSansSerif, 24));
        b->setToolTip(tip);
        b->setEnabled(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, tag] { btncoupprecClick(tag); });
        return b;
    };
    btncoupprec = button(QStringLiteral("<"), Texts::tr("Coup précédent"), 273, Tag::previousMove);
    btncoupsuiv = button(QStringLiteral(">"), Texts::tr("Coup suivant"), 313, Tag::nextMove);
}

// The two rows of player information: pseudo, tokens on the board, score.
void Tpal::buildPlayerRows(QWidget* client) {
    Label1 = label(*scaledLayout_, Texts::tr("Jetons      Score"), client, 151, 397, 91);
    iminiat1 = image(pictures_, *scaledLayout_, Picture::iminiat1, client, {118, 417, 17, 36});
    iminiat1->show();
    // A pseudo ends before the colour dots, however wide its letters and whatever the scale.
    for (QLabel** pseudo : {&pseudoV, &pseudoR}) {
        auto* l = new PseudoLabel(client);
        scaledLayout_->scaleFont(l, makeFont(tahoma, 12));
        scaledLayout_->placeLabel(l, {25, pseudo == &pseudoV ? 418 : 437}, 14);
        scaledLayout_->onScale([l](double s) {
            l->setMaximumWidth(qRound((118 - 2 - 25) * s));
            l->adjustSize();
        });
        *pseudo = l;
    }
    labelnbjetonsV = label(*scaledLayout_, QStringLiteral("21"), client, 162, 418);
    labelnbjetonsR = label(*scaledLayout_, QStringLiteral("21"), client, 162, 438);
    scoreV = label(*scaledLayout_, QStringLiteral("0"), client, 221, 418);
    scoreR = label(*scaledLayout_, QStringLiteral("0"), client, 221, 438);
    // A pseudo of ten wide letters reaches under the colour markers: they stay whole above it.
    iminiat1->raise();
}

void Tpal::buildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setNativeMenuBar(false);

    // Its text follows the phase, as the display writes it.
    mengo = MainMenu1->addAction(QString());
    onMenu(mengo, [this] { mengoClick(); });

    mencontexte = new QMenu(Texts::tr("CONTEXTE"), this);
    MainMenu1->addMenu(mencontexte);
    menmonoposte = mencontexte->addAction(Texts::tr("MONOPOSTE"));
    menreseau = mencontexte->addAction(Texts::tr("RESEAU"));
    radioPair(menmonoposte, menreseau, &Tpal::menmonoposteClick);

    menoptions = new QMenu(Texts::tr("OPTIONS"), this);
    MainMenu1->addMenu(menoptions);
    menvertsdab = menoptions->addAction(Texts::tr("Les VERTS commencent"));
    menrougesdab = menoptions->addAction(Texts::tr("Les ROUGES commencent"));
    radioPair(menvertsdab, menrougesdab, &Tpal::menvertsdabClick);
    menoptions->addSeparator();
    menpseudos = menoptions->addAction(Texts::tr("Choisir les pseudos (mode monoposte)"));
    onMenu(menpseudos, [this] { menpseudosClick(); });
    buildOpponentMenu();
    mencontrastes = menoptions->addAction(Texts::tr("Jetons contrastés"));
    mencontrastes->setCheckable(true);
    connect(mencontrastes, &QAction::toggled, &pictures_, &Pictures::setContrasted);
    connect(mencontrastes, &QAction::triggered, this, [this] { rememberSettings(); });
    // On at first: the sounds tell a token has landed and how the game ended, and are turned off here.
    sons_ = new Sounds(this);
    mensons = menoptions->addAction(Texts::tr("Sons"));
    mensons->setCheckable(true);
    mensons->setChecked(sons_->enabled());
    connect(mensons, &QAction::toggled, sons_, &Sounds::setEnabled);
    connect(mensons, &QAction::triggered, this, [this] { rememberSettings(); });
    sons_->follow(game_);
    connect(this, &Tpal::moveShown, sons_, &Sounds::moveShown);
    statistiques_ = new Statistics(game_, options_.reglages, this);
    menstatistiques = menoptions->addAction(Texts::tr("Statistiques"));
    onMenu(menstatistiques, [this] { menstatistiquesClick(); });
    mendossierreseau_ = menoptions->addAction(Texts::tr("Dossier du jeu en réseau..."));
    mendossierreseau_->setObjectName(QStringLiteral("mendossierreseau"));
    onMenu(mendossierreseau_, [this] {
        if (dossierReseau_->choose(*dialogs_)) suivreDossierReseau();
    });

    // A menu of its own, in reach in every phase: OPTIONS is not while a game runs. "?", as help
    // menus are named in French, and narrow: the bar holds on one line down to the smallest scale.
    menaide = new QMenu(Texts::tr("?"), this);
    MainMenu1->addMenu(menaide);
    setAccessibleCaption(menaide->menuAction(), Texts::tr("Aide"));
    menaidejeu = menaide->addAction(Texts::tr("Aide"));
    connect(menaidejeu, &QAction::triggered, this, [this] { ouvrirAide(); });

    menbye = MainMenu1->addAction(Texts::tr("QUITTER"));
    onMenu(menbye, [this] { menbyeClick(); });
}

// Chosen at once, even while a token falls: the computer plays only the position shown.
void Tpal::buildOpponentMenu() {
    menoptions->addSeparator();
    menadversaire = menoptions->addMenu(Texts::tr("Adversaire"));
    auto* group = new QActionGroup(this);
    mendeuxjoueurs = menadversaire->addAction(Texts::tr("Deux joueurs"));
    const char* niveaux[] = {QT_TRANSLATE_NOOP("Aligno", "débutant"), QT_TRANSLATE_NOOP("Aligno", "moyen"),
                             QT_TRANSLATE_NOOP("Aligno", "fort"), QT_TRANSLATE_NOOP("Aligno", "parfait")};
    for (std::size_t i = 0; i < menordinateur.size(); ++i)
        menordinateur[i] =
            menadversaire->addAction(Texts::tr("L'ordinateur (%1)").arg(Texts::tr(niveaux[i])));
    Adversaire c = Adversaire::deuxJoueurs;
    for (QAction* item : menadversaire->actions()) {
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, c, item] {
            game_.choisirAdversaire(c);
            acces_->tell(Texts::tr("Adversaire : %1").arg(item->text()));
            rememberSettings();
        });
        c = static_cast<Adversaire>(static_cast<int>(c) + 1);
    }
    mendeuxjoueurs->setChecked(true);
    menanalyse = menoptions->addAction(Texts::tr("Afficher l'analyse"));
    menanalyse->setCheckable(true);
    connect(menanalyse, &QAction::triggered, this, [this](bool checked) {
        game_.setAnalysisShown(checked);
        rememberSettings();
    });

    analyse = new AnalysisView(Paneljeton);
    scaledLayout_->place(analyse, {0, 0, 329, 77});
    scaledLayout_->onScale([this](double s) { analyse->setScale(s); });
    analyse->raise();
    analyse->show();
    // The arrow of the token offered ends above the marks.
    connect(analyse, &AnalysisView::marksShown, this, [this](bool shown) {
        imverte->setShortArrow(shown);
        Imrouge->setShortArrow(shown);
    });
}

// A command chosen while the window is busy runs once it is free, if its item can still be chosen
// then. A radio item has already checked itself: the check marks are drawn again at once from the
// game, so that the mode and the starter stay those of the game under way until its handler runs.
void Tpal::onMenu(QAction* item, std::function<void()> command) {
    connect(item, &QAction::triggered, this, [this, item, command = std::move(command)] {
        if (hold_.held() && item->actionGroup()) afficherCoches(game_, *this);
        hold_.submit(item, [this, item, command] {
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

// Two radio items sharing one handler, told apart by their tags, 0 and 1; the first starts checked.
void Tpal::radioPair(QAction* first, QAction* second, void (Tpal::*handler)(QAction*)) {
    auto* group = new QActionGroup(this);
    first->setData(0);
    second->setData(1);
    for (QAction* item : {first, second}) {
        item->setCheckable(true);
        group->addAction(item);
        onMenu(item, [this, item, handler] { (this->*handler)(item); });
    }
    first->setChecked(true);
}

void Tpal::nameControls() {
    forEachControl([](QObject* control, const QString& name) { control->setObjectName(name); });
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
    // Not shown yet, the window has no frame: room for a window manager's, whose title bars run up
    // to about 40 pixels.
    const QMargins cadre(4, 40, 4, 4);
    // The size it had when it was last closed, or the laid-out one; smaller where the screen's free
    // area is, down to the smallest scale.
    const QRect libre = ecran->availableGeometry();
    const std::optional<QSize> retenue = settingsRead().taille;
    QSize voulue = retenue ? retenue->expandedTo(minimumSize()) : scaledLayout_->windowSize(1);
    const QSize place = libre.size().shrunkBy(cadre);
    if (libre.isValid() && (voulue.width() > place.width() || voulue.height() > place.height())) {
        const double echelle = std::max(ScaledLayout::minimumScale, scaledLayout_->scaleOf(place));
        voulue = voulue.boundedTo(scaledLayout_->windowSize(echelle)).expandedTo(minimumSize());
    }
    resize(voulue);
    layout()->activate();
    move(placeInside(libre, size().grownBy(cadre), laidOut));
}

// Read once: the window's place and the choices of play come from the same reading of the file.
const Preferences& Tpal::settingsRead() {
    if (!reglages_) {
        if (const QString aside = setAsideIfNotOurs(options_.reglages); !aside.isEmpty())
            QTimer::singleShot(0, this, [this, aside] { direMisDeCote(aside); });
        reglages_ = loadPreferences(options_.reglages);
    }
    return *reglages_;
}

void Tpal::resumeSettings() {
    const Preferences p = settingsRead();
    if (p.niveau) game_.choisirAdversaire(static_cast<Adversaire>(*p.niveau));
    if (p.pseudoVerts) game_.setPseudo(Colour::green, *p.pseudoVerts);
    if (p.pseudoRouges) game_.setPseudo(Colour::red, *p.pseudoRouges);
    if (p.analyse) game_.setAnalysisShown(*p.analyse);
    if (p.jetonsContrastes) mencontrastes->setChecked(*p.jetonsContrastes);
    if (p.sons) mensons->setChecked(*p.sons);
    if (p.statistiques) statistiques_->resume(*p.statistiques);
    dossierReseau_ = std::make_unique<NetworkFolder>(options_.dossier, options_.reglages, p);
    suivreDossierReseau();
    if (p.pseudoReseau) {
        pseudoReseau_ = *p.pseudoReseau;
        if (auto* rezo = dynamic_cast<NetworkPlay*>(partner_.get())) rezo->pseudoOffert = pseudoReseau_;
    }
    connect(&game_, &Game::controlsChanged, this, [this] { retenirPseudoReseau(); });
    game_.affichercontexte(game_.state().etat);
}

Preferences Tpal::reglagesMontres() const {
    return {game_.pseudoSaisi(Colour::green),
            game_.pseudoSaisi(Colour::red),
            static_cast<int>(game_.adversaire()),
            game_.analysisShown(),
            pictures_.contrasted(),
            sons_->enabled(),
            std::nullopt};
}

// Only what a person chose for single-station play, as the window shows it: nothing of network
// play, never the scores.
void Tpal::rememberSettings() {
    reglagesAEnregistrer_ = false;
    if (!game_.isSingleStation()) return;
    const Preferences montres = reglagesMontres();
    if (reglagesEnregistres_ == montres) return;
    reglagesEnregistres_ = montres;
    const PreferencesSaved saved = savePreferences(options_.reglages, montres);
    if (!saved.misDeCote.isEmpty()) direMisDeCote(saved.misDeCote);
    if (saved.outcome == PreferencesSaved::Outcome::failed && !std::exchange(echecReglagesDit_, true))
        dialogs_->showMessage(Texts::tr("Les réglages ne peuvent pas être enregistrés dans « %1 » : %2.\n"
                                        "Ils resteront ceux d'aujourd'hui jusqu'à la fermeture du programme.")
                                  .arg(QDir::toNativeSeparators(options_.reglages), saved.raison));
}

// Once a run, whether the file was found at the start or at a save.
void Tpal::direMisDeCote(const QString& aside) {
    if (std::exchange(misDeCoteDit_, true)) return;
    dialogs_->showMessage(
        Texts::tr("Le fichier de réglages « %1 » ne pouvait pas être lu : il est gardé sous le nom "
                  "« %2 », et un nouveau fichier de réglages le remplace.")
            .arg(QDir::toNativeSeparators(options_.reglages), QDir::toNativeSeparators(aside)));
}

// The window's size, out of fullscreen, for the next run.
void Tpal::rememberSize() {
    Preferences p;
    p.taille = isFullScreen() || isMaximized() ? normalGeometry().size() : size();
    savePreferences(options_.reglages, p);
}

bool Tpal::FormCloseQuery() {
    bool CanClose = true;
    if (game_.state().etat == Phase::inPlay)
        CanClose = dialogs_->confirmation(Texts::tr("Abandonner la partie en cours ?"));
    if (CanClose && game_.isNetwork()) partner_->deconnecter();
    return CanClose;
}

void Tpal::quitterSession() {
    if (std::exchange(sessionFinie_, true)) return;
    dialogsAvantFin_ = std::exchange(dialogs_, std::make_unique<SilentDialogs>());
    partner_->stop(true);
    if (game_.isNetwork()) partner_->deconnecter();
    statistiques_->windowClosed();
    if (statistiquesBox_) statistiquesBox_->close();
    close();
}

void Tpal::closeEvent(QCloseEvent* event) {
    // Ended from outside, maybe from the program's exit: nothing is written then.
    if (sessionFinie_) {
        event->accept();
        return;
    }
    // Held like QUITTER, and asked once however often it is requested meanwhile.
    if (hold_.held()) {
        hold_.submit(menbye, [this] { close(); });
        event->ignore();
        return;
    }
    opponent_->cancelMove();
    if (FormCloseQuery()) {
        statistiques_->windowClosed();
        // The box open would keep the program running after its window.
        if (statistiquesBox_) statistiquesBox_->close();
        partner_->stop();
        if (reglagesAEnregistrer_) rememberSettings();
        rememberSize();
        event->accept();
    } else {
        event->ignore();
        opponent_->refresh();
    }
}

// Keyboard play beside the pointer: the arrows move the offered token, Enter or Space drop it, the
// digits drop in their column; the history, a new game, the help and fullscreen by the usual keys;
// A shows or hides the analysis.
void Tpal::keyPressEvent(QKeyEvent* event) {
    const KeyCommand command = touches_.press(*event);
    if (command.what != KeyCommand::What::none) utiliserClavier(true);
    const bool offert = this->offert();
    using W = KeyCommand::What;
    switch (command.what) {
    case W::copy:
        copier();
        return;
    case W::paste:
        coller();
        return;
    case W::left:
    case W::right: {
        if (!offert) break;
        const int voulue = colonnePointee_ + (command.what == W::left ? -1 : 1);
        if (voulue < 1 || voulue > Grille::ColCount - 2) {
            acces_->refuseEdge(colonnePointee_);
            return;
        }
        pointer(voulue);
        return;
    }
    case W::drop:
        if (offert && game_.grille().cell(colonnePointee_, 1) == " ")
            ImrougeClick();
        else
            acces_->refuseDrop(colonnePointee_, falling());
        return;
    case W::dropIn:
        if (!offert || game_.grille().cell(command.column, 1) != " ") {
            pointer(command.column);
            acces_->refuseDrop(command.column, falling());
            return;
        }
        cliquerColonne((command.column - 1) * BoardView::DefaultColWidth);
        return;
    case W::back:
        if (!game_.commands().previous) acces_->refuseStep(false, falling());
        reculer();
        return;
    case W::forward:
        if (game_.commands().next)
            btncoupprecClick(Tag::nextMove);
        else
            acces_->refuseStep(true, falling());
        return;
    case W::cursor:
        acces_->moveCursor(command.dc, command.dr);
        return;
    case W::readColumn:
        acces_->readColumn(colonnePointee_);
        return;
    case W::readBoard:
        acces_->readBoard();
        return;
    case W::status:
        acces_->sayStatus();
        return;
    case W::newGame:
        // As the menu item: held while a token falls, with its question.
        if (choosable(mengo)) mengo->trigger();
        return;
    case W::help:
        ouvrirAide();
        return;
    case W::fullScreen:
        setWindowState(windowState() ^ Qt::WindowFullScreen);
        return;
    case W::leaveFullScreen:
        if (!isFullScreen()) break;
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        return;
    case W::analysis:
        // Shows or hides the analysis in any phase of single-station play: OPTIONS is out of
        // reach while a game runs.
        if (!game_.isSingleStation()) break;
        hold_.submit(menanalyse, [this] {
            if (!game_.isSingleStation()) return;
            game_.setAnalysisShown(!game_.analysisShown());
            acces_->tell(game_.analysisShown() ? Texts::tr("Analyse affichée") : Texts::tr("Analyse cachée"));
            rememberSettings();
        });
        return;
    case W::none:
        break;
    }
    QMainWindow::keyPressEvent(event);
}

// The status line and the hints name the keys while the keyboard is used, the pointer's moves
// otherwise.
void Tpal::utiliserClavier(bool auClavier) {
    if (std::exchange(clavier, auClavier) == auClavier) return;
    afficher(game_, *this);
}

void Tpal::keyReleaseEvent(QKeyEvent* event) {
    touches_.release(*event);
    QMainWindow::keyReleaseEvent(event);
}

// One step back, as "<"; against the computer, back to the last position where the person is to
// move, past the computer's answer.
void Tpal::reculer() {
    if (!game_.commands().previous) return;
    btncoupprecClick(Tag::previousMove);
    while (game_.computerPlaysRed() && game_.state().joueur == Colour::red && game_.commands().previous)
        btncoupprecClick(Tag::previousMove);
}

bool Tpal::confirmerAbandon() {
    // The computer does not move while the question is open.
    opponent_->cancelMove();
    const bool abandon = dialogs_->confirmation(Texts::tr("ABANDONNER LA PARTIE EN COURS ?"));
    if (!abandon) opponent_->refresh();
    return abandon;
}

void Tpal::mengoClick() {
    game_.mengo([this] { return confirmerAbandon(); });
}

namespace {

// Why a pasted line is not a game, for the player.
QString refus(const NotAGame& raison, const QString& caractere = {}) {
    const QString debut = Texts::tr("Cette ligne n'est pas une partie : ");
    switch (raison.why) {
    case NotAGame::Why::empty:
        return Texts::tr(
            "Le presse-papiers ne contient pas de partie : il faut une ligne de chiffres de 1 à 7, "
            "la colonne de chaque coup, par exemple 4453.");
    case NotAGame::Why::notAColumn:
        return debut + Texts::tr("« %1 » n'est pas une colonne ; seuls les chiffres de 1 à 7 le sont.")
                           .arg(caractere);
    case NotAGame::Why::fullColumn:
        return debut +
               Texts::tr("au coup %1, la colonne %2 est déjà pleine.").arg(raison.move).arg(raison.column);
    case NotAGame::Why::afterAWin:
        return debut +
               Texts::tr("elle continue après le coup %1, qui aligne quatre jetons.").arg(raison.move);
    }
    return debut;
}

// The key of a paste waiting for the hold to end.
const char collage = 0;

} // namespace

void Tpal::copier() {
    const GameState& s = game_.state();
    if (!game_.isSingleStation() || s.etat == Phase::noGame) {
        acces_->tell(game_.isSingleStation() ? Texts::tr("Rien à copier : aucune partie")
                                             : Texts::tr("Rien à copier en réseau"));
        return;
    }
    const QString coups = QString::fromLatin1(movesOf(s.listejeu, s.poscoup));
    QGuiApplication::clipboard()->setText(coups);
    acces_->tell(Texts::tr("Partie copiée, coups : %1").arg(coups.size()));
}

void Tpal::coller() {
    if (!game_.isSingleStation()) return;
    hold_.submit(&collage, [this] {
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

void Tpal::menstatistiquesClick() {
    if (!statistiquesBox_) {
        statistiquesBox_ = new StatisticsBox(this);
        const auto montrer = [this] { statistiquesBox_->montrer(statistiques_->statistiques()); };
        connect(statistiques_, &Statistics::changed, statistiquesBox_, montrer);
        connect(statistiquesBox_, &StatisticsBox::effacer, this, [this] {
            const bool efface = dialogs_->confirmation(
                Texts::tr("Effacer les statistiques de toutes les parties ?"), Dialogs::Preferred::non);
            if (efface) statistiques_->clear();
            // The focus back in the box, which the question's box had left for the window.
            if (efface)
                statistiquesBox_->effacees();
            else {
                statistiquesBox_->activateWindow();
                statistiquesBox_->raise();
            }
        });
    }
    statistiquesBox_->montrer(statistiques_->statistiques());
    statistiquesBox_->show();
    statistiquesBox_->raise();
    // The keys go to the box, as the help's do.
    statistiquesBox_->activateWindow();
}

void Tpal::ouvrirAide() {
    if (!aide_) {
        aide_ = new HelpWindow(pictures_, this);
        // Beside the game where the screen has room, else over it, whole on the screen whatever its
        // scale; shown again, it is where it was left.
        if (const QScreen* ecran = screen()) {
            const QMargins cadre(4, 40, 4, 4);
            const QRect libre = ecran->availableGeometry();
            aide_->resize(aide_->size().boundedTo(libre.size().shrunkBy(cadre)));
            const QPoint cadreAide = placeBeside(libre, aide_->size().grownBy(cadre), frameGeometry());
            aide_->move(cadreAide);
        }
    }
    aide_->show();
    aide_->raise();
    aide_->activateWindow();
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
    const bool reseau = Sender->data().toInt() == Tag::network;
    if (reseau && !game_.isNetwork()) {
        if (!dossierReseau_->readyForNetwork(*dialogs_)) {
            game_.affichercontexte(game_.state().etat);
            return;
        }
        suivreDossierReseau();
    }
    game_.choisirContexte(reseau ? Mode::network : Mode::singleStation);
}

// The folder chosen for network play is taken up outside network play only.
void Tpal::suivreDossierReseau() {
    auto* rezo = dynamic_cast<NetworkPlay*>(partner_.get());
    if (rezo != nullptr && !game_.isNetwork()) rezo->repertoire = dossierReseau_->repertoire();
}

// This copy's pseudo once network play has taken it (shown in bold), offered at the next RESEAU.
void Tpal::retenirPseudoReseau() {
    if (!game_.isNetwork()) return;
    for (const Colour c : {Colour::green, Colour::red}) {
        const QString pseudo = game_.pseudo(c);
        if (!game_.pseudoBold(c) || pseudo.isEmpty() || pseudo == pseudoReseau_) continue;
        pseudoReseau_ = pseudo;
        if (auto* rezo = dynamic_cast<NetworkPlay*>(partner_.get())) rezo->pseudoOffert = pseudo;
        Preferences p;
        p.pseudoReseau = pseudo;
        savePreferences(options_.reglages, p);
    }
}

void Tpal::menpseudosClick() {
    const QString verts =
        dialogs_->inputBox(Texts::tr("Choix des pseudos"), Texts::tr("Pseudo joueur verts (10 car. maxi)"),
                           game_.pseudo(Colour::green), static_cast<int>(maxPseudoLength));
    // Line breaks and other control characters of a paste are dropped: a pseudo holds one line.
    game_.setPseudo(Colour::green, firstCharacters(withoutControlCharacters(verts)));
    const QString rouges =
        dialogs_->inputBox(Texts::tr("Choix des pseudos"), Texts::tr("Pseudo joueur rouges (10 car. maxi)"),
                           game_.pseudoSaisi(Colour::red), static_cast<int>(maxPseudoLength));
    game_.setPseudo(Colour::red, firstCharacters(withoutControlCharacters(rouges)));
    game_.affichercontexte(game_.state().etat);
    rememberSettings();
}

// Serves both arrows; not while a token falls or a shared file is awaited.
void Tpal::btncoupprecClick(Tag::Arrow tag) {
    if (hold_.busy()) return;
    game_.parcourir(tag == Tag::nextMove);
}

// X and the tokens' places are those of the laid-out window, whatever its scale.
void Tpal::PaneljetonMouseMove(int X) {
    if (X < scaledLayout_->base(Paneljeton).width() - 2) pointer(X / BoardView::DefaultColWidth + 1);
}

void Tpal::pointer(int colonne) {
    colonnePointee_ = colonne;
    const int L = (colonne - 1) * (BoardView::DefaultColWidth + BoardView::GridLineWidth);
    scaledLayout_->setBaseLeft(Imrouge, L);
    scaledLayout_->setBaseLeft(imverte, L);
}

// Drops either colour's token: the column is the one under it. Not while a token falls or a
// shared file is awaited.
void Tpal::ImrougeClick() {
    if (hold_.busy()) return;
    game_.jouer(colonnePointee_);
}

// A click in a column, beside the token: the token goes over that column and is clicked, when one
// is offered (not on the computer's or the partner's turn, nor during a fall).
void Tpal::cliquerColonne(int X) {
    PaneljetonMouseMove(X);
    if (offert()) ImrougeClick();
}

bool Tpal::offert() const {
    return !falling() && (game_.offered(Colour::green) || game_.offered(Colour::red));
}

bool Tpal::falling() const {
    return grilleVue->falling();
}

void Tpal::montrerCoup(const Move& move) {
    if (move.setUp || options_.pauseMs <= 0) {
        if (falling()) grilleVue->endFall();
        emit moveShown(move);
        return;
    }
    if (falling()) grilleVue->endFall();
    const GameState& s = game_.state();
    const std::string before = s.poscoup >= 2 ? s.listejeu[s.poscoup - 2] : emptySnapshot();
    chute_ = move;
    if (!chuteHold_) chuteHold_.emplace(hold_, Hold::Wait::fall);
    opponent_->setBoardMoving(true);
    // As it was dropped: no token offered, no step through the history.
    imverte->hide();
    Imrouge->hide();
    btncoupprec->setEnabled(false);
    btncoupsuiv->setEnabled(false);
    // Each step waits more than the pause.
    grilleVue->fall(before, move.column, move.row, tokenCode(move.colour), options_.pauseMs + 1);
}

void Tpal::finChute() {
    if (!chute_) return;
    const Move move = *std::exchange(chute_, std::nullopt);
    afficher(game_, *this);
    grilleVue->setLastMove(game_.lastMove());
    emit moveShown(move);
    opponent_->setBoardMoving(false);
    // What waited for the token to land runs now, still held; the commands chosen meanwhile run
    // from the event loop afterwards.
    chuteHold_.reset();
}

} // namespace aligno
