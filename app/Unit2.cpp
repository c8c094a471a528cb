/*
 * Builds the main window and routes every user command through it. The constructor creates the
 * menu, the two table pages, the status bar with its progress bar, the save dialogs, the report
 * controller and the instrument search, then connects each menu action and grid signal to a
 * handler. Each handler runs inside runCommand, which raises m_commandsRunning for its duration.
 * The instrument search reads that counter, the report controller's build state and any modal
 * widget before it loads what it found. Page 0 holds the basic grid and page 1 the individual
 * grid, and which tabs are visible decides the active table and whether the data commands are
 * enabled.
 */
#include "app/Unit2.h"

#include "app/accesskeys.h"
#include "app/startflag.h"
#include "app/statusbarprogress.h"
#include "archive/instrumentsearch.h"
#include "csv/csvwriter.h"
#include "pdf/pdfwriter.h"
#include "platform/fileexists.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/errorsink.h"
#include "platform/ui/shell.h"
#include "platform/ui/windowmanager.h"
#include "preview/reportcontroller.h"
#include "tables/measurementgrid.h"
#include "tables/tablecommands.h"
#include "tables/tabledefinition.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Used twice: as the first window size, and as the restored size that showMaximisedAtStart centres
// on the screen.
const QSize kDesignClientSize(821, 475);
// Panel 0 keeps this fixed width, and StatusBar1Resize places the progress bar 5 px to the right
// of it.
constexpr int kPanel0WidthPx = 300;
constexpr int kStatusBarHeightPx = 19;

// The mapping must match the order of addTab in createPages, where the basic page is added first.
int pageOf(TableKind kind)
{
    return kind == TableKind::Basic ? 0 : 1;
}

// The menu entry of a command: the command's caption and shortcut; choosing it runs the
// command, and it is greyed while the command is disabled.
QAction *addEntryFor(QMenu *menu, QAction *command)
{
    QAction *entry = menu->addAction(command->text());
    entry->setShortcut(command->shortcut());
    entry->setEnabled(command->isEnabled());
    // Choosing the entry fires the command, so the handler connected to the command through
    // onSignal runs as a counted command.
    QObject::connect(entry, &QAction::triggered, command, &QAction::trigger);
    // The entry keeps following the command after creation, so disabling FileClose also greys its
    // entry Exit1.
    QObject::connect(command, &QAction::enabledChanged, entry, &QAction::setEnabled);
    return entry;
}

// With zero margins the grid fills its tab. The layout and the page become the grid's parents.
QWidget *pageHolding(QWidget *table)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table);
    return page;
}
} // namespace

TForm1::TForm1(const Platform &platform)
    : m_platform(platform),
      m_basicSet(TableKind::Basic, platform.regional),
      m_individualSet(TableKind::Individual, platform.regional)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"ЛИРАС-Д7"_s);
    resize(kDesignClientSize);
    QFont windowFont(u"Tahoma"_s);
    windowFont.setPixelSize(11);
    setFont(windowFont);

    // The order matters: createMenu and createPages create the objects that connectCommands and
    // FormCreate later use.
    createMenu();
    createPages();
    createStatusBar();
    createSaveDialogs();
    // The status bar must exist first, because the progress object receives ProgressBar1,
    // statusPanel0 and StatusBar1.
    m_progress = std::make_unique<StatusBarProgress>(ProgressBar1, statusPanel0, StatusBar1);
    m_openArchiveDialog = m_platform.dialogs.createFileDialog(FileDialog::Kind::Open);
    m_saveArchiveDialog = m_platform.dialogs.createFileDialog(FileDialog::Kind::Save);
    // This must come after createSaveDialogs, because the report sources dereference SaveDialog1
    // and SaveDialog2.
    createReports();
    m_instrumentSearch = new InstrumentSearch(m_platform.drives, this);
    // What a look finds loads between commands only: an export's progress or a report's copy
    // of the rows lets timers run while it reads the tables (also an export started from the
    // preview, which is the report controller's own command), and a box or dialog waits for
    // the user.
    m_instrumentSearch->setReadyCheck([this] {
        return m_commandsRunning == 0 && !m_reports->isBuilding() && !QApplication::activeModalWidget();
    });
    // connectCommands needs m_instrumentSearch in place, since it connects to the search's
    // finished signal.
    connectCommands();
    // This runs last: it hides both tabs, disables the data commands and places the progress bar
    // for the first time.
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::showMaximisedAtStart()
{
    // If there is no screen, the window is only maximised and keeps its current normal geometry.
    if (const QScreen *screen = this->screen()) {
        QRect normal(QPoint(), kDesignClientSize);
        // For example, on an available area of 1920×1040 at the origin, the 821×475 rectangle gets
        // its top-left corner at (549, 282).
        normal.moveCenter(screen->availableGeometry().center());
        setGeometry(normal);
    }
    showMaximisedOnScreen(*this);
}

void TForm1::createMenu()
{
    QMenuBar *MainMenu1 = menuBar();
    MainMenu1->setObjectName(u"MainMenu1"_s);

    // The commands behind menu entries of their own; they are reached through the entries.
    FileOpen1 = new QAction(u"&Открыть файл..."_s, this);
    FileOpen1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    FileSaveAs1 = new QAction(u"Сохранить как..."_s, this);
    FileClose = new QAction(u"Закрыть файл"_s, this);
    FileExit1 = new QAction(u"В&ыйти"_s, this);

    N1 = MainMenu1->addMenu(u"Файл"_s);
    N8 = N1->addAction(u"Открыть архив на приборе"_s);
    Open1 = addEntryFor(N1, FileOpen1);
    SaveAs1 = addEntryFor(N1, FileSaveAs1);
    Exit1 = addEntryFor(N1, FileClose);
    N1->addSeparator()->setObjectName(u"N2"_s);
    N3 = N1->addAction(u"Отчет"_s);
    N1->addSeparator()->setObjectName(u"N4"_s);
    Close1 = addEntryFor(N1, FileExit1);

    N5 = MainMenu1->addMenu(u"Правка"_s);
    N9 = N5->addAction(u"Выровнить ячейки"_s);
    N5->addSeparator()->setObjectName(u"N10"_s);
    N11 = N5->addAction(u"Удалить строки"_s);

    N6 = MainMenu1->addMenu(u"Экспорт"_s);
    PDF1 = N6->addAction(u"PDF"_s);
    CSV1 = N6->addAction(u"CSV"_s);

    N7 = MainMenu1->addMenu(u"Помощь"_s);
    Contents1 = N7->addAction(u"&Справка"_s);
    N12 = N7->addAction(u"О программе"_s);

    // The menu objects are named from one table. The separators were already named when they were
    // created.
    const std::pair<QObject *, const char16_t *> names[] = {
        {N1, u"N1"}, {N8, u"N8"}, {FileOpen1, u"FileOpen1"}, {Open1, u"Open1"},
        {FileSaveAs1, u"FileSaveAs1"}, {SaveAs1, u"SaveAs1"}, {FileClose, u"FileClose"}, {Exit1, u"Exit1"},
        {N3, u"N3"}, {FileExit1, u"FileExit1"}, {Close1, u"Close1"}, {N5, u"N5"}, {N9, u"N9"},
        {N11, u"N11"}, {N6, u"N6"}, {PDF1, u"PDF1"}, {CSV1, u"CSV1"}, {N7, u"N7"},
        {Contents1, u"Contents1"}, {N12, u"N12"},
    };
    for (const auto &[object, name] : names)
        object->setObjectName(QString::fromUtf16(name));
    assignAccessKeys(*MainMenu1);
}

void TForm1::createPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    // The grids show the rows of the member sets, which live as long as the window. NextGrid62 is
    // the basic grid and NextGrid61 the individual grid.
    NextGrid62 = new MeasurementGrid(m_basicSet.rows());
    NextGrid61 = new MeasurementGrid(m_individualSet.rows());
    TabSheet1 = pageHolding(NextGrid62);
    TabSheet1->setObjectName(u"TabSheet1"_s);
    TabSheet2 = pageHolding(NextGrid61);
    TabSheet2->setObjectName(u"TabSheet2"_s);
    // The tab order here is what pageOf and activeKind rely on.
    PageControl1->addTab(TabSheet1, definitionOf(TableKind::Basic).tabCaption);
    PageControl1->addTab(TabSheet2, definitionOf(TableKind::Individual).tabCaption);
    setCentralWidget(PageControl1);
}

void TForm1::createStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setFixedHeight(kStatusBarHeightPx);
    statusPanel0 = new QLabel;
    statusPanel0->setObjectName(u"StatusPanel0"_s);
    statusPanel0->setFixedWidth(kPanel0WidthPx);
    statusPanel0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusPanel0->setLayoutDirection(Qt::RightToLeft);
    StatusBar1->addWidget(statusPanel0);
    setStatusBar(StatusBar1);

    // The progress bar is created without a parent. StatusBar1Resize adopts it into the status bar
    // on its first call.
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->resize(200, 17);
    // Each resize of the status bar reaches eventFilter, which places the progress bar again.
    StatusBar1->installEventFilter(this);
}

void TForm1::createSaveDialogs()
{
    // SaveDialog1 serves the PDF export and SaveDialog2 the CSV export. Both are handed to the
    // report controller.
    SaveDialog1 = m_platform.dialogs.createFileDialog(FileDialog::Kind::Save);
    SaveDialog1->setFilter(u"PDF files (*.pdf)|*.pdf"_s);
    SaveDialog1->setDefaultExtension(u"pdf"_s);
    SaveDialog2 = m_platform.dialogs.createFileDialog(FileDialog::Kind::Save);
    SaveDialog2->setTitle(u"Сохранить в CSV"_s);
    SaveDialog2->setFilter(u"Excel files (*.csv)|*.csv"_s);
    SaveDialog2->setDefaultExtension(u"csv"_s);
}

void TForm1::createReports()
{
    const AnsiCodePage &ansi = m_platform.ansi;
    // The table getter runs each time a report is made, so it uses the page that is shown at that
    // moment. The CSV factory holds a reference to the code page, and m_reports is declared after
    // m_platform, so it is destroyed before it.
    ReportSources sources{
        [this] { return reportTables(); },
        {*SaveDialog1, [](const QString &fileName) { return std::make_unique<PdfOutput>(fileName); }},
        {*SaveDialog2, [&ansi](const QString &fileName) { return std::make_unique<CsvOutput>(fileName, ansi); }},
    };
    m_reports = std::make_unique<ReportController>(m_platform.dialogs, m_platform.regional, this, std::move(sources));
}

template<typename Handler>
void TForm1::runCommand(const Handler &handler)
{
    // The old value is restored rather than decremented when the scope ends. A command nested
    // inside another command's event loop takes the count from 1 to 2 and back to 1.
    const QScopedValueRollback running(m_commandsRunning, m_commandsRunning + 1);
    errorsink::guarded(handler);
}

template<typename Signal, typename Sender, typename Handler>
void TForm1::onSignal(Sender *sender, Signal signal, QObject *context, Handler handler)
{
    // Connecting with a context means the connection is dropped when the context is destroyed. The
    // handler is copied into the lambda.
    connect(sender, signal, context, [this, handler] { runCommand(handler); });
}

void TForm1::connectCommands()
{
    onSignal(N8, &QAction::triggered, this, [this] { N8Click(); });
    // Loading the found archives is itself a counted command, so a second answer from the search
    // waits until the first load is done.
    connect(m_instrumentSearch, &InstrumentSearch::finished, this,
            [this](const QStringList &found) { runCommand([&] { showInstrumentArchives(found); }); });
    onSignal(FileOpen1, &QAction::triggered, this, [this] { FileOpen1Accept(); });
    onSignal(FileSaveAs1, &QAction::triggered, this, [this] { FileSaveAs1Accept(); });
    onSignal(FileClose, &QAction::triggered, this, [this] { FileCloseExecute(); });
    onSignal(N3, &QAction::triggered, this, [this] { N6Click(); });
    onSignal(FileExit1, &QAction::triggered, this, [this] { close(); });
    onSignal(N9, &QAction::triggered, this, [this] { N9Click(); });
    onSignal(N11, &QAction::triggered, this, [this] { N11Click(); });
    onSignal(PDF1, &QAction::triggered, this, [this] { PDF1Click(); });
    onSignal(CSV1, &QAction::triggered, this, [this] { CSV1Click(); });
    onSignal(Contents1, &QAction::triggered, this, [this] { HelpContents1Execute(); });
    onSignal(N12, &QAction::triggered, this, [this] { N12Click(); });
    // Only the basic grid's Delete key is connected.
    onSignal(NextGrid62, &MeasurementGrid::deleteKeyPressed, this, [this] { N11Click(); });
    onSignal(NextGrid62, &MeasurementGrid::tableDoubleClicked, this, [this] { NextGrid62DblClick(); });
    onSignal(NextGrid61, &MeasurementGrid::tableDoubleClicked, this, [this] { NextGrid61DblClick(); });
}

void TForm1::FormCreate()
{
    chartSelection.ChartSource.reset();
    StartFlag = readStartFlag(m_platform.settings);
    DisableDataCommands();
    // This places the progress bar before any resize event has arrived.
    StatusBar1Resize();
}

const CellSource &TForm1::basicTable() const
{
    return m_basicSet.rows();
}

const CellSource &TForm1::individualTable() const
{
    return m_individualSet.rows();
}

const MeasurementSet &TForm1::measurementSet(TableKind kind) const
{
    return kind == TableKind::Basic ? m_basicSet : m_individualSet;
}

MeasurementSet &TForm1::set(TableKind kind)
{
    return kind == TableKind::Basic ? m_basicSet : m_individualSet;
}

MeasurementGrid &TForm1::grid(TableKind kind) const
{
    return kind == TableKind::Basic ? *NextGrid62 : *NextGrid61;
}

bool TForm1::isTabVisible(TableKind kind) const
{
    return PageControl1->isTabVisible(pageOf(kind));
}

// For example, if page 0 is current and the individual tab is visible, hiding the basic tab
// selects page 1. If both tabs are hidden, the current index stays unchanged and the whole tab
// widget is hidden.
void TForm1::setTabVisible(TableKind kind, bool visible)
{
    const int page = pageOf(kind);
    PageControl1->setTabVisible(page, visible);
    const int other = 1 - page;
    if (!visible && PageControl1->currentIndex() == page && PageControl1->isTabVisible(other))
        PageControl1->setCurrentIndex(other);
    // With every tab hidden no page is offered at all.
    PageControl1->setVisible(PageControl1->isTabVisible(0) || PageControl1->isTabVisible(1));
}

int TForm1::activePageIndex() const
{
    // With both tabs hidden the result is -1, whatever currentIndex still holds.
    const bool anyShown = PageControl1->isTabVisible(0) || PageControl1->isTabVisible(1);
    return anyShown ? PageControl1->currentIndex() : -1;
}

std::optional<TableKind> TForm1::activeKind() const
{
    // A result of -1 becomes nullopt, which makes "Сохранить как..." and "Закрыть файл" do
    // nothing.
    switch (activePageIndex()) {
    case 0:
        return TableKind::Basic;
    case 1:
        return TableKind::Individual;
    default:
        return std::nullopt;
    }
}

void TForm1::setActivePage(TableKind kind)
{
    PageControl1->setCurrentIndex(pageOf(kind));
}

MeasurementGrid &TForm1::activeTable() const
{
    // With no page shown (-1), the individual grid is used, as in reportTables.
    return grid(activePageIndex() == 0 ? TableKind::Basic : TableKind::Individual);
}

void TForm1::DisableDataCommands()
{
    setTabVisible(TableKind::Basic, false);
    setTabVisible(TableKind::Individual, false);
    // N5 and N6 are menus, so disabling their menu actions greys the whole "Правка" and "Экспорт"
    // menus. SaveAs1 is an entry, while FileClose is the command whose entry follows it.
    N3->setEnabled(false);
    N5->menuAction()->setEnabled(false);
    N6->menuAction()->setEnabled(false);
    SaveAs1->setEnabled(false);
    FileClose->setEnabled(false);
}

void TForm1::EnableDataCommands()
{
    // Tabs are not touched here: loading a file shows its own tab through showLoaded.
    N3->setEnabled(true);
    N5->menuAction()->setEnabled(true);
    N6->menuAction()->setEnabled(true);
    FileClose->setEnabled(true);
    SaveAs1->setEnabled(true);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == StatusBar1 && event->type() == QEvent::Resize)
        StatusBar1Resize();
    // The event is passed on, so the status bar still handles its own resize.
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The program is ending: an answer still to come must not bring up a box after the window.
    m_instrumentSearch->cancel();
    QMainWindow::closeEvent(event);
}

void TForm1::StatusBar1Resize()
{
    // This is true only on the first call, from FormCreate. Later calls leave the parent as it is.
    if (ProgressBar1->parentWidget() != StatusBar1)
        ProgressBar1->setParent(StatusBar1);
    ProgressBar1->setValue(0);
    const int topPx = 2;
    // For example, a status bar 800 px wide and 19 px high gives a bar at x 305, y 2, width 480
    // and height 17.
    ProgressBar1->setGeometry(kPanel0WidthPx + 5, topPx, StatusBar1->width() - kPanel0WidthPx - 20,
                              StatusBar1->height() - topPx);
    ProgressBar1->show();
}

ReportTables TForm1::reportTables() const
{
    // No page selected counts as the individual one, as it does for "Выровнить ячейки".
    return {basicTable(), individualTable(), activeKind().value_or(TableKind::Individual)};
}

void TForm1::N6Click()
{
    // The report controller reads the tables through the reportTables source supplied in
    // createReports.
    m_reports->showReport();
}

void TForm1::N9Click()
{
    // The columns of the shown grid are fitted to a width derived from the window's outer width,
    // which is why loading runs this after showing a table.
    alignColumns(activeTable(), alignWidth(frameGeometry().width()));
}

void TForm1::N11Click()
{
    deleteSelectedRows(*NextGrid62);
}

void TForm1::PDF1Click()
{
    m_reports->exportPdf();
}

void TForm1::CSV1Click()
{
    m_reports->exportCsv();
}

void TForm1::showChartFor(TableKind kind)
{
    // The chart opens modally only when pickChartRow accepts the grid's current row and a chart
    // window was set. While it is open, the search's ready check is false.
    if (pickChartRow(set(kind).rows(), kind, grid(kind).currentRow(), chartSelection) && m_chart)
        m_chart->exec();
}

void TForm1::NextGrid62DblClick()
{
    showChartFor(TableKind::Basic);
}

void TForm1::NextGrid61DblClick()
{
    showChartFor(TableKind::Individual);
}

void TForm1::HelpContents1Execute()
{
    // Most systems but Windows have no viewer for compiled help: the same pages are beside it
    // as HTML, for the browser.
    const QString compiled = m_platform.dataFiles.locate(u"лирас.chm"_s);
    const QString pages = m_platform.dataFiles.locate(u"help/index.html"_s);
    // The compiled help is tried first and the HTML pages second. The method stops as soon as
    // either one opens.
    if (m_platform.shell.openDocument(compiled, this) || m_platform.shell.openDocument(pages, this))
        return;
    // With the help at hand, what is missing is a program to show it.
    const bool helpPresent = isExistingFile(compiled) || isExistingFile(pages);
    m_platform.dialogs.message(this, helpPresent ? u"Не удалось открыть справку. Установите веб-браузер "
                                                   u"или программу просмотра справки в формате CHM."_s
                                                 : u"Не удалось открыть справку."_s);
}

void TForm1::N12Click()
{
    // When no about window has been set, the command does nothing.
    if (m_about)
        m_about->exec();
}
