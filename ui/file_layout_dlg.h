#pragma once

#include <functional>
#include <map>
#include <string>

#include <QDialog>

#include "session/layout_draft.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace korvane {

// "File Layout": the first lines of a file with its preamble, label row,
// rows read past and timestamp columns marked, and the parts of its layout
// in fields the user corrects. "Read With This Layout" ends the dialog with
// Accepted; "Save Layout…" and "Load Layout…" call the window's commands,
// which work on the same editor.
class FileLayoutDlg : public QDialog {
    Q_OBJECT
public:
    struct Commands {
        std::function<void()> save;
        std::function<void()> load;
    };

    FileLayoutDlg(LayoutDraft& editor, Commands commands, QWidget* parent = nullptr);

    // Shows the editor's layout again (after a load).
    void showLayout();

    QLineEdit* field(LayoutField which) const { return fields_.at(which); }
    QTextEdit* preview() const { return preview_; }
    QLabel* problem() const { return problem_; }
    QPushButton* readButton() const { return read_; }

    // Lines of the file shown.
    static constexpr int previewLineCount = 40;

private:
    void onFieldEdited(LayoutField which);
    void showPreview();

    LayoutDraft& editor_;
    Commands commands_;
    std::map<LayoutField, QLineEdit*> fields_;
    QTextEdit* preview_;
    QLabel* problem_;
    QLabel* notes_;
    QLabel* ledger_;
    QPushButton* read_;
    QPushButton* save_;
};

}  // namespace korvane
