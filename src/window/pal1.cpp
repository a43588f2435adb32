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
#include <QStatusBar>
#include <QTimer>
#include <utility>

#include "platform/pause.h"
#include "platform/silent_dialogs.h"
#include "rules/gestion_jeu.h"
#include "window/board_view.h"
#include "window/gestion_affichage.h"
#include "window/gestion_rezo.h"
#include "window/panel_jeton.h"
#include "window/picture_box.h"

namespace aligno {

namespace {

QFont police(const QStringList& families, int pixels, bool bold = false) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Nearest free fonts of the same pixel heights.
const QStringList msSansSerif{"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans"};
const QStringList tahoma{"Tahoma", "DejaVu Sans", "Liberation Sans"};

} // namespace

Tpal::Tpal(WindowOptions options, std::unique_ptr<Dialogs> dialogs)
    : QMainWindow(nullptr,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      options_(std::move(options)), dialogs_(std::move(dialogs)) {
    if (!dialogs_) dialogs_ = std::make_unique<QtDialogs>(this);
    buildLayout();
    buildMenu();
    grille.onCellChanged = [this](int c, int r) { grilleVue->repaintCell(c, r); };
    FormCreate();
}

Tpal::~Tpal() {
    grille.onCellChanged = nullptr;
}

void Tpal::buildLayout() {
    setWindowTitle(QStringLiteral("ALIGNO Monoposte/Réseau par Quennvar"));
    setWindowIcon(Pictures::applicationIcon());
    setFont(police(msSansSerif, 11));

    auto* client = new QWidget(this);
    client->setFixedSize(365, 476);
    setCentralWidget(client);

    const auto image = [&](Picture picture, QWidget* parent, int left, int top, int width, int height) {
        auto* box = new PictureBox(pictures_, picture, parent);
        box->setGeometry(left, top, width, height);
        box->hide();
        return box;
    };

    Paneljeton = new PanelJeton(client);
    Paneljeton->setGeometry(17, 9, 329, 77);
    Paneljeton->setFont(police(msSansSerif, 13, true));
    connect(Paneljeton, &PanelJeton::pointerMoved, this, [this](int x) { PaneljetonMouseMove(x); });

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

    const auto button = [&](const QString& caption, const QString& tip, int left, int tag) {
        auto* b = new QPushButton(caption, client);
        b->setGeometry(left, 385, 33, 33);
        b->setFont(police(msSansSerif, 24));
        b->setToolTip(tip);
        b->setEnabled(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, tag] { btncoupprecClick(tag); });
        return b;
    };
    btncoupprec = button(QStringLiteral("<"), QStringLiteral("Coup précédent"), 273, 0);
    btncoupsuiv = button(QStringLiteral(">"), QStringLiteral("Coup suivant"), 313, 1);

    const auto label = [&](const QString& text, int left, int top) {
        auto* l = new QLabel(text, client);
        l->setFont(police(tahoma, 12));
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

    ImVertGagn = image(Picture::ImVertGagn, client, 312, 151, 47, 47);
    ImRougeGagn = image(Picture::ImRougeGagn, client, 312, 198, 47, 47);
    imvide = image(Picture::imvide, client, 312, 245, 47, 47);

    StatusBar = statusBar();
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFixedHeight(19);
    auto* status =
        new QLabel(QStringLiteral("Déplacez la souris au-dessus de la grille, puis cliquez sur le jeton"));
    StatusBar->addWidget(status, 1);

    // Precise, so that a move reaches the other copy within the interval plus its fall.
    TimerRezo = new QTimer(this);
    TimerRezo->setTimerType(Qt::PreciseTimer);
    TimerRezo->setInterval(options_.timerIntervalMs);
    connect(TimerRezo, &QTimer::timeout, this, [this] { TimerRezoTimer(); });
    Timerjeurezo = new QTimer(this);
    Timerjeurezo->setTimerType(Qt::PreciseTimer);
    Timerjeurezo->setInterval(options_.timerIntervalMs);
    connect(Timerjeurezo, &QTimer::timeout, this, [this] { TimerjeurezoTimer(); });

    for (QWidget* w : client->findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Tpal::buildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setNativeMenuBar(false);

    mengo = MainMenu1->addAction(QStringLiteral("NOUVELLE PARTIE"));
    connect(mengo, &QAction::triggered, this, [this] { mengoClick(); });

    // The menus belong to the window, not to the bar, so that holding the bar during a fall
    // leaves their own enabled states alone.
    mencontexte = new QMenu(QStringLiteral("CONTEXTE"), this);
    MainMenu1->addMenu(mencontexte);
    auto* modes = new QActionGroup(this);
    menmonoposte = mencontexte->addAction(QStringLiteral("MONOPOSTE"));
    menreseau = mencontexte->addAction(QStringLiteral("RESEAU"));
    menmonoposte->setData(0);
    menreseau->setData(1);
    for (QAction* item : {menmonoposte, menreseau}) {
        item->setCheckable(true);
        modes->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { menmonoposteClick(item); });
    }
    menmonoposte->setChecked(true);

    menoptions = new QMenu(QStringLiteral("OPTIONS"), this);
    MainMenu1->addMenu(menoptions);
    auto* starters = new QActionGroup(this);
    menvertsdab = menoptions->addAction(QStringLiteral("Les VERTS commencent"));
    menrougesdab = menoptions->addAction(QStringLiteral("Les ROUGES commencent"));
    menvertsdab->setData(0);
    menrougesdab->setData(1);
    for (QAction* item : {menvertsdab, menrougesdab}) {
        item->setCheckable(true);
        starters->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { menvertsdabClick(item); });
    }
    menvertsdab->setChecked(true);
    N61 = menoptions->addSeparator();
    menpseudos = menoptions->addAction(QStringLiteral("Choisir les pseudos (mode monoposte)"));
    connect(menpseudos, &QAction::triggered, this, [this] { menpseudosClick(); });

    menbye = MainMenu1->addAction(QStringLiteral("QUITTER"));
    connect(menbye, &QAction::triggered, this, [this] { menbyeClick(); });
}

void Tpal::FormCreate() {
    QString dossier = options_.dossier;
    if (!dossier.endsWith(u'/')) dossier += u'/';
    state.repertoire = dossier.toStdString();
    grilleVue->setColWidth(0, 0);
    grilleVue->setColWidth(Grille::ColCount - 1, 0);
    grilleVue->setRowHeight(0, 0);
    grilleVue->setRowHeight(Grille::RowCount - 1, 0);
    listeconnectes.clear();
    state.listejeu.clear();
    menmonoposte->setChecked(true);
    state.etat = 0;
    state.joueur = 1;
    affichercontexte(*this, 0);
    initgrille();
    grilleVue->update();
    move(222, 121);
}

bool Tpal::monoposte() const {
    return menmonoposte->isChecked();
}
bool Tpal::reseau() const {
    return menreseau->isChecked();
}

void Tpal::setCaption(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
    label->setFixedHeight(14);
}

void Tpal::initgrille() {
    aligno::initgrille(grille);
    affichernbjetons(*this);
}

void Tpal::pauseJeu() {
    pause(options_.pauseMs);
}

QString Tpal::cheminConnectes() const {
    return QString::fromStdString(state.repertoire) + QStringLiteral("Alignoconnectes.txt");
}

QString Tpal::cheminJeu() const {
    return QString::fromStdString(state.repertoire) + QStringLiteral("AlignoJeu.txt");
}

Tpal::FallHold::FallHold(Tpal& pal) : pal_(pal) {
    if (pal_.chutes_++ == 0) pal_.MainMenu1->setEnabled(false);
}

Tpal::FallHold::~FallHold() {
    if (--pal_.chutes_ > 0) return;
    pal_.MainMenu1->setEnabled(true);
    if (pal_.fermetureDemandee_) {
        pal_.fermetureDemandee_ = false;
        QMetaObject::invokeMethod(&pal_, &QWidget::close, Qt::QueuedConnection);
    }
}

bool Tpal::FormCloseQuery() {
    bool CanClose = true;
    if (state.etat == 1) CanClose = dialogs_->confirmation(QStringLiteral("Abandonner la partie en cours ?"));
    if (CanClose && reseau()) deconnecter(*this);
    return CanClose;
}

void Tpal::quitterSession() {
    if (std::exchange(sessionFinie_, true)) return;
    dialogsAvantFin_ = std::exchange(dialogs_, std::make_unique<SilentDialogs>());
    TimerRezo->stop();
    Timerjeurezo->stop();
    if (reseau()) deconnecter(*this);
    close();
}

void Tpal::closeEvent(QCloseEvent* event) {
    if (sessionFinie_) {
        event->accept();
        return;
    }
    if (chuteEnCours()) {
        fermetureDemandee_ = true;
        event->ignore();
        return;
    }
    if (FormCloseQuery()) {
        TimerRezo->stop();
        Timerjeurezo->stop();
        event->accept();
    } else {
        event->ignore();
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
        if (!offert) break;
        ImrougeClick();
        return;
    default:
        break;
    }
    QMainWindow::keyPressEvent(event);
}

void Tpal::mengoClick() {
    state.gagnant = Gagnant::aucun;
    switch (state.etat) {
    case 0:
        state.etat = 1;
        initchaines(state, monoposte());
        initgrille();
        affichercontexte(*this, 1);
        state.comptescore = true;
        break;
    case 1:
        if (!dialogs_->confirmation(QStringLiteral("ABANDONNER LA PARTIE EN COURS ?"))) return;
        state.etat = 0;
        initgrille();
        affichercontexte(*this, 0);
        grilleVue->update();
        break;
    case 2:
        menvertsdab->setChecked(!menvertsdab->isChecked());
        menrougesdab->setChecked(!menvertsdab->isChecked());
        state.joueur = menvertsdab->isChecked() ? 1 : 2;
        if (reseau()) {
            affichercontexte(*this, 0);
            state.etat = 1;
            initchaines(state, monoposte());
            if (state.macouleur == state.joueur) effacerjeu(*this);
            majtimerjeu(*this);
            state.comptescore = true;
            majpatientez(*this);
        } else {
            state.etat = 0;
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
    case 0:
        state.joueur = 1;
        break;
    case 1:
        state.joueur = 2;
        break;
    default:
        break;
    }
    affichercontexte(*this, 0);
}

void Tpal::menmonoposteClick(QAction* Sender) {
    // Leaving network play through the menu takes this copy out of the players file.
    if (ligneInscrite != 0) {
        TimerRezo->stop();
        Timerjeurezo->stop();
        deconnecter(*this);
    }
    setCaption(pseudoV, QString());
    setCaption(pseudoR, QString());
    setCaption(scoreV, QStringLiteral("0"));
    setCaption(scoreR, QStringLiteral("0"));
    if (Sender->data().toInt() == 1) menvertsdab->setChecked(true);
    state.joueur = menvertsdab->isChecked() ? 1 : 2;
    Sender->setChecked(true);
    state.etat = 0;
    affichercontexte(*this, 0);
    initchaines(state, monoposte());
    state.listejeu.clear();
    initgrille();
    switch (Sender->data().toInt()) {
    case 0:
        menreseau->setEnabled(true);
        break;
    case 1:
        menoptions->menuAction()->setEnabled(false);
        connecter(*this);
        break;
    default:
        break;
    }
}

void Tpal::menpseudosClick() {
    const QString verts =
        dialogs_->inputBox(QStringLiteral("Choix des pseudos"),
                           QStringLiteral("Pseudo joueur verts (10 car. maxi)"), pseudoV->text());
    setCaption(pseudoV, verts.left(10));
    const QString rouges =
        dialogs_->inputBox(QStringLiteral("Choix des pseudos"),
                           QStringLiteral("Pseudo joueur rouges (10 car. maxi)"), pseudoR->text());
    setCaption(pseudoR, rouges.left(10));
    affichercontexte(*this, state.etat);
}

void Tpal::btncoupprecClick(int tag) {
    if (chuteEnCours()) return;
    if (tag == 0) {
        if (state.poscoup > 0) --state.poscoup;
    } else if (tag == 1) {
        if (state.poscoup < nbcoups(state)) ++state.poscoup;
    }
    affichercoup(*this, static_cast<std::uint8_t>(state.poscoup - 1));
    if (monoposte()) changerjoueur(state);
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
    if (chuteEnCours()) return;
    btncoupprec->setEnabled(false);
    btncoupsuiv->setEnabled(false);
    state.colonnejouee = static_cast<std::uint8_t>(imverte->x() / BoardView::DefaultColWidth + 1);
    const int colonne = state.colonnejouee;
    if (colonne >= 1 && colonne <= Grille::ColCount - 2 && grille.cell(colonne, 1) == " ") {
        FallHold hold(*this);
        grille.setCell(colonne, 1, state.joueur == 1 ? "V" : "R");
        imverte->hide();
        Imrouge->hide();
        pauseJeu();
        const bool enregistre = chutejeton(*this, state.colonnejouee);
        if (enregistre && monoposte() && state.listejeu.size() > state.poscoup) {
            for (int i = static_cast<int>(state.listejeu.size()) - 2; i >= state.poscoup - 1; --i)
                state.listejeu.erase(state.listejeu.begin() + i);
        }
    }
    majboutons(*this);
}

void Tpal::TimerRezoTimer() {
    aligno::TimerRezoTimer(*this);
}

void Tpal::TimerjeurezoTimer() {
    aligno::TimerjeurezoTimer(*this);
}

} // namespace aligno
