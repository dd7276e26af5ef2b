#include "session/layout_draft.h"

#include "core/text.h"
#include "input/data_file_reader.h"
#include "input/layout/layout_text.h"
#include "input/read_ledger.h"

namespace korvane {

namespace {

// How much of the file's start the preview shows lines of.
constexpr std::size_t previewBytes = std::size_t{64} * 1024;

}  // namespace

LayoutDraft::LayoutDraft(std::string path, FileReadSettings settings)
    : path_(std::move(path)), settings_(std::move(settings)), head_(fileStart(path_, previewBytes))
{
    if (settings_.layout) {
        layout_ = std::move(settings_.layout);
        settings_.layout.reset();
    } else {
        detect();
    }
}

void LayoutDraft::detect()
{
    LayoutDetection detection = detectFileLayout(path_, settings_);
    layout_ = std::move(detection.layout);
    notes_ = std::move(detection.notes);
    problem_ = layout_ ? std::string() : detection.refusal.message();
    if (layout_ && zone_)
        layout_->zone = *zone_;
    if (layout_ && fixedColumns_ && layout_->delimiter == whitespaceDelimiter &&
        (fixedColumns_->empty() || fixedColumns_->size() == layout_->columns.size()))
        layout_->fixedColumns = *fixedColumns_;
}

std::string LayoutDraft::field(LayoutField which) const
{
    if (which == LayoutField::clock)
        return layoutFieldText(FileLayout{}, settings_.clock, which);
    return layout_ ? layoutFieldText(*layout_, settings_.clock, which) : std::string();
}

std::optional<LayoutFieldRefusal> LayoutDraft::setField(LayoutField which, std::string_view text)
{
    LayoutChoice choice{settings_.hints, zone_, fixedColumns_, settings_.clock};
    if (std::optional<LayoutFieldRefusal> refusal = setLayoutField(choice, which, text)) {
        problem_ = refusal->message();
        return refusal;
    }
    if (which == LayoutField::fixedColumns && layout_ && !choice.fixedColumns->empty()) {
        // Said of the layout as it stands: columns by position belong to a file split at white space, one each.
        std::string why;
        if (layout_->delimiter != whitespaceDelimiter)
            why = "fixed columns belong to the delimiter space";
        else if (choice.fixedColumns->size() != layout_->columns.size())
            why = "the layout has " + std::to_string(layout_->columns.size()) + " columns; the fixed columns name " +
                  std::to_string(choice.fixedColumns->size());
        if (!why.empty()) {
            problem_ = why;
            return LayoutFieldRefusal{which, why};
        }
    }
    settings_.hints = std::move(choice.hints);
    if (choice.clock)
        settings_.clock = *choice.clock;
    switch (which) {
    case LayoutField::zone:
        // The zone is the user's: it is put on the layout, which is not detected again.
        zone_ = choice.zone;
        if (layout_)
            layout_->zone = *zone_;
        problem_.clear();
        return std::nullopt;
    case LayoutField::clock:
        if (layout_)
            problem_.clear();
        return std::nullopt;
    case LayoutField::fixedColumns:
        // No detection follows from them.
        fixedColumns_ = choice.fixedColumns;
        if (layout_)
            layout_->fixedColumns = *fixedColumns_;
        problem_.clear();
        return std::nullopt;
    default:
        detect();
        return std::nullopt;
    }
}

bool LayoutDraft::load(std::string_view text)
{
    LayoutTextParse parsed = parseLayoutText(text);
    if (!parsed.layout) {
        problem_ = "That file is not a layout: " + parsed.error;
        return false;
    }
    layout_ = std::move(parsed.layout);
    settings_.hints = {};
    settings_.clock = parsed.extras.clock.value_or(ClockCorrection());
    zone_.reset();
    fixedColumns_.reset();
    notes_.clear();
    problem_.clear();
    loadedFiles_ = parsed.extras.files;
    return true;
}

std::string LayoutDraft::filesGlob() const
{
    return loadedFiles_.empty() ? fileNamePattern(baseName(path_)) : loadedFiles_;
}

std::string LayoutDraft::saveText() const
{
    if (!layout_)
        return {};
    LayoutExtras extras;
    if (settings_.clock.kind() != ClockCorrectionKind::none)
        extras.clock = settings_.clock;
    extras.files = filesGlob();
    return layoutText(*layout_, extras);
}

LayoutOverride LayoutDraft::readOverride() const
{
    LayoutOverride o;
    o.layout = layout_;
    o.choice.clock = settings_.clock;
    return o;
}

LayoutOverride LayoutDraft::loadedOverride(std::string layoutFile, std::string glob) const
{
    LayoutOverride o = readOverride();
    o.glob = glob == "*" ? std::string() : std::move(glob);
    o.layoutFile = std::move(layoutFile);
    if (settings_.clock.kind() == ClockCorrectionKind::none)
        o.choice.clock.reset();
    return o;
}

std::vector<std::string> LayoutDraft::sampleLedger() const
{
    if (!layout_)
        return {};
    FileReadSettings settings;
    settings.layout = layout_;
    settings.clock = settings_.clock;
    return ledgerLines(readFileSample(path_, settings));
}

std::vector<PreviewLine> LayoutDraft::preview(int count) const
{
    if (layout_)
        return previewLines(head_, *layout_, count);
    // Without a layout the lines are shown as UTF-8, unmarked.
    FileLayout shown;
    shown.dataLine = count + 1;
    return previewLines(head_, shown, count);
}

std::string fileNamePattern(std::string_view fileName)
{
    std::string glob;
    bool inDigits = false;
    for (char c : fileName) {
        const bool digit = isDigit(c);
        if (digit && !inDigits)
            glob += '*';
        else if (!digit)
            glob += c;
        inDigits = digit;
    }
    return glob.empty() ? std::string("*") : glob;
}

}  // namespace korvane
