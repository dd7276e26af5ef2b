#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "session/session.h"
#include "ui/command_context.h"
#include "ui/control_settings.h"
#include "ui/file_dialog_state.h"
#include "ui/list_box_log.h"
#include "ui/read_worker.h"
#include "ui/reading_state.h"
#include "ui/settings_reactions.h"
#include "ui/system_clipboard.h"
#include "ui/table_save_state.h"
#include "ui/user_prompts.h"

class QAction;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace korvane {

class PlotView;
class TableGridView;

// The main window. It maps its controls to the session: it takes the
// settings from its controls, shows the log in its list box, runs reads on
// the reading thread, and routes every button and box to its command.
class CKorvaneDlg : public QDialog {
    Q_OBJECT
public:
    CKorvaneDlg(Session& session, UserPrompts& prompts, QWidget* parent = nullptr);
    ~CKorvaneDlg() override;

    QWidget* control(int id) const { return controls_.at(id); }
    MessageLog& log() { return log_; }
    ControlSettings& settings() { return *settings_; }
    Session& session() { return session_; }
    FileDialogState& fileDialog() { return fileDialog_; }
    QAction* aboutAction() const { return aboutAction_; }
    QProgressBar* progressBar() const { return progress_; }
    ReadingStateView& readingState() { return *readingState_; }
    // A read or a save runs on the working thread.
    bool reading() const { return reader_->running(); }
    QTabWidget* tabs() const { return tabs_; }
    TableGridView* grid() const { return grid_; }
    PlotView* plot() const { return plot_; }
    QMenu* contextMenu() const { return menu_; }
    QPushButton* fileLayoutButton() const { return layoutButton_; }
    QAction* fileLayoutAction() const { return layoutAction_; }
    QAction* clearLayoutAction() const { return clearLayoutAction_; }
    QAction* reportGapsAction() const { return gapsAction_; }
    QAction* saveMessagesAction() const { return saveMessagesAction_; }
    QAction* copyMessagesAction() const { return copyAction_; }
    // Whether closing now would ask before discarding the table.
    bool tableUnsaved() const;
    // The file dialog of "Save Messages…" and of the plot's pictures.
    FileDialogState& messagesDialog() { return messagesDialog_; }
    FileDialogState& pictureDialog() { return pictureDialog_; }
    // The table as the window shows it: during a read, the table as it stood
    // when the read started.
    const TimeSeriesTable& shownTable() const { return snapshot_ ? *snapshot_ : session_.table(); }

    // Files dropped onto the window, read or merged into a label template.
    void onDropFiles(const std::vector<std::string>& paths);
    // Files named on the command line: read as a drop of them would be,
    // once the window runs.
    void readAtStart(std::vector<std::string> paths);

signals:
    // A read command or drop has finished and the window is idle again.
    void readFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Ends the window; a read in progress is stopped first.
    void done(int result) override;

private:
    void setUpControls();
    void setUpMessageArea();
    void setUpMenu();
    void placeMessageArea();
    void showMenuAtFocus();
    void tableChanged();
    void refreshViews();
    void setWorkCommandsEnabled(bool enabled);
    // Asks before the table is thrown away; true when the window may close.
    bool mayClose();
    void setDefaults();
    void wireOptions();
    void wireCommands();
    void addAboutItem();
    void applyReaction(const SettingsReaction& reaction);
    void onClose();
    void onFillValue();
    void showAbout();
    void readStarted();
    void readEnded(bool allDone);

    Session& session_;
    UserPrompts& prompts_;
    std::map<int, QWidget*> controls_;
    QProgressBar* progress_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    TableGridView* grid_ = nullptr;
    PlotView* plot_ = nullptr;
    QPushButton* layoutButton_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* layoutAction_ = nullptr;
    QAction* clearLayoutAction_ = nullptr;
    QAction* gapsAction_ = nullptr;
    QAction* saveMessagesAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    ListBoxLog log_;
    std::unique_ptr<ControlSettings> settings_;
    std::unique_ptr<ReadingStateView> readingState_;
    std::unique_ptr<ReadWorker> reader_;
    std::optional<TimeSeriesTable> snapshot_;
    FileDialogState fileDialog_;
    FileDialogState messagesDialog_;
    FileDialogState pictureDialog_;
    TableSaveState saveState_;
    // What the work on the working thread is, and the table's version when it started.
    enum class Work { none, read, save };
    Work work_ = Work::none;
    std::uint64_t versionAtStart_ = 0;
    // Rows in the table the latest read progress told of.
    std::size_t rowsReading_ = 0;
    std::string maxGapText_;  // the last answer to Fill Blanks' question
    bool closing_ = false;
    SystemClipboard clipboard_;
    PromptQuestion question_;
    std::unique_ptr<CommandContext> context_;
};

}  // namespace korvane
