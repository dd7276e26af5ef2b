#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/data_row.h"

namespace korvane {

// List items of the option boxes, in the order the user sees them.
inline constexpr std::array<std::string_view, 7> intervalItems{"No Interval", "10 Sec", "1 Min", "2 Min",
                                                               "5 Min",       "10 Min", "15 Min"};
inline constexpr std::array<std::string_view, 2> reductionItems{"Average Data", "Sample Data"};
inline constexpr std::array<std::string_view, 13> dateFormatItems{"DD/MM/YYYY",
                                                                  "MM/DD/YYYY",
                                                                  "DD/MM/YY",
                                                                  "MM/DD/YY",
                                                                  "YYYY/MM/DD",
                                                                  "YYMMDD-hh:mm:ss",
                                                                  "YYYYMMDD-hh:mm:ss",
                                                                  "YYYYMMDD-hhmmss",
                                                                  "YYYYMMDD-hhmmss(x2-1)",
                                                                  "YYYYMMDD-hhmmss(x2-2)",
                                                                  "YYYY-MM-DDThh:mm:ssZ",
                                                                  "YYYYMMDDThhmmssZ",
                                                                  "YYMMDD, HHMMSS"};
inline constexpr std::array<std::string_view, 9> splitItems{"Do not split", "1 day",  "2 days", "3 days", "4 days",
                                                            "5 days",       "6 days", "7 days", "1 month"};
inline constexpr std::array<std::string_view, 8> conversionItems{
    "F -> K", "CFM -> Kg/s", "F -> C", "CFM -> L/s", "K -> C", "Kg/s -> L/s", "Percent -> Fraction", "C -> F"};

// Interval box indexes.
enum IntervalIndex {
    noInterval = 0,
    interval10Sec,
    interval1Min,
    interval2Min,
    interval5Min,
    interval10Min,
    interval15Min
};
// Reduction box indexes.
enum ReductionIndex { averageData = 0, sampleData = 1 };
// The month item of the split box.
inline constexpr int splitMonthly = 8;
// The date format whose choice turns the time delimiter off.
inline constexpr int isoZoneFormat = 10;

// Every option of the main window; a selection box without a selected item
// holds -1. The defaults are the window's start-up values, except the dates,
// which the front end fills (they depend on the local zone and the day).
struct ProcessingSettings {
    int interval = interval1Min;
    int reduction = averageData;
    int dateFormat = 1;
    int splitOutput = 0;
    std::string delimiter = ",";  // the box's text; its first character is the delimiter
    bool timeDelimiter = true;
    bool bracketEnabled = false;
    TimeValue bracketStart = 0;
    TimeValue bracketEnd = 0;
    bool writeDateFrom = false;
    TimeValue writeStartDate = 0;
    bool lineLabelled = false;
    bool labelsOnly = false;
    bool forceTime = false;
    int conversion = 0;
    std::string labelMask = "Tmp";
    std::string templatePath;
    std::string dataPath;
};

// How engine code reads an option at the moment it needs it (never cached)
// and sets the few options that operations set. The window answers from its
// controls; HeadlessSettings answers from a ProcessingSettings.
class SettingsProvider {
public:
    virtual ~SettingsProvider() = default;

    virtual int interval() const = 0;
    virtual int reduction() const = 0;
    virtual int dateFormat() const = 0;
    virtual int splitOutput() const = 0;
    virtual std::string delimiter() const = 0;
    virtual bool timeDelimiter() const = 0;
    virtual bool bracketEnabled() const = 0;
    virtual TimeValue bracketStart() const = 0;
    virtual TimeValue bracketEnd() const = 0;
    virtual bool writeDateFrom() const = 0;
    virtual TimeValue writeStartDate() const = 0;
    virtual bool labelsOnly() const = 0;
    virtual int conversion() const = 0;
    virtual std::string labelMask() const = 0;

    virtual void setDateFormat(int index) = 0;
    virtual void setWriteStartDate(TimeValue date) = 0;
    virtual void setLabelsOnly(bool on) = 0;
    virtual void setTemplatePath(std::string_view path) = 0;
    virtual void setDataPath(std::string_view path) = 0;
};

// Settings held in memory, for tests and the batch front end.
class HeadlessSettings : public SettingsProvider {
public:
    HeadlessSettings() = default;
    explicit HeadlessSettings(ProcessingSettings s) : values(std::move(s)) {}

    int interval() const override { return values.interval; }
    int reduction() const override { return values.reduction; }
    int dateFormat() const override { return values.dateFormat; }
    int splitOutput() const override { return values.splitOutput; }
    std::string delimiter() const override { return values.delimiter; }
    bool timeDelimiter() const override { return values.timeDelimiter; }
    bool bracketEnabled() const override { return values.bracketEnabled; }
    TimeValue bracketStart() const override { return values.bracketStart; }
    TimeValue bracketEnd() const override { return values.bracketEnd; }
    bool writeDateFrom() const override { return values.writeDateFrom; }
    TimeValue writeStartDate() const override { return values.writeStartDate; }
    bool labelsOnly() const override { return values.labelsOnly; }
    int conversion() const override { return values.conversion; }
    std::string labelMask() const override { return values.labelMask; }

    void setDateFormat(int index) override { values.dateFormat = index; }
    void setWriteStartDate(TimeValue date) override { values.writeStartDate = date; }
    void setLabelsOnly(bool on) override { values.labelsOnly = on; }
    void setTemplatePath(std::string_view path) override { values.templatePath = path; }
    void setDataPath(std::string_view path) override { values.dataPath = path; }

    ProcessingSettings values;
};

}  // namespace korvane
