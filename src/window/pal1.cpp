#include "window/pal1.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <utility>

#include "platform/pause.h"
#include "platform/placement.h"
#include "platform/program_folder.h"
#include "platform/pseudo.h"
#include "platform/silent_dialogs.h"
#include "rules/gestion_jeu.h"
#include "rules/history.h"
#include "window/board_view.h"
#include "window/gestion_affichage.h"
#include "window/gestion_rezo.h"
#include "window/opponent.h"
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

} // namespace

Tpal::Tpal(WindowOptions options, std::unique_ptr<Dialogs> dialogs)
    : QMainWindow(nullptr,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      options_(std::move(options)), dialogs_(std::move(dialogs)), network(*this, options_) {
    if (!dialogs_) dialogs_ = std::make_unique<QtDialogs>(this);
    buildLayout();
    buildMenu();
    grille.onCellChanged = [this](int c, int r) {
        grilleVue->repaintCell(c, r);
        emit cellChanged(c, r, QString::fromStdString(grille.cell(c, r)));
    };
    FormCreate();
}

Tpal::~Tpal() {
    grille.onCellChanged = nullptr;
}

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

    grilleVue = new BoardView(grille, pictures_, client);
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

    ImVertGagn = image(Picture::ImVertGagn, client, 312, 151, 47, 47);
    ImRougeGagn = image(Picture::ImRougeGagn, client, 312, 198, 47, 47);
    imvide = image(Picture::imvide, client, 312, 245, 47, 47);

    StatusBar = statusBar();
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFixedHeight(19);
    auto* status =
        new QLabel(QStringLiteral("Déplacez la souris au-dessus de la grille, puis cliquez sur le jeton"));
    status->setTextFormat(Qt::PlainText);
    StatusBar->addWidget(status, 1);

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
    modes_ = radioPair(menmonoposte, Tag::singleStation, menreseau, Tag::network, &Tpal::menmonoposteClick);

    menoptions = new QMenu(QStringLiteral("OPTIONS"), this);
    MainMenu1->addMenu(menoptions);
    menvertsdab = menoptions->addAction(QStringLiteral("Les VERTS commencent"));
    menrougesdab = menoptions->addAction(QStringLiteral("Les ROUGES commencent"));
    starters_ =
        radioPair(menvertsdab, Tag::greenStarts, menrougesdab, Tag::redStarts, &Tpal::menvertsdabClick);
    N61 = menoptions->addSeparator();
    menpseudos = menoptions->addAction(QStringLiteral("Choisir les pseudos (mode monoposte)"));
    onMenu(menpseudos, [this] { menpseudosClick(); });
    opponent = std::make_unique<Opponent>(*this, menoptions, options_.computerDelayMs, options_.computerSeed);
    mencontrastes = menoptions->addAction(QStringLiteral("Jetons contrastés"));
    mencontrastes->setCheckable(true);
    connect(mencontrastes, &QAction::toggled, &pictures_, &Pictures::setContrasted);

    menbye = MainMenu1->addAction(QStringLiteral("QUITTER"));
    onMenu(menbye, [this] { menbyeClick(); });
    held_.onHoldBegins = [this] { rememberRadioItems(); };
}

// A command chosen while the window is busy runs once it is free, if its item can still be chosen
// then. A radio item has already checked itself: it is put back at once, so that the mode and the
// starter stay those of the game under way until its handler runs and checks it again.
void Tpal::onMenu(QAction* item, std::function<void()> command) {
    connect(item, &QAction::triggered, this, [this, item, command = std::move(command)] {
        if (held_.held() && item->actionGroup()) {
            if (modeAtHold_) modeAtHold_->setChecked(true);
            if (starterAtHold_) starterAtHold_->setChecked(true);
        }
        held_.submit(item, [this, item, command] {
            if (choosable(item)) command();
        });
    });
}

void Tpal::rememberRadioItems() {
    modeAtHold_ = modes_->checkedAction();
    starterAtHold_ = starters_->checkedAction();
}

bool Tpal::choosable(const QAction* item) const {
    if (!item->isEnabled()) return false;
    for (const QMenu* menu : {mencontexte, menoptions})
        if (menu->actions().contains(item)) return menu->menuAction()->isEnabled();
    return true;
}

// Two radio items sharing one handler, told apart by their tags; the first starts checked.
QActionGroup* Tpal::radioPair(QAction* first, Tag firstTag, QAction* second, Tag secondTag,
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
    return group;
}

void Tpal::FormCreate() {
    state.repertoire = repertoireOf(options_.dossier);
    grilleVue->setColWidth(0, 0);
    grilleVue->setColWidth(Grille::ColCount - 1, 0);
    grilleVue->setRowHeight(0, 0);
    grilleVue->setRowHeight(Grille::RowCount - 1, 0);
    network.listeconnectes.clear();
    state.listejeu.clear();
    menmonoposte->setChecked(true);
    state.etat = Phase::noGame;
    state.joueur = Colour::green;
    affichercontexte(*this, Phase::noGame);
    initgrille();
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

bool Tpal::isSingleStation() const {
    return menmonoposte->isChecked();
}
bool Tpal::isNetwork() const {
    return menreseau->isChecked();
}
Colour Tpal::starter() const {
    return menvertsdab->isChecked() ? Colour::green : Colour::red;
}

void Tpal::setCaption(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
    label->setFixedHeight(14);
}

void Tpal::initgrille() {
    newBoard(grille);
    affichernbjetons(*this);
}

void Tpal::pauseStep() {
    pause(options_.pauseMs);
}

Tpal::FallHold::FallHold(Tpal& pal) : pal_(pal), hold_(pal.held_) {
    ++pal_.falls_;
}

Tpal::FallHold::~FallHold() {
    --pal_.falls_;
}

bool Tpal::FormCloseQuery() {
    bool CanClose = true;
    if (state.etat == Phase::inPlay)
        CanClose = dialogs_->confirmation(QStringLiteral("Abandonner la partie en cours ?"));
    if (CanClose && isNetwork()) network.deconnecter();
    return CanClose;
}

void Tpal::quitterSession() {
    if (std::exchange(sessionFinie_, true)) return;
    dialogsAvantFin_ = std::exchange(dialogs_, std::make_unique<SilentDialogs>());
    network.stopPolls();
    network.waitWithoutEvents();
    if (isNetwork()) network.deconnecter();
    close();
}

void Tpal::closeEvent(QCloseEvent* event) {
    if (sessionFinie_) {
        event->accept();
        return;
    }
    // Held like QUITTER, and asked once however often it is requested meanwhile.
    if (held_.held()) {
        held_.submit(menbye, [this] { close(); });
        event->ignore();
        return;
    }
    opponent->cancelMove();
    if (FormCloseQuery()) {
        network.stopPolls();
        event->accept();
    } else {
        event->ignore();
        opponent->refresh();
    }
}

// Keyboard play beside the pointer: the arrows move the offered token, Enter or Space drop it.
void Tpal::keyPressEvent(QKeyEvent* event) {
    const bool offert = imverte->isVisible() || Imrouge->isVisible();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!offert) break;
        const int colonne = imverte->x() / BoardView::DefaultColWidth + 1;
        const int vers = std::clamp(colonne + (event->key() == Qt::Key_Left ? -1 : 1), 1, 7);
        PaneljetonMouseMove((vers - 1) * BoardView::DefaultColWidth);
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A drop key held down drops one token, not one for each player in turn.
        if (event->isAutoRepeat()) return;
        if (!offert) break;
        ImrougeClick();
        return;
    default:
        break;
    }
    QMainWindow::keyPressEvent(event);
}

void Tpal::mengoClick() {
    state.gagnant = LineString::none;
    switch (state.etat) {
    case Phase::noGame:
        state.etat = Phase::inPlay;
        initchaines(state, isSingleStation());
        initgrille();
        affichercontexte(*this, Phase::inPlay);
        state.comptescore = true;
        break;
    case Phase::inPlay:
        // The computer does not move while the question is open.
        opponent->cancelMove();
        if (!dialogs_->confirmation(QStringLiteral("ABANDONNER LA PARTIE EN COURS ?"))) {
            opponent->refresh();
            return;
        }
        state.etat = Phase::noGame;
        initgrille();
        affichercontexte(*this, Phase::noGame);
        grilleVue->update();
        break;
    case Phase::gameOver:
        menvertsdab->setChecked(!menvertsdab->isChecked());
        menrougesdab->setChecked(!menvertsdab->isChecked());
        state.joueur = starter();
        if (isNetwork()) {
            affichercontexte(*this, Phase::noGame);
            state.etat = Phase::inPlay;
            initchaines(state, isSingleStation());
            if (state.macouleur == state.joueur) network.debutPartieSuivante();
            network.majtimerjeu();
            state.comptescore = true;
            network.majpatientez();
        } else {
            state.etat = Phase::noGame;
        }
        initgrille();
        affichercontexte(*this, state.etat);
        break;
    default:
        break;
    }
}

void Tpal::menbyeClick() {
    close();
}

void Tpal::menvertsdabClick(QAction* Sender) {
    Sender->setChecked(true);
    switch (Sender->data().toInt()) {
    case Tag::greenStarts:
        state.joueur = Colour::green;
        break;
    case Tag::redStarts:
        state.joueur = Colour::red;
        break;
    default:
        break;
    }
    affichercontexte(*this, Phase::noGame);
}

void Tpal::menmonoposteClick(QAction* Sender) {
    opponent->resetChoice();
    // Leaving network play through the menu takes this copy out of the players file.
    if (network.ligneInscrite != 0) {
        network.stopPolls();
        network.deconnecter();
    }
    setCaption(pseudoV, QString());
    setCaption(pseudoR, QString());
    setCaption(scoreV, QStringLiteral("0"));
    setCaption(scoreR, QStringLiteral("0"));
    if (Sender->data().toInt() == Tag::network) menvertsdab->setChecked(true);
    state.joueur = starter();
    Sender->setChecked(true);
    state.etat = Phase::noGame;
    affichercontexte(*this, Phase::noGame);
    initchaines(state, isSingleStation());
    state.listejeu.clear();
    initgrille();
    switch (Sender->data().toInt()) {
    case Tag::singleStation:
        menreseau->setEnabled(true);
        break;
    case Tag::network:
        menoptions->menuAction()->setEnabled(false);
        network.connecter();
        break;
    default:
        break;
    }
}

void Tpal::menpseudosClick() {
    const QString verts =
        dialogs_->inputBox(QStringLiteral("Choix des pseudos"),
                           QStringLiteral("Pseudo joueur verts (10 car. maxi)"), pseudoV->text());
    // Line breaks and other control characters of a paste are dropped: a pseudo holds one line.
    setCaption(pseudoV, firstCharacters(withoutControlCharacters(verts)));
    const QString rouges =
        dialogs_->inputBox(QStringLiteral("Choix des pseudos"),
                           QStringLiteral("Pseudo joueur rouges (10 car. maxi)"), pseudoR->text());
    setCaption(pseudoR, firstCharacters(withoutControlCharacters(rouges)));
    affichercontexte(*this, state.etat);
}

void Tpal::btncoupprecClick(Tag tag) {
    if (fallInProgress() || network.waitingForShare()) return;
    if (tag == Tag::previousMove) {
        if (state.poscoup > 0) --state.poscoup;
    } else if (tag == Tag::nextMove) {
        if (state.poscoup < nbcoups(state)) ++state.poscoup;
    }
    affichercoup(*this, static_cast<std::uint8_t>(state.poscoup - 1));
    if (isSingleStation()) changerjoueur(state);
    majchaines(state, grille);
    testfinpartie(*this);
    afficherjetons(*this);
    majboutons(*this);
}

void Tpal::PaneljetonMouseMove(int X) {
    if (X < Paneljeton->width() - 2) {
        const int L =
            (X / BoardView::DefaultColWidth) * (BoardView::DefaultColWidth + BoardView::GridLineWidth);
        Imrouge->move(L, Imrouge->y());
        imverte->move(L, imverte->y());
    }
}

void Tpal::ImrougeClick() {
    if (fallInProgress() || network.waitingForShare()) return;
    btncoupprec->setEnabled(false);
    btncoupsuiv->setEnabled(false);
    state.colonnejouee = static_cast<std::uint8_t>(imverte->x() / BoardView::DefaultColWidth + 1);
    const int colonne = state.colonnejouee;
    if (colonne >= 1 && colonne <= Grille::ColCount - 2 && grille.cell(colonne, 1) == " ") {
        FallHold hold(*this);
        grille.setCell(colonne, 1, std::string(1, tokenCode(state.joueur)));
        imverte->hide();
        Imrouge->hide();
        pauseStep();
        const bool enregistre = chutejeton(*this, state.colonnejouee);
        if (enregistre && isSingleStation()) dropFollowingEntries(state.listejeu, state.poscoup);
    }
    majboutons(*this);
}

} // namespace aligno
