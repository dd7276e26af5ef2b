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
#include "ui/user_prompts.h"

class QAction;
class QProgressBar;

namespace korvane {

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
    bool reading() const { return reader_->running(); }
    // The table as the window shows it: during a read, the table as it stood
    // when the read started.
    const TimeSeriesTable& shownTable() const { return snapshot_ ? *snapshot_ : session_.table(); }

    // Files dropped onto the window, read or merged into a label template.
    void onDropFiles(const std::vector<std::string>& paths);

signals:
    // A read command or drop has finished and the window is idle again.
    void readFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Ends the window; a read in progress is stopped first.
    void done(int result) override;

private:
    void setUpControls();
    void setDefaults();
    void wireOptions();
    void wireCommands();
    void addAboutItem();
    void applyReaction(const SettingsReaction& reaction);
    void onClose();
    void onFillValue();
    void showAbout();
    void readStarted();
    void readEnded();

    Session& session_;
    UserPrompts& prompts_;
    std::map<int, QWidget*> controls_;
    QProgressBar* progress_ = nullptr;
    QAction* aboutAction_ = nullptr;
    ListBoxLog log_;
    std::unique_ptr<ControlSettings> settings_;
    std::unique_ptr<ReadingStateView> readingState_;
    std::unique_ptr<ReadWorker> reader_;
    std::optional<TimeSeriesTable> snapshot_;
    FileDialogState fileDialog_;
    SystemClipboard clipboard_;
    PromptQuestion question_;
    std::unique_ptr<CommandContext> context_;
};

}  // namespace korvane
