#include "ui/file_layout_dlg.h"

#include <array>

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "input/layout/detect_layout.h"
#include "ui/layout_preview.h"
#include "ui/program_icon.h"
#include "ui/qt_text.h"

namespace korvane {

namespace {

// The name becomes part of the edit box's object name, while caption and tip pass through tr(). An
// ampersand in the caption marks the shortcut letter.
struct FieldSpec {
    LayoutField field;
    const char* name;
    const char* caption;
    const char* tip;
};

constexpr std::array<FieldSpec, 10> fieldSpecs{{
    {LayoutField::encoding, "encoding",
     "&Encoding:", "How the file's bytes are text: utf-8, utf-8-bom, latin1, utf-16le or utf-16be"},
    {LayoutField::skipLines, "skipLines", "Lines &before the labels:",
     "How many lines of preamble come before the label row (or before the data where there is none)"},
    {LayoutField::delimiter, "delimiter",
     "&Delimiter:", "The character between the fields: one character, tab or space"},
    {LayoutField::fixedColumns, "fixedColumns", "Fi&xed columns:",
     "Whitespace-aligned columns: the characters each column stands on, counted from 1, such as 1-10,12-19; a "
     "blank stretch under a column is an absent reading. Empty: the fields are split at runs of white space"},
    {LayoutField::decimal, "decimal",
     "Decimal &mark:", "The mark between the whole and the fraction of a number: . or ,"},
    {LayoutField::timeColumns, "timeColumns", "&Timestamp columns:",
     "The columns (from 1) that hold the timestamp, in the order the pattern reads them: 1 or 1,2"},
    {LayoutField::timePattern, "timePattern",
     "Timestamp &pattern:", "How the timestamp is written, such as DD.MM.YYYY|hh:mm:ss (| between columns)"},
    {LayoutField::timeStart, "timeStart", "Relative times &start:",
     "Where times counted in seconds (pattern ELAPSED) start, local time: YYYY-MM-DD hh:mm:ss[.f]"},
    {LayoutField::zone, "zone",
     "&Zone:", "Where the times stand: wall-clock, in-timestamp, or an offset from UTC such as +01:00"},
    {LayoutField::clock, "clock", "&Clock correction:",
     "How the logger's clock differed: none, a shift such as -00:02:30, standard (no daylight saving) or a zone name"},
}};

// Shared by the legend and the preview so that their colours agree. Data lines fall through to
// white.
QColor roleColour(LineRole role)
{
    switch (role) {
    case LineRole::preamble:
        return QColor(0xe4, 0xe4, 0xe4);
    case LineRole::labels:
        return QColor(0xcf, 0xe2, 0xff);
    case LineRole::units:
        return QColor(0xd8, 0xf0, 0xf0);
    case LineRole::readPast:
        return QColor(0xff, 0xe2, 0xc4);
    case LineRole::data:
        break;
    }
    return QColor(Qt::white);
}

QString legendText()
{
    QString html;
    for (LineRole role : {LineRole::preamble, LineRole::labels, LineRole::units, LineRole::readPast}) {
        html +=
            QStringLiteral("<span style=\"background-color:%1\">&nbsp;%2&nbsp;</span>&nbsp; ")
                .arg(roleColour(role).name(),
                     QString::fromLatin1(lineRoleName(role).data(), static_cast<qsizetype>(lineRoleName(role).size())));
    }
    // The same colour as timeFormat in showPreview(), #fff2a8 being (0xff, 0xf2, 0xa8); the two
    // must change together.
    html += QStringLiteral("<span style=\"background-color:#fff2a8\"><b>&nbsp;timestamp&nbsp;</b></span>");
    return html;
}

}  // namespace

// The widgets get this dialog as parent, so Qt deletes them with it. 64 * 1024 = 65536 bytes hold
// the 40 preview lines as long as these average no more than 1638 bytes.
FileLayoutDlg::FileLayoutDlg(LayoutEditor& editor, Commands commands, QWidget* parent)
    : QDialog(parent), editor_(editor), commands_(std::move(commands)), head_(fileStart(editor.path(), 64 * 1024)),
      preview_(new QTextEdit(this)), problem_(new QLabel(this)), notes_(new QLabel(this)), ledger_(new QLabel(this)),
      read_(new QPushButton(tr("&Read With This Layout"), this)), save_(new QPushButton(tr("&Save Layout…"), this))
{
    setObjectName(QStringLiteral("fileLayout"));
    setWindowTitle(tr("File Layout"));
    setWindowIcon(programIcon());
    setSizeGripEnabled(true);

    auto* file = new QLabel(toQt(editor_.path()), this);
    file->setObjectName(QStringLiteral("layoutFile"));
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);

    preview_->setObjectName(QStringLiteral("layoutPreview"));
    preview_->setReadOnly(true);
    preview_->setLineWrapMode(QTextEdit::NoWrap);
    preview_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    preview_->setToolTip(tr("The first %1 lines of the file as the layout reads them").arg(previewLineCount));
    auto* legend = new QLabel(legendText(), this);

    auto* form = new QFormLayout;
    for (const FieldSpec& spec : fieldSpecs) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("layoutField.") + QLatin1String(spec.name));
        edit->setToolTip(tr(spec.tip));
        form->addRow(tr(spec.caption), edit);
        fields_[spec.field] = edit;
        // editingFinished comes on Enter or when the box loses focus, not on each key, so a
        // half-typed value is not sent to the editor.
        connect(edit, &QLineEdit::editingFinished, this, [this, f = spec.field] { onFieldEdited(f); });
    }

    problem_->setObjectName(QStringLiteral("layoutProblem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #b00020"));
    notes_->setObjectName(QStringLiteral("layoutNotes"));
    notes_->setWordWrap(true);
    ledger_->setObjectName(QStringLiteral("layoutLedger"));
    ledger_->setWordWrap(true);
    ledger_->setToolTip(tr("How a read with this layout takes the lines and the fields of the file's first block: "
                           "every number is taken as a reading or counted where it was read past"));

    auto* load = new QPushButton(tr("&Load Layout…"), this);
    auto* close = new QPushButton(tr("Close"), this);
    read_->setObjectName(QStringLiteral("readWithLayout"));
    save_->setObjectName(QStringLiteral("saveLayout"));
    load->setObjectName(QStringLiteral("loadLayout"));
    close->setObjectName(QStringLiteral("closeLayout"));
    // Enter takes a field's text; it presses no button.
    for (QPushButton* b : {read_, save_, load, close}) {
        // Push buttons inside a QDialog are auto-default unless this is turned off.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(read_);
    buttons->addWidget(save_);
    buttons->addWidget(load);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* side = new QVBoxLayout;
    side->addLayout(form);
    side->addWidget(problem_);
    side->addWidget(notes_);
    side->addWidget(ledger_);
    side->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(preview_, 3);
    middle->addLayout(side, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(file);
    layout->addWidget(legend);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    connect(read_, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, [this] {
        // Either command may be left empty, and calling an empty std::function throws.
        if (commands_.save)
            commands_.save();
    });
    connect(load, &QPushButton::clicked, this, [this] {
        if (commands_.load)
            commands_.load();
        // Loading may have replaced the whole layout in the editor, so every field is filled
        // again.
        showLayout();
    });
    resize(1000, 560);
    // Must come last, since it uses the field map and all the labels and buttons set up above.
    showLayout();
}

void FileLayoutDlg::onFieldEdited(LayoutField which)
{
    QLineEdit* edit = fields_.at(which);
    // Losing focus also ends an edit, even when nothing was typed; such a visit must not reach
    // setField().
    if (toQt(editor_.field(which)) == edit->text())
        return;  // left unchanged
    // Refused text stays in its box for the user to correct. Calling showLayout() here would
    // overwrite it with the editor's value.
    if (!editor_.setField(which, toLocal(edit->text()))) {
        problem_->setText(toQt(editor_.problem()));
        return;
    }
    showLayout();
}

void FileLayoutDlg::showLayout()
{
    for (auto& [which, edit] : fields_) {
        // Keeps the box from signalling while the program, not the user, sets its text.
        QSignalBlocker quiet(edit);
        edit->setText(toQt(editor_.field(which)));
    }
    const auto& layout = editor_.layout();
    // Qt shows a placeholder only while the box is empty, so the hint never hides a pattern.
    fields_.at(LayoutField::timePattern)
        ->setPlaceholderText(
            layout && layout->kind == LayoutKind::plain ? tr("(read with the date format box's formats)") : QString());
    problem_->setText(toQt(editor_.problem()));
    QString notes;
    for (const LogLine& note : editor_.notes())
        notes += toQt(note.text) + QLatin1Char('\n');
    notes_->setText(notes.trimmed());
    QString ledger;
    for (const std::string& line : editor_.sampleLedger())
        ledger += toQt(line) + QLatin1Char('\n');
    ledger_->setText(ledger.trimmed());
    // The editor may hold no layout, and then there is nothing to read with or to save.
    read_->setEnabled(layout.has_value());
    save_->setEnabled(layout.has_value());
    showPreview();
}

void FileLayoutDlg::showPreview()
{
    // Without a layout the lines are shown as UTF-8, unmarked.
    FileLayout shown = editor_.layout().value_or(FileLayout{});
    if (!editor_.layout()) {
        // 40 + 1 = 41 puts the data past the last line shown. Only the local copy changes, not the
        // editor's layout.
        shown.dataLine = previewLineCount + 1;
        shown.labelLine = 0;
        shown.timeColumns.clear();
    }
    const std::vector<PreviewLine> lines = previewLines(head_, shown, previewLineCount);
    preview_->clear();
    QTextCursor cursor(preview_->document());
    QTextCharFormat marginFormat;
    marginFormat.setForeground(Qt::darkGray);
    QTextCharFormat plain;
    QTextCharFormat timeFormat;
    timeFormat.setBackground(QColor(0xff, 0xf2, 0xa8));
    timeFormat.setFontWeight(QFont::Bold);
    bool first = true;
    for (const PreviewLine& line : lines) {
        QTextBlockFormat block;
        block.setBackground(roleColour(line.role));
        // A cleared document still has one empty block. The first line takes it over, as inserting
        // a block would leave a blank line on top.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        const std::string_view role = editor_.layout() ? lineRoleName(line.role) : std::string_view("");
        // The number is right-aligned in 3 places and the role padded to 8, so with the spaces the
        // margin is 13 characters wide and the file's text lines up in the fixed font.
        cursor.insertText(QStringLiteral("%1 %2 ")
                              .arg(line.number, 3)
                              .arg(QString::fromLatin1(role.data(), static_cast<qsizetype>(role.size())), -8),
                          marginFormat);
        // Counts the bytes of line.text already written. Fields (0, 10) and (11, 8) give 10 bytes
        // marked, 1 plain, 8 marked, and then the rest plain from byte 19. Each field must end
        // within the text.
        std::size_t at = 0;
        for (const auto& [start, length] : line.timeFields) {
            // A field that overlaps the one before, or comes out of order, would make start - at
            // wrap below zero. Skipping it loses only the mark: its remaining text is still
            // written as plain.
            if (start < at)
                continue;
            cursor.insertText(QString::fromUtf8(line.text.data() + at, static_cast<qsizetype>(start - at)), plain);
            cursor.insertText(QString::fromUtf8(line.text.data() + start, static_cast<qsizetype>(length)), timeFormat);
            at = start + length;
        }
        cursor.insertText(QString::fromUtf8(line.text.data() + at, static_cast<qsizetype>(line.text.size() - at)),
                          plain);
    }
    // Brings the preview back to the file's first line after refilling.
    preview_->moveCursor(QTextCursor::Start);
}

}  // namespace korvane
