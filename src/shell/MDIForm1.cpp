#include "shell/MDIForm1.h"

#include "core/company.h"
#include "core/context.h"
#include "core/files.h"
#include "core/placement.h"
#include "core/translation.h"
#include "core/version.h"
#include "core/window_fit.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "runtime/controls.h"
#include "runtime/pdf_viewer_x_form.h"
#include "shell/command_dispatch.h"
#include "shell/menu_builder.h"
#include "shell/row_menu.h"
#include "shell/shell_context.h"
#include "shell/shutdown.h"
#include "shell/single_instance.h"
#include "shell/window_services.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>

using namespace Qt::Literals::StringLiterals;

namespace kx::shell {

namespace {

// The status panel's hidden entry to the repair by copy: the right button
// while Shift, Ctrl and Alt are held. The command goes through the
// dispatcher, which checks the user's right to it.
class RepairEntry : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton &&
                mouse->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
                CommandArguments arguments;
                arguments.commandText = u"FUNCTION=DBREPAIR"_s;
                SuoritaToiminto(arguments);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

MDIForm1* g_instance = nullptr;

// Every child window of the work area, however its opener made it, is fitted
// into the area once it is first shown and laid out: a place or size saved
// on another screen or main window, or the area's own placement of a new
// window, would otherwise leave it partly out of sight or too narrow for its
// columns.
class ChildWindowFitter : public QObject {
  public:
    explicit ChildWindowFitter(QMdiArea* area) : QObject(area) {
        area->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A sub-window is made with the area as its parent, so its ChildAdded
        // comes while it is no QMdiSubWindow yet; its polish, before its
        // first showing, comes when it is one.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
            auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child());
            if (sub && !sub->property(kWatched).toBool()) {
                sub->setProperty(kWatched, true);
                sub->installEventFilter(this);
            }
        } else if (event->type() == QEvent::Show) {
            auto* sub = qobject_cast<QMdiSubWindow*>(watched);
            if (sub && !sub->property(kFitted).toBool()) {
                sub->setProperty(kFitted, true);
                // After the show, once the window's layout has given its grids
                // their widths.
                QPointer<QMdiSubWindow> guarded(sub);
                QMetaObject::invokeMethod(
                    this,
                    [guarded] {
                        if (guarded) core::fitIntoWorkArea(guarded);
                    },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    static constexpr const char* kWatched = "kxFitWatched";
    static constexpr const char* kFitted = "kxFitted";
};

// The MDI area shows the program heading and the company over its empty
// background, so the user sees which program and company are open even
// with every data window closed.
class HeadingMdiArea : public QMdiArea {
  public:
    explicit HeadingMdiArea(MDIForm1* window) : QMdiArea(window), window_(window) {}

  protected:
    void paintEvent(QPaintEvent* event) override {
        QMdiArea::paintEvent(event);
        QPainter painter(viewport());
        QFont font = painter.font();
        font.setPointSizeF(font.pointSizeF() * 2.4);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::Light));
        const QRect area = viewport()->rect();
        painter.drawText(area.adjusted(0, 0, 0, -area.height() / 3), Qt::AlignCenter,
                         window_->heading());
        font.setPointSizeF(font.pointSizeF() / 2);
        font.setBold(false);
        painter.setFont(font);
        painter.drawText(area.adjusted(0, area.height() / 6, 0, 0), Qt::AlignCenter,
                         window_->companyHeading());
    }

  private:
    MDIForm1* window_;
};

QString text(const QString& finnish, const QString& english) {
    return core::englishEdition() ? english : finnish;
}

QAction* fixedItem(QMenu* menu, const QString& name, int index) {
    auto* action = new QAction(menu);
    runtime::setControlIndex(action, name, index);
    menu->addAction(action);
    return action;
}

// The edit commands go to whichever control has the focus.
void sendToFocus(const char* slot) {
    if (QWidget* focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, slot, Qt::DirectConnection);
}

}  // namespace

MDIForm1* MDIForm1::instance() { return g_instance; }

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(u"MDIForm1"_s);
    setAttribute(Qt::WA_DeleteOnClose, false);
    g_instance = this;
    core::setMainWindowLink(this);

    mdiArea = new HeadingMdiArea(this);
    mdiArea->setObjectName(u"mdiArea"_s);
    setCentralWidget(mdiArea);
    new ChildWindowFitter(mdiArea);

    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setFrameShape(QFrame::Panel);
    StatusBar1->setFrameShadow(QFrame::Sunken);
    statusBar()->addWidget(StatusBar1, 1);
    StatusBar1->installEventFilter(new RepairEntry(StatusBar1));
    pbRajaus = new QProgressBar(this);
    pbRajaus->setObjectName(u"pbRajaus"_s);
    pbRajaus->setMaximumWidth(200);
    pbRajaus->hide();
    statusBar()->addPermanentWidget(pbRajaus);
    lblVersio = new QLabel(this);
    lblVersio->setObjectName(u"lblVersio"_s);
    statusBar()->addPermanentWidget(lblVersio);

    ListYhtiot = new QListWidget(this);
    ListYhtiot->setObjectName(u"ListYhtiot"_s);
    ListYhtiot->hide();

    MnuPopUp = new RowMenu(this, u"MnuPopUp"_s, u"MnuPopUpRow"_s, u"Rivi"_s);
    MnuPopUp2 = new RowMenu(this, u"MnuPopUp2"_s, u"MnuPopUp2Row"_s, u"Rivi2"_s);
    MnuSort = new RowMenu(this, u"MnuSort"_s, u"MnuSortField"_s, u"VALITSE LAJITTELUSARAKE"_s);
    for (RowMenu* menu : {MnuPopUp, MnuPopUp2})
        connect(menu, &RowMenu::chosen, this, [](int index) { RivivalikonValinta = short(index); });

    buildFixedMenus();
    instance_ = new InstanceServer(this, true);
    connect(instance_, &InstanceServer::activationRequested, this, [this] {
        if (isMinimized()) showNormal();
        show();
        raise();
        activateWindow();
    });
    resize(1024, 700);
    // Every window of its own the program opens fits the screen and comes
    // over this window.
    core::fitEveryWindowIntoScreen(this);
}

MDIForm1::~MDIForm1() {
    if (core::mainWindowLink() == this) core::setMainWindowLink(nullptr);
    if (g_instance == this) g_instance = nullptr;
}

void MDIForm1::buildFixedMenus() {
    QMenuBar* bar = menuBar();
    auto* edit = new QMenu(bar);
    runtime::setControlIndex(edit, u"Menu"_s, 11);
    connect(fixedItem(edit, u"EditMnu"_s, 0), &QAction::triggered, this,
            [] { sendToFocus("cut"); });
    connect(fixedItem(edit, u"EditMnu"_s, 1), &QAction::triggered, this,
            [] { sendToFocus("copy"); });
    connect(fixedItem(edit, u"EditMnu"_s, 2), &QAction::triggered, this,
            [] { sendToFocus("paste"); });
    bar->addMenu(edit);

    auto* window = new QMenu(bar);
    runtime::setControlIndex(window, u"Menu"_s, 21);
    connect(fixedItem(window, u"WMenu"_s, 0), &QAction::triggered, mdiArea,
            &QMdiArea::cascadeSubWindows);
    connect(fixedItem(window, u"WMenu"_s, 1), &QAction::triggered, this,
            [this] { tileSubWindows(true); });
    connect(fixedItem(window, u"WMenu"_s, 2), &QAction::triggered, this,
            [this] { tileSubWindows(false); });
    connect(fixedItem(window, u"WMenu"_s, 3), &QAction::triggered, this,
            [this] { arrangeIcons(); });
    // The open data windows are listed under the fixed entries.
    connect(window, &QMenu::aboutToShow, this, [this, window] {
        for (QAction* action : window->actions())
            if (action->property("windowListItem").toBool()) {
                window->removeAction(action);
                delete action;
            }
        const QList<QMdiSubWindow*> subs = mdiArea->subWindowList();
        if (subs.isEmpty()) return;
        QAction* separator = window->addSeparator();
        separator->setProperty("windowListItem", true);
        for (QMdiSubWindow* sub : subs) {
            QAction* item = window->addAction(sub->windowTitle());
            item->setProperty("windowListItem", true);
            item->setCheckable(true);
            item->setChecked(sub == mdiArea->activeSubWindow());
            connect(item, &QAction::triggered, mdiArea,
                    [this, sub] { mdiArea->setActiveSubWindow(sub); });
        }
    });
    bar->addMenu(window);

    auto* help = new QMenu(bar);
    runtime::setControlIndex(help, u"Menu"_s, 22);
    connect(fixedItem(help, u"HelpMnu"_s, 0), &QAction::triggered, this,
            [this] { HelpMnu_Click(0); });
    connect(fixedItem(help, u"HelpMnu"_s, 1), &QAction::triggered, this,
            [this] { HelpMnu_Click(1); });
    help->addSeparator();
    auto* about = new QAction(help);
    about->setObjectName(u"AboutMnu"_s);
    help->addAction(about);
    connect(about, &QAction::triggered, this, [this] {
        const QString version =
            text(u"Versio "_s, core::TranslText(u"Version"_s) + u' ') + core::programVersion();
        platform::ui::MsgBox(windowTitle() + u"\n\n"_s + u"KX4700 "_s + version,
                             platform::ui::style::Information);
    });
    bar->addMenu(help);
    setFixedMenuTexts();
}

void MDIForm1::setFixedMenuTexts() {
    struct Caption {
        const char* name;
        int index;
        const char* finnish;
        const char* english;
    };
    static const Caption captions[] = {
        {"Menu", 11, "&Muokkaa", "Edit"},
        {"EditMnu", 0, "Leikkaa", "Cut"},
        {"EditMnu", 1, "Kopioi", "Copy"},
        {"EditMnu", 2, "Liitä", "Paste"},
        {"Menu", 21, "&Ikkunat", "Window"},
        {"WMenu", 0, "Limittäin", "Cascade"},
        {"WMenu", 1, "Allekkain", "Tile horizontally"},
        {"WMenu", 2, "Rinnakkain", "Tile vertically"},
        {"WMenu", 3, "Järjestä kuvakkeet", "Arrange icons"},
        {"Menu", 22, "&Ohje", "Help"},
        {"HelpMnu", 0, "Ohjeen sisältö", "Help contents"},
        {"HelpMnu", 1, "Käyttöohje (PDF)", "Manual (PDF)"},
        {"AboutMnu", -1, "Tietoja ohjelmasta", "About"},
    };
    const bool english = core::englishEdition();
    for (const Caption& c : captions) {
        const QString name = QString::fromLatin1(c.name);
        QObject* control =
            c.index < 0 ? findChild<QObject*>(name) : runtime::controlElement(this, name, c.index);
        const QString caption =
            english ? core::TranslText(QString::fromUtf8(c.english)) : QString::fromUtf8(c.finnish);
        if (auto* menu = qobject_cast<QMenu*>(control))
            menu->setTitle(caption);
        else if (auto* action = qobject_cast<QAction*>(control))
            action->setText(caption);
    }
}

QString MDIForm1::tag() const { return runtime::tagOf(this); }

void MDIForm1::setStatusText(const QString& text) {
    StatusBar1->setText(text);
    mdiArea->viewport()->update();
}

void MDIForm1::showCompanyNameInMenu(const QString& name) {
    const QString shown = name.trimmed();
    if (!companyMenu || shown.isEmpty()) return;
    const QString current = QFileInfo(core::TietokantaPolku).absoluteFilePath();
    for (int i = 0; i < ListYhtiot->count(); ++i) {
        const QString file =
            QFileInfo(core::TyoPolku(ListYhtiot->item(i)->text())).absoluteFilePath();
        if (file.compare(current, Qt::CaseInsensitive) != 0) continue;
        // The item keeps its number, which says which line of the list it is.
        const QString caption = QString::number(i + 1) + u". "_s + shown;
        for (QAction* action : companyMenu->actions()) {
            if (!action->property("companyItem").toBool() ||
                action->property(runtime::IndexProperty).toInt() != i)
                continue;
            action->setText(shownCaption(caption));
            runtime::setTag(action, caption);
        }
    }
}

void MDIForm1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        HelpMnu_Click(0);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

QList<QAction*> MDIForm1::menuActions() const {
    QList<QAction*> actions;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->property("windowListItem").toBool()) continue;
            actions << action;
            if (QMenu* sub = action->menu()) walk(sub);
        }
    };
    for (QAction* top : menuBar()->actions()) {
        actions << top;
        if (QMenu* menu = top->menu()) walk(menu);
    }
    return actions;
}

QList<core::MainWindowLink::MenuItem> MDIForm1::menuItems() const {
    QList<MenuItem> items;
    for (QAction* action : menuActions()) {
        const QObject* control = action->menu() ? static_cast<QObject*>(action->menu()) : action;
        MenuItem item;
        item.name = control->objectName();
        item.index = control->property(runtime::IndexProperty).toInt();
        item.caption = action->isSeparator() ? u"-"_s : action->text();
        item.enabled = action->isEnabled();
        items << item;
    }
    return items;
}

void MDIForm1::setMenuItemEnabled(int position, bool enabled) {
    const QList<QAction*> actions = menuActions();
    if (position >= 0 && position < actions.size()) actions.at(position)->setEnabled(enabled);
}

QString MDIForm1::companyHeading() const {
    return (core::NykyinenYhtio + u' ' + core::TilikausiTeksti).trimmed();
}

void MDIForm1::setHeading(const QString& heading) {
    heading_ = heading;
    mdiArea->viewport()->update();
}

QMdiSubWindow* MDIForm1::embedChildWindow(QWidget* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) return sub;
    QMdiSubWindow* sub = mdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    return sub;
}

QMdiSubWindow* MDIForm1::addChildWindow(QWidget* window) {
    QMdiSubWindow* sub = embedChildWindow(window);
    window->show();
    return sub;
}

QStringList MDIForm1::companyFiles() const {
    QStringList files;
    for (int i = 0; i < ListYhtiot->count(); ++i) files << ListYhtiot->item(i)->text();
    return files;
}

void MDIForm1::setCompanyFiles(const QStringList& files) {
    ListYhtiot->clear();
    ListYhtiot->addItems(files);
}

void MDIForm1::appendCompanyFile(const QString& file) { ListYhtiot->addItem(file); }

void MDIForm1::HelpMnu_Click(int index) {
    // The manuals lie among the shipped data, one per program kind: a page
    // for the help contents, and the printable PDF.
    const QString stem = core::shippedDataFolder() + u"help/"_s + core::OhjelmaKoodi;
    QString manual = stem + u".pdf"_s;
    if (index == 0 && core::TiedostoOlemassa(stem + u".html"_s)) manual = stem + u".html"_s;
    if (!core::TiedostoOlemassa(manual)) {
        if (core::englishEdition())
            platform::ui::MsgBox(core::TranslText(u"File not found."_s) + u' ' + manual,
                                 platform::ui::style::Exclamation);
        else
            platform::ui::MsgBox(u"Ohjetiedostoa ei löydy: "_s + manual,
                                 platform::ui::style::Exclamation);
        return;
    }
    const QString title = QFileInfo(manual).fileName();
    if (!manual.endsWith(u".pdf"_s, Qt::CaseInsensitive)) {
        core::AvaaTaiAktivoi(manual, title);
        return;
    }
    // The PDF manual opens in the program's own viewer: a machine without a
    // desktop PDF viewer would otherwise open nothing and say nothing. A
    // manual already open there is brought forward.
    if (runtime::PDFViewerXForm* open = runtime::PDFViewerXForm::sharedInstance();
        open && open->isVisible() && open->windowTitle() == title) {
        if (open->isMinimized()) open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    try {
        runtime::PDFViewerXForm::showPdf(manual, title)->activateWindow();
    } catch (const platform::Error& e) {
        platform::ui::MsgBox(
            (core::englishEdition() ? core::TranslText(u"Cannot open the manual "_s)
                                    : u"Ohjetta ei voi avata: "_s) +
                manual + u"\n\n"_s + e.text(),
            platform::ui::style::Exclamation);
    }
}

void MDIForm1::SelectSortField(int& result) { result = MnuSort->popUp(QCursor::pos()); }

void MDIForm1::tileSubWindows(bool horizontally) {
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (sub->isVisible() && !sub->isMinimized()) subs << sub;
    if (subs.isEmpty()) return;
    const QRect area = mdiArea->viewport()->rect();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = subs.at(i);
        if (sub->isMaximized()) sub->showNormal();
        if (horizontally) {
            const int h = area.height() / n;
            sub->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            sub->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void MDIForm1::arrangeIcons() {
    const QRect area = mdiArea->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        if (!sub->isMinimized()) continue;
        const QSize size = sub->size();
        if (x + size.width() > area.width()) x = 0;
        sub->move(x, area.height() - size.height());
        x += size.width();
    }
}

bool MDIForm1::shutDown() {
    if (shutDown_) return true;
    // What the next start restores is saved before anything else, so a
    // window that fails while it closes cannot lose it.
    saveSessionSettings(this);
    if (!closeProgramWindows()) return false;
    runShutdown(this);
    shutDown_ = true;
    return true;
}

void MDIForm1::closeEvent(QCloseEvent* event) {
    if (!shutDown()) {
        event->ignore();
        return;
    }
    event->accept();
}

void PoistaRivivalikko() {
    if (MDIForm1* main = MDIForm1::instance()) main->MnuPopUp->unloadFromOne();
}

void PoistaRivivalikko2() {
    if (MDIForm1* main = MDIForm1::instance()) main->MnuPopUp2->unloadFromOne();
}

void PoistaLajitteluvalikko() {
    if (MDIForm1* main = MDIForm1::instance()) main->MnuSort->unloadFromOne();
}

}  // namespace kx::shell
