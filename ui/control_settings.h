#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QMetaObject>

#include "core/conversion.h"
#include "core/read_settings.h"
#include "core/save_settings.h"
#include "input/read_report.h"

class QWidget;
class QComboBox;

namespace korvane {

// The options as the main window's controls hold them. Whenever one of the
// controls a read takes its settings from changes, the settings they hold
// now are told to the follower (the session's read plan), so that a read
// running takes them from its next file on.
class ControlSettings {
public:
    // Starts following the controls among `controls` that the settings are
    // read from.
    // `follower` (optional) is told the read settings as they start and on every change.
    ControlSettings(const std::map<int, QWidget*>& controls, std::function<void(const ReadSettings&)> follower);
    // Stops following the controls, which may outlive the settings.
    ~ControlSettings();
    ControlSettings(const ControlSettings&) = delete;
    ControlSettings& operator=(const ControlSettings&) = delete;

    // The settings a read or a save takes, from the controls now (window thread).
    ReadSettings readSettings() const;
    SaveSettings saveSettings() const;

    std::optional<Conversion> conversion() const;
    std::string labelMask() const;
    std::string delimiterText() const;
    bool labelsOnly() const;
    bool splitting() const;

    // What a read decided, shown in the controls: the date format found and
    // the first day read.
    void applyReport(const ReadReport& report);
    void setLabelsOnly(bool on);
    void setTemplatePath(std::string_view path);
    void setDataPath(std::string_view path);

private:
    template <typename W>
    W* get(int id) const;
    void publish();

    const std::map<int, QWidget*>& controls_;
    std::vector<QMetaObject::Connection> follows_;
    std::function<void(const ReadSettings&)> follower_;
};

// The item of an editable drop-down box that its text names, or -1 when the
// user typed text that matches no item.
int selectedIndex(const QComboBox* box);

}  // namespace korvane
