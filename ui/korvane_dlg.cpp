#include "ui/korvane_dlg.h"

#include <stdexcept>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include "datetime/local_time.h"
#include "session/database_walk.h"
#include "ui/about_dlg.h"
#include "ui/banner.h"
#include "ui/fill_values_dlg.h"
#include "ui/layout_commands.h"
#include "ui/main_window_layout.h"
#include "ui/picker_time.h"
#include "ui/plot_view.h"
#include "ui/program_icon.h"
#include "ui/qt_text.h"
#include "ui/read_commands.h"
#include "ui/save_commands.h"
#include "ui/table_grid_view.h"
#include "ui/window_commands.h"
#include "ui/window_geometry.h"

namespace korvane {

namespace {

std::map<int, QWidget*> buildMainWindow(QDialog* window)
{
    // Dialog units are derived from the font, so the font has to be set before anything is
    // measured or placed.
    window->setFont(dialogFont());
    DialogUnits units(window->font());
    auto controls = buildControls(window, mainWindowLayout(), units);
    // The window grows; the controls keep their places and the message area takes the room.
    window->setMinimumSize(minimumWindowSize(units));
    // Without a primary screen this stays an invalid QSize of -1 by -1, and initialWindowSize()
    // receives it like that. With an available area of 1920 by 1040 it gets 1904 by 992.
    QSize available;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        available = screen->availableSize() - QSize(16, 48);  // room for the frame and the title bar
    window->resize(initialWindowSize(units, available));
    window->setSizeGripEnabled(true);
    return controls;
}

// The drop-down list of a box is at least as wide as its longest item.
void fitPopupToItems(QComboBox* box)
{
    const QFontMetrics metrics(box->view()->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
    // The scroll bar's width is included so that it does not cover the text. A frame of 1, a
    // scroll bar of 17 and the 16 extra pixels make 35, so a widest item of 120 needs 155; a box
    // wider than that keeps its own width.
    const int frame = 2 * box->view()->frameWidth() + box->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    box->view()->setMinimumWidth(std::max(box->width(), widest + frame));
}

// The default evaluation window: 14 March 2021 at the given time of day.
DateTimeFields bracketDefault(int hour)
{
    DateTimeFields fields{2021, 3, 14, hour, 0, 0};
    // The throw leaves the constructor through setDefaults(), so no window comes up with an
    // evaluation time that cannot be converted.
    if (!makeLocalTime(fields))
        throw std::invalid_argument("The default evaluation times cannot be represented as local time.");
    return fields;
}

// Fills a box with the items of a described list and selects one.
template <typename Table, typename Enum>
void fillBox(QComboBox* box, const Table& table, Enum selected)
{
    for (const auto& entry : table)
        box->addItem(toQt(entry.item));
    // The enumerator's number serves as the row index, so the table must list its entries in the
    // order of the enum, starting at zero.
    box->setCurrentIndex(static_cast<int>(selected));
}

// Climbs from the widget through its parents, so focus on an inner part of a combo box or a date
// box counts as well. A null widget gives false.
bool isTypingControl(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
            qobject_cast<const QAbstractSpinBox*>(w))
            return true;
    }
    return false;
}

}  // namespace

CKorvaneDlg::CKorvaneDlg(Session& session, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinMaxButtonsHint),
      session_(session), prompts_(prompts), controls_(buildMainWindow(this)),
      log_(static_cast<QListWidget*>(controls_.at(mainId::log))), fileDialog_(FileDialogState::initial()),
      messagesDialog_(FileDialogState::initial()), pictureDialog_(FileDialogState::initial()), question_(prompts)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Brimholt: Korvane v" KORVANE_VERSION_MAJOR_MINOR));
    setUpControls();
    setAcceptDrops(true);
    addAboutItem();
    setWindowIcon(programIcon());
    setDefaults();
    settings_ = std::make_unique<ControlSettings>(controls_,
                                                  [this](const ReadSettings& read) { session_.setReadSettings(read); });
    wireOptions();
    wireCommands();
    setUpMenu();
    writeBanner(log_);
}

CKorvaneDlg::~CKorvaneDlg()
{
    // The reading thread ends before the session and the log it reports to.
    reader_.reset();
    // The controls outlive the members that their events reach.
    control(mainId::delimiter)->removeEventFilter(this);
}

void CKorvaneDlg::setUpControls()
{
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("readProgress"));
    progress_->setRange(0, 1000);
    progress_->setTextVisible(true);
    progress_->setAlignment(Qt::AlignCenter);
    // placeMessageArea() reads this hidden state to divide the room, so the bar is hidden before
    // setUpMessageArea() places anything.
    progress_->hide();
    for (const ControlTip& tip : mainWindowTips())
        control(tip.id)->setToolTip(toQt(tip.text));
    setUpMessageArea();

    std::vector<QWidget*> locked;
    for (int id : controlsLockedWhileReading())
        locked.push_back(control(id));
    // This must exist before work can start, because the worker's progress callbacks and
    // readStarted() dereference it.
    readingState_ = std::make_unique<ReadingStateView>(
        std::move(locked), static_cast<QPushButton*>(control(mainId::readCsvData)), progress_);
    reader_ = std::make_unique<ReadWorker>(ReadWorker::Listener{
        log_,
        [this](std::size_t file, std::size_t files, const ReadProgress& p) {
            // Kept for mayClose(), which needs the number of rows read so far while the window
            // still shows the older snapshot.
            rowsReading_ = p.rowsInTable;
            readingState_->showProgress(file, files, p);
        },
        [this](const ReadReport& report) { settings_->applyReport(report); },
        [this](bool allDone) { readEnded(allDone); },
        [this](std::size_t done, std::size_t total) { readingState_->showProgress(saveProgressShown(done, total)); }});
    // The start of work arrives as a signal, its end through the listener's readEnded() callback
    // above. The two must stay paired, as the end undoes the locking and the snapshot of the
    // start.
    connect(reader_.get(), &ReadWorker::started, this, &CKorvaneDlg::readStarted);
}

void CKorvaneDlg::setUpMessageArea()
{
    // The list of the layout becomes the first tab of the message area; the
    // grid and the plot show the engine's table itself.
    auto* list = static_cast<QListWidget*>(control(mainId::log));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("messageTabs"));
    tabs_->setDocumentMode(true);
    // Adding the tab gives the list a new parent, but the pointer in the control map stays valid,
    // so control(mainId::log) still finds it.
    tabs_->addTab(list, tr("Messages"));
    // The list keeps its place in the tab order; the other tabs follow the controls.
    QWidget::setTabOrder(control(mainId::fillDatabase), list);
    grid_ = new TableGridView(tabs_);
    grid_->setObjectName(QStringLiteral("dataGrid"));
    // The grid holds the address of the session's table. readStarted() and readEnded() move it to
    // the snapshot and back.
    grid_->setTable(&session_.table(), session_.table().units);
    tabs_->addTab(grid_, tr("Data"));
    plot_ = new PlotView(tabs_);
    plot_->setTable(&session_.table(), session_.table().units);
    plot_->drawOnlyWhenShown();
    tabs_->addTab(plot_, tr("Plot"));
    plot_->setPicturePathPrompt([this] {
        pictureDialog_.title = "Save the plot as a picture";
        pictureDialog_.filters = {{"PNG image *.png", "*.png"}, {"SVG drawing *.svg", "*.svg"}};
        pictureDialog_.defaultExtension = "png";
        pictureDialog_.mustExist = false;
        pictureDialog_.multiSelect = false;
        const auto files = prompts_.chooseFiles(FileDialogKind::save, pictureDialog_);
        // An empty string tells the plot that the user chose no file.
        return files.empty() ? QString() : QFile::decodeName(files.front().c_str());
    });
    connect(plot_, &PlotView::pictureSaved, this, [this](const QString& path) {
        log_.appendAndSelect(Severity::info, "Saved the plot to '" + toLocal(path) + "'.");
    });
    connect(plot_, &PlotView::pictureFailed, this,
            [this](const QString& message) { log_.appendAndSelect(Severity::error, "ERROR- " + toLocal(message)); });

    layoutButton_ = new QPushButton(tr("File &Layout…"), tabs_);
    layoutButton_->setObjectName(QStringLiteral("fileLayout"));
    // Push buttons in a QDialog are auto-default, so Enter could press this one without the user
    // meaning it.
    layoutButton_->setAutoDefault(false);
    layoutButton_->setToolTip(tr("Show how a data file is read, correct it, and read the file with it"));
    tabs_->setCornerWidget(layoutButton_, Qt::TopRightCorner);
    placeMessageArea();
}

// Divides the area between the tabs and the progress bar. It has to run again whenever the
// window's size or the bar's visibility changes, hence the calls from resizeEvent(), readStarted()
// and readEnded().
void CKorvaneDlg::placeMessageArea()
{
    DialogUnits units(font());
    const int barHeight = progress_->fontMetrics().height() + 6;
    // isHidden() is asked rather than isVisible(), because the latter is false for every child
    // until the window itself is shown.
    const MessageAreaPlaces places = messageAreaPlaces(size(), units, barHeight, !progress_->isHidden());
    tabs_->setGeometry(places.tabs);
    progress_->setGeometry(places.progress);
}

void CKorvaneDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeMessageArea();
}

void CKorvaneDlg::setDefaults()
{
    DateTimeFields start = bracketDefault(7);
    DateTimeFields end = bracketDefault(18);
    fillBox(static_cast<QComboBox*>(control(mainId::interval)), intervals, defaultInterval);
    static_cast<QLineEdit*>(control(mainId::delimiter))->setText(QStringLiteral(","));
    fillBox(static_cast<QComboBox*>(control(mainId::conversion)), conversions, Conversion::fToK);
    static_cast<QLineEdit*>(control(mainId::labelMask))->setText(QStringLiteral("Tmp"));
    fillBox(static_cast<QComboBox*>(control(mainId::reduction)), reductions, defaultReduction);
    fillBox(static_cast<QComboBox*>(control(mainId::dateFormat)), dateFormats, defaultDateFormat);
    fitPopupToItems(static_cast<QComboBox*>(control(mainId::dateFormat)));
    fillBox(static_cast<QComboBox*>(control(mainId::splitOutput)), splits, SplitOutput::none);
    static_cast<QCheckBox*>(control(mainId::bracketEnable))->setChecked(false);
    static_cast<QCheckBox*>(control(mainId::timeDelimiter))->setChecked(true);
    static_cast<QLineEdit*>(control(mainId::databasePath))->setText(toQt(metadataDatabasePath()));
    setPickerTime(*static_cast<QDateTimeEdit*>(control(mainId::startEval)), start);
    setPickerTime(*static_cast<QDateTimeEdit*>(control(mainId::endEval)), end);
    QDateTime now = QDateTime::currentDateTime();
    setPickerTime(*static_cast<QDateTimeEdit*>(control(mainId::writeStartDate)),
                  {now.date().year(), now.date().month(), now.date().day(), now.time().hour(), now.time().minute(),
                   now.time().second()});
}

void CKorvaneDlg::addAboutItem()
{
    aboutAction_ = new QAction(QStringLiteral("&About Korvane..."), this);
    aboutAction_->setObjectName(QStringLiteral("aboutAction"));
    aboutAction_->setShortcut(QKeySequence(Qt::Key_F1));
    connect(aboutAction_, &QAction::triggered, this, &CKorvaneDlg::showAbout);
    addAction(aboutAction_);
}

void CKorvaneDlg::setUpMenu()
{
    CommandContext& c = *context_;
    auto* list = static_cast<QListWidget*>(control(mainId::log));
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("windowMenu"));
    layoutAction_ = menu_->addAction(tr("File &Layout…"), this, [this, &c] { onFileLayout(c, this); });
    clearLayoutAction_ = menu_->addAction(tr("&Clear Layout"), this, [&c] { onClearLayout(c); });
    menu_->addSeparator();
    gapsAction_ = menu_->addAction(tr("Report &Gaps"), this, [&c] { onReportGaps(c); });
    menu_->addSeparator();
    copyAction_ = new QAction(tr("&Copy"), list);
    copyAction_->setShortcut(QKeySequence::Copy);
    copyAction_->setShortcutContext(Qt::WidgetShortcut);
    connect(copyAction_, &QAction::triggered, this, [this] { onCopyMessages(log_, clipboard_); });
    list->addAction(copyAction_);
    menu_->addAction(copyAction_);
    saveMessagesAction_ =
        menu_->addAction(tr("Save &Messages…"), this, [this, &c] { onSaveMessages(c, log_, messagesDialog_); });
    menu_->addSeparator();
    menu_->addAction(aboutAction_);
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        clearLayoutAction_->setEnabled(session_.hasLoadedLayouts());
        copyAction_->setEnabled(!log_.selectedLines().empty());
    });
    connect(layoutButton_, &QPushButton::clicked, layoutAction_, &QAction::trigger);

    // The menu opens from the keyboard too: the Menu key and Shift+F10.
    auto* menuKeys = new QAction(this);
    menuKeys->setObjectName(QStringLiteral("menuKeys"));
    menuKeys->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    connect(menuKeys, &QAction::triggered, this, &CKorvaneDlg::showMenuAtFocus);
    addAction(menuKeys);
}

// Right-clicks that a child control does not handle itself travel up to the window and end here.
// popup() returns at once, without waiting for a choice.
void CKorvaneDlg::contextMenuEvent(QContextMenuEvent* event)
{
    menu_->popup(event->globalPos());
    event->accept();
}

void CKorvaneDlg::showMenuAtFocus()
{
    // A key press has no mouse position, so the menu opens at the middle of the focused control,
    // or of the window when nothing has the focus.
    const QWidget* at = focusWidget() ? focusWidget() : this;
    menu_->popup(at->mapToGlobal(at->rect().center()));
}

// Carries out the changes in their order and then logs the reaction. setChecked() and setText()
// emit neither clicked nor activated, so one reaction cannot set off another.
void CKorvaneDlg::applyReaction(const SettingsReaction& reaction)
{
    for (const ControlChange& change : reaction.changes) {
        QWidget* w = control(change.control);
        switch (change.action) {
        case ControlChange::Action::enable:
            w->setEnabled(true);
            break;
        case ControlChange::Action::disable:
            w->setEnabled(false);
            break;
        case ControlChange::Action::check:
        case ControlChange::Action::uncheck:
            // The casts are unchecked: a check or uncheck must name a check box, and a setText
            // must name a line edit.
            static_cast<QCheckBox*>(w)->setChecked(change.action == ControlChange::Action::check);
            break;
        case ControlChange::Action::setText:
            static_cast<QLineEdit*>(w)->setText(toQt(change.text));
            break;
        }
    }
    logReaction(reaction, log_);
}

void CKorvaneDlg::wireOptions()
{
    // activated fires when the user picks an item, even the one already selected, and not when
    // code changes the index.
    auto onChoice = [this](int id, auto reaction) {
        connect(static_cast<QComboBox*>(control(id)), &QComboBox::activated, this,
                [this, reaction](int index) { applyReaction(reaction(index)); });
    };
    onChoice(mainId::interval, intervalChanged);
    onChoice(mainId::reduction, reductionChanged);
    onChoice(mainId::dateFormat, dateFormatChanged);
    // Slots run in the order of their connection, so the reaction above is applied before the
    // views are redrawn with the new date format.
    connect(static_cast<QComboBox*>(control(mainId::dateFormat)), &QComboBox::activated, this,
            [this] { refreshViews(); });
    onChoice(mainId::splitOutput, splitChanged);
    onChoice(mainId::conversion, [](int index) {
        const auto conversion = conversionAt(index);
        // An index without a conversion proposes the mask "ERR" instead of dereferencing an empty
        // result.
        return conversionChanged(conversion ? info(*conversion).proposedMask : std::string_view("ERR"));
    });

    auto onClick = [this](int id, auto reaction) {
        connect(static_cast<QCheckBox*>(control(id)), &QCheckBox::clicked, this,
                [this, reaction](bool on) { applyReaction(reaction(on)); });
    };
    onClick(mainId::bracketEnable, bracketEnableClicked);
    onClick(mainId::writeDateFrom, writeDateFromClicked);
    onClick(mainId::timeDelimiter, timeDelimiterClicked);
    onClick(mainId::lineLabel, lineLabelClicked);
    onClick(mainId::labelsOnly, labelsOnlyClicked);

    control(mainId::delimiter)->installEventFilter(this);
}

// Tells the delimiter's reaction when the box loses the focus: tabbing away runs it, opening a
// context menu does not. The event is passed on either way, so the box still handles its own focus
// change.
bool CKorvaneDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A context menu opening over the box takes the focus only while it is
    // shown and gives it back; the box keeps the focus, so nothing is said.
    if (event->type() == QEvent::FocusOut && watched == control(mainId::delimiter) &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        applyReaction(delimiterFocusLost(settings_->delimiterText()));
    return QDialog::eventFilter(watched, event);
}

void CKorvaneDlg::wireCommands()
{
    context_ =
        std::make_unique<CommandContext>(CommandContext{session_, *settings_, log_, prompts_, fileDialog_, *reader_,
                                                        clipboard_, question_, [this] { tableChanged(); }});
    auto onButton = [this](int id, auto handler) {
        connect(static_cast<QPushButton*>(control(id)), &QPushButton::clicked, this, handler);
    };
    CommandContext& c = *context_;
    onButton(mainId::close, [this] { onClose(); });
    onButton(mainId::readCsvData, [&c] { onReadCsvData(c); });
    onButton(mainId::clearCsvData, [&c] { onClearCsvData(c); });
    onButton(mainId::readLabelTemplate, [&c] { onReadLabelTemplate(c); });
    onButton(mainId::saveCsv, [&c] { onSaveCsv(c); });
    onButton(mainId::setOutputTemplate, [&c] { onSetOutputTemplate(c); });
    onButton(mainId::saveXml, [&c] { onSaveXml(c); });
    onButton(mainId::fillDatabase, [&c] { onFillDatabase(c); });
    onButton(mainId::convertUnits, [this] {
        session_.convertUnits(settings_->conversion(), settings_->labelMask(), log_);
        tableChanged();
    });
    onButton(mainId::fillBlanks, [this, &c] { korvane::onFillBlanks(c, maxGapText_); });
    onButton(mainId::previewData, [this] { Session::previewTable(shownTable(), log_); });
    onButton(mainId::fillValue, [this] { onFillValue(); });
}

// Readies the window for work that has just begun. A running job means a save; without one the
// work is a read.
void CKorvaneDlg::readStarted()
{
    work_ = reader_->runningJob() ? Work::save : Work::read;
    // Remembered so that the end of a save can name the version it began with.
    versionAtStart_ = saveState_.version();
    // Clears the count of an earlier read, which would otherwise enter the question mayClose()
    // asks.
    rowsReading_ = 0;
    plot_->setLocked(true);
    if (work_ == Work::read) {
        // The window shows the table as it stood when the read started; the
        // read changes its own copy of whatever it touches.
        snapshot_.emplace(session_.table());
        // The grid points into snapshot_, which must therefore live until readEnded() has moved
        // the grid back.
        grid_->setTable(&*snapshot_, snapshot_->units);
        readingState_->set(true, reader_->fileCount());
    } else {
        // A save only reads the table: the grid goes on reading it too.
        readingState_->setSaving(true);
    }
    setWorkCommandsEnabled(false);
    placeMessageArea();
}

// Undoes what readStarted() set up. Only a save looks at `allDone`; a read counts as a change to
// the table even when it was stopped, since it may have added rows by then.
void CKorvaneDlg::readEnded(bool allDone)
{
    const Work ended = std::exchange(work_, Work::none);
    if (ended == Work::save) {
        readingState_->setSaving(false);
        if (allDone)
            saveState_.saved(versionAtStart_);
    } else {
        readingState_->set(false);
        saveState_.changed();
    }
    if (closing_) {
        // The window is going: it closes first, and the plot draws the table
        // only if the window runs on after all.
        grid_->setTable(&session_.table(), session_.table().units);
        // With plot_ as the timer's context, the call is dropped if the plot is destroyed first.
        QTimer::singleShot(0, plot_, [this] {
            plot_->setLocked(false);
            refreshViews();
        });
    } else {
        // The grid and the plot take in the new table once each: the plot
        // learns the units while still locked and draws when unlocked.
        refreshViews();
        plot_->setLocked(false);
    }
    // Comes after both branches, since by now the grid is back on the session's table.
    snapshot_.reset();
    setWorkCommandsEnabled(true);
    placeMessageArea();
    // Emitted last, so that listeners find the commands enabled and the snapshot gone. The end of
    // a save emits it too.
    emit readFinished();
}

void CKorvaneDlg::setWorkCommandsEnabled(bool enabled)
{
    for (QAction* a : {layoutAction_, gapsAction_})
        a->setEnabled(enabled);
    // The button is tied to its action by a signal alone, so disabling the action does not grey
    // it.
    layoutButton_->setEnabled(enabled);
}

// The change is recorded even while work runs, when the refresh itself is left to readEnded().
void CKorvaneDlg::tableChanged()
{
    saveState_.changed();
    refreshViews();
}

void CKorvaneDlg::refreshViews()
{
    if (reader_->running())
        return;  // the end of the work refreshes
    const TimeSeriesTable& table = session_.table();
    // Besides redrawing, this hands the grid the session's table, which is how it leaves the
    // snapshot after a read.
    grid_->grid().show(&table, table.units, settings_->saveSettings().dateFormat);
    plot_->setUnits(table.units);
}

bool CKorvaneDlg::tableUnsaved() const
{
    return reader_->running() || saveState_.unsaved(session_.table().rowCount());
}

bool CKorvaneDlg::mayClose()
{
    // onClose() has asked already when accept() leads to done(), which calls this again. The early
    // return avoids a second question.
    if (closing_)
        return true;
    const bool busy = reader_->running();
    // During a read the snapshot may hold 500 rows while progress has told of 12000; the question
    // then names 12000.
    const std::size_t rows = std::max(shownTable().rowCount(), rowsReading_);
    // A running read asks in any case. When idle, the table's own row count decides, because
    // rowsReading_ still holds the figure of the last read.
    if ((busy && work_ == Work::read) || saveState_.unsaved(busy ? rows : session_.table().rowCount())) {
        if (!prompts_.askDiscard(discardQuestion(rows), messageBoxTitle))
            return false;
    }
    closing_ = true;
    return true;
}

void CKorvaneDlg::readAtStart(std::vector<std::string> paths)
{
    if (paths.empty())
        return;
    // run() calls this before exec(), so the zero timer fires once the window's event loop is
    // running.
    QTimer::singleShot(0, this, [this, paths = std::move(paths)] { onDropFiles(paths); });
}

void CKorvaneDlg::onDropFiles(const std::vector<std::string>& paths)
{
    // The qualifier is needed: inside the class the plain name finds this member, which takes one
    // argument, and the call would not compile.
    korvane::onDropFiles(*context_, paths);
}

void CKorvaneDlg::onClose()
{
    if (!mayClose())
        return;
    // The worker must have stopped before the session is changed and the window ends.
    if (reader_->running())
        reader_->cancelAndWait();
    session_.clearXml();
    accept();
}

// Esc and the close box reach this through reject(), and the Close button through accept(), so
// each way out passes the same check.
void CKorvaneDlg::done(int result)
{
    // Rows not saved are not thrown away without a question; a read in
    // progress is stopped (a save is let finish), then the window ends.
    if (!mayClose())
        return;
    if (reader_->running())
        reader_->cancelAndWait();
    // Reset so that a window shown again asks again before it closes.
    closing_ = false;
    QDialog::done(result);
}

void CKorvaneDlg::onFillValue()
{
    FillValuesDlg dialog(session_, log_, this);
    dialog.exec();
    // The dialog does not say whether it filled anything, so the table is taken as changed
    // whenever it closes.
    tableChanged();
}

void CKorvaneDlg::showAbout()
{
    CAboutDlg about(this);
    about.exec();
}

void CKorvaneDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter confirms a typed value; it must not end the window and throw
    // away the rows read. Close, Esc and the close box still end it.
    bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // QDialog would answer Enter by clicking its default button. Without a focused control the key
    // goes on to QDialog.
    if (enter && isTypingControl(focusWidget())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A drag that is not accepted here brings no drop. Whether the URLs are local files is checked
// later, in dropEvent().
void CKorvaneDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CKorvaneDlg::dropEvent(QDropEvent* event)
{
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // Links that are not local files are skipped, so a file dropped together with a web link
        // is still read. A drop of links alone does nothing.
        if (url.isLocalFile())
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    if (paths.empty())
        return;
    event->acceptProposedAction();
    // The read runs after the drop has been answered, so the file manager
    // is not kept waiting for it.
    QMetaObject::invokeMethod(
        this, [this, paths] { onDropFiles(paths); }, Qt::QueuedConnection);
}

}  // namespace korvane
