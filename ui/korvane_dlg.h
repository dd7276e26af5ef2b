#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "core/settings_reactions.h"
#include "core/time_series_table.h"
#include "output/xml_document.h"
#include "ui/command_context.h"
#include "ui/control_settings.h"
#include "ui/file_dialog_state.h"
#include "ui/list_box_log.h"
#include "ui/system_clipboard.h"
#include "ui/user_prompts.h"
#include "ui/window_reading_host.h"

class QAction;
class QProgressBar;

namespace korvane {

// The main window. It maps its controls to the engine: it answers the
// settings from its controls, shows the log in its list box, keeps the
// reading state, and routes every button and box to its command.
class CKorvaneDlg : public QDialog {
    Q_OBJECT
public:
    CKorvaneDlg(TimeSeriesTable& table, UserPrompts& prompts, QWidget* parent = nullptr);
    ~CKorvaneDlg() override;

    QWidget* control(int id) const { return controls_.at(id); }
    MessageLog& log() { return log_; }
    SettingsProvider& settings() { return settings_; }
    ReadingHost& readingHost() { return *host_; }
    XmlDocument& xml() { return xml_; }
    FileDialogState& fileDialog() { return fileDialog_; }
    QAction* aboutAction() const { return aboutAction_; }
    QProgressBar* progressBar() const { return progress_; }

    // Files dropped onto the window, read or merged into a label template.
    void onDropFiles(const std::vector<std::string>& paths);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Ends the window, unless a read command runs: then the ending is held
    // until the command returns.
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
    // Runs a command that may read data files, holding any request to end
    // the window until it returns.
    template <typename Command>
    void runReading(Command command);
    void actOnHeldEnding();

    TimeSeriesTable& table_;
    UserPrompts& prompts_;
    std::map<int, QWidget*> controls_;
    QProgressBar* progress_ = nullptr;
    QAction* aboutAction_ = nullptr;
    ListBoxLog log_;
    ControlSettings settings_;
    std::unique_ptr<WindowReadingHost> host_;
    FileDialogState fileDialog_;
    XmlDocument xml_;
    SystemClipboard clipboard_;
    PromptQuestion question_;
    std::unique_ptr<CommandContext> context_;
    int readingCommands_ = 0;
    bool closeHeld_ = false;         // Close was pressed during a read
    std::optional<int> endingHeld_;  // Esc or the close box during a read
};

}  // namespace korvane
