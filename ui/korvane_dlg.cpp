#include "ui/korvane_dlg.h"

#include <stdexcept>

#include <QAction>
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
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include "datetime/local_time.h"
#include "db/database_path.h"
#include "ops/preview.h"
#include "ui/about_dlg.h"
#include "ui/banner.h"
#include "ui/fill_values_dlg.h"
#include "ui/main_window_layout.h"
#include "ui/picker_time.h"
#include "ui/program_icon.h"
#include "ui/qt_text.h"
#include "ui/read_commands.h"
#include "ui/save_commands.h"

namespace korvane {

namespace {

std::map<int, QWidget*> buildMainWindow(QDialog* window)
{
    window->setFont(dialogFont());
    DialogUnits units(window->font());
    auto controls = buildControls(window, mainWindowLayout(), units);
    setDialogSize(window, mainWindowWidth, mainWindowHeight, units);
    return controls;
}

// The default evaluation window: 14 March 2021 at the given time of day.
DateTimeFields bracketDefault(int hour)
{
    DateTimeFields fields{2021, 3, 14, hour, 0, 0};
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
    box->setCurrentIndex(static_cast<int>(selected));
}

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
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      session_(session), prompts_(prompts), controls_(buildMainWindow(this)),
      log_(static_cast<QListWidget*>(controls_.at(mainId::log))), fileDialog_(FileDialogState::initial()),
      question_(prompts)
{
    setObjectName(QStringLiteral("102"));
    setWindowTitle(QStringLiteral("Brimholt: Korvane v1.4"));
    setUpControls();
    setAcceptDrops(true);
    addAboutItem();
    setWindowIcon(programIcon());
    setDefaults();
    settings_ = std::make_unique<ControlSettings>(controls_);
    wireOptions();
    wireCommands();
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
    DialogUnits units(font());
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("readProgress"));
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setGeometry(units.x(7), units.y(264) + 1, units.x(421), std::max(3, units.y(5) - 2));
    progress_->hide();

    std::vector<QWidget*> locked;
    for (int id : controlsLockedWhileReading())
        locked.push_back(control(id));
    readingState_ = std::make_unique<ReadingStateView>(
        std::move(locked), static_cast<QPushButton*>(control(mainId::readCsvData)), progress_);
    reader_ = std::make_unique<ReadWorker>(ReadWorker::Listener{
        log_,
        [this](std::size_t file, std::size_t files, const ReadProgress& p) {
            readingState_->showProgress(file, files, p);
        },
        [this](const ReadReport& report) { settings_->applyReport(report); }, [this](bool) { readEnded(); }});
    connect(reader_.get(), &ReadWorker::started, this, &CKorvaneDlg::readStarted);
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
    fillBox(static_cast<QComboBox*>(control(mainId::splitOutput)), splits, SplitOutput::none);
    static_cast<QCheckBox*>(control(mainId::bracketEnable))->setChecked(false);
    static_cast<QCheckBox*>(control(mainId::timeDelimiter))->setChecked(true);
    static_cast<QLineEdit*>(control(mainId::databasePath))->setText(toQt(defaultDatabasePath));
    static_cast<QLineEdit*>(control(mainId::dataFolder))->setText(QStringLiteral("C:\\Zelvo\\DataFiles\\"));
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
    aboutAction_->setObjectName(QStringLiteral("16"));
    connect(aboutAction_, &QAction::triggered, this, &CKorvaneDlg::showAbout);
    addAction(aboutAction_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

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
    auto onChoice = [this](int id, auto reaction) {
        connect(static_cast<QComboBox*>(control(id)), &QComboBox::activated, this,
                [this, reaction](int index) { applyReaction(reaction(index)); });
    };
    onChoice(mainId::interval, intervalChanged);
    onChoice(mainId::reduction, reductionChanged);
    onChoice(mainId::dateFormat, dateFormatChanged);
    onChoice(mainId::splitOutput, splitChanged);
    onChoice(mainId::conversion, [](int index) {
        const auto conversion = conversionAt(index);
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
    context_ = std::make_unique<CommandContext>(
        CommandContext{session_, *settings_, log_, prompts_, fileDialog_, *reader_, clipboard_, question_});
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
    onButton(mainId::convertUnits,
             [this] { session_.convertUnits(settings_->conversion(), settings_->labelMask(), log_); });
    onButton(mainId::fillBlanks, [this] { session_.fillBlanks(log_); });
    onButton(mainId::previewData, [this] { previewData(shownTable(), log_); });
    onButton(mainId::fillValue, [this] { onFillValue(); });
}

void CKorvaneDlg::readStarted()
{
    // The window shows the table as it stood when the read started; the read
    // changes its own copy of whatever it touches.
    snapshot_.emplace(session_.table());
    readingState_->set(true);
}

void CKorvaneDlg::readEnded()
{
    readingState_->set(false);
    snapshot_.reset();
    emit readFinished();
}

void CKorvaneDlg::onDropFiles(const std::vector<std::string>& paths)
{
    korvane::onDropFiles(*context_, paths);
}

void CKorvaneDlg::onClose()
{
    if (reader_->running())
        reader_->cancelAndWait();
    session_.clearXml();
    accept();
}

void CKorvaneDlg::done(int result)
{
    // A read in progress is stopped, then the window ends.
    if (reader_->running())
        reader_->cancelAndWait();
    QDialog::done(result);
}

void CKorvaneDlg::onFillValue()
{
    FillValuesDlg dialog(session_, log_, this);
    dialog.exec();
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
    if (enter && isTypingControl(focusWidget())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CKorvaneDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CKorvaneDlg::dropEvent(QDropEvent* event)
{
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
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
