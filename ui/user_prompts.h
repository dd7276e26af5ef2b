#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/question.h"
#include "ui/file_dialog_state.h"

class QWidget;

namespace korvane {

enum class FileDialogKind { open, save };

// Everything the window asks the user in a dialog of its own: file dialogs
// and message boxes. The window uses the system dialogs; tests answer.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    // Shows an open or save dialog as `state` describes. Returns the chosen
    // paths (local 8-bit text), empty when the user cancelled; keeps them in
    // state.fileNames and the chosen filter in state.selectedFilter.
    virtual std::vector<std::string> chooseFiles(FileDialogKind kind, FileDialogState& state) = 0;
    // A question with the buttons Yes and No; true for Yes.
    virtual bool askYesNo(std::string_view text, std::string_view title) = 0;
    // A question with the buttons OK and Cancel.
    virtual Answer askOkCancel(std::string_view text, std::string_view title) = 0;
    // A notice with an OK button.
    virtual void inform(std::string_view text, std::string_view title) = 0;
    // A question with the buttons Discard and Cancel; true for Discard.
    virtual bool askDiscard(std::string_view text, std::string_view title) = 0;
    // A line of text to type, starting as `initial`; nothing when cancelled.
    virtual std::optional<std::string> askText(std::string_view label, std::string_view title,
                                               std::string_view initial) = 0;
};

// The system's file dialogs and message boxes, modal to `parent`.
class SystemPrompts : public UserPrompts {
public:
    explicit SystemPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    std::vector<std::string> chooseFiles(FileDialogKind kind, FileDialogState& state) override;
    bool askYesNo(std::string_view text, std::string_view title) override;
    Answer askOkCancel(std::string_view text, std::string_view title) override;
    void inform(std::string_view text, std::string_view title) override;
    bool askDiscard(std::string_view text, std::string_view title) override;
    std::optional<std::string> askText(std::string_view label, std::string_view title,
                                       std::string_view initial) override;

private:
    QWidget* parent_;
};

// The window's answer to the engine's OK/Cancel questions.
class PromptQuestion : public Question {
public:
    explicit PromptQuestion(UserPrompts& prompts) : prompts_(prompts) {}
    Answer ask(std::string_view text, std::string_view title) override { return prompts_.askOkCancel(text, title); }

private:
    UserPrompts& prompts_;
};

// The extension a save dialog adds to a name typed without one: the
// default extension in lower case (".csv"), as file names on this system are.
std::string dialogSuffix(const FileDialogState& state);

// The title of the program's own message boxes.
inline constexpr std::string_view messageBoxTitle = "Korvane";

}  // namespace korvane
