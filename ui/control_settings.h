#pragma once

#include <map>
#include <vector>

#include <QMetaObject>

#include "core/processing_settings.h"

class QWidget;
class QComboBox;
class QCheckBox;

namespace korvane {

// The processing settings as the main window's controls hold them, read at
// the moment they are asked for.
class ControlSettings : public SettingsProvider {
public:
    // Starts following the selection of every drop-down box among `controls`.
    explicit ControlSettings(const std::map<int, QWidget*>& controls);
    // Stops following the boxes, which may outlive the settings.
    ~ControlSettings() override;
    ControlSettings(const ControlSettings&) = delete;
    ControlSettings& operator=(const ControlSettings&) = delete;

    int interval() const override;
    int reduction() const override;
    int dateFormat() const override;
    int splitOutput() const override;
    std::string delimiter() const override;
    bool timeDelimiter() const override;
    bool bracketEnabled() const override;
    TimeValue bracketStart() const override;
    TimeValue bracketEnd() const override;
    bool writeDateFrom() const override;
    TimeValue writeStartDate() const override;
    bool labelsOnly() const override;
    int conversion() const override;
    std::string labelMask() const override;

    void setDateFormat(int index) override;
    void setWriteStartDate(TimeValue date) override;
    void setLabelsOnly(bool on) override;
    void setTemplatePath(std::string_view path) override;
    void setDataPath(std::string_view path) override;

private:
    template <typename W>
    W* get(int id) const;
    int comboIndex(int id) const;
    TimeValue pickerTime(int id) const;
    bool checked(int id) const;

    const std::map<int, QWidget*>& controls_;
    // The selected index of each drop-down box, kept up to date on every
    // change of its selection or text, so that a read can ask per line.
    std::map<int, int> selection_;
    std::vector<QMetaObject::Connection> follows_;
    const int* dateFormat_ = nullptr;
    const QCheckBox* bracketEnable_ = nullptr;
};

// The item of an editable drop-down box that its text names, or -1 when the
// user typed text that matches no item.
int selectedIndex(const QComboBox* box);

}  // namespace korvane
